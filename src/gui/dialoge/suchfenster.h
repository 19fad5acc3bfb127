// The search dialog window "Eintrag suchen": mirrors SuchModell and forwards its events.
#pragma once

#include "dialoge/suchmodell.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;

namespace gui {

class SuchFenster final : public QDialog
{
    Q_OBJECT

public:
    SuchFenster(dialoge::SuchModell& modell, QWidget* eltern = nullptr);

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void darstellen();

    dialoge::SuchModell& m_modell;
    QLineEdit* m_text;
    QButtonGroup* m_optionen;
};

} // namespace gui
