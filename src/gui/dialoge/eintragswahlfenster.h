// The chooser "Eintrag wählen" of the typing hotkey: mirrors EintragswahlModell and forwards its
// events. The filter field keeps the keyboard; Up and Down move through the list, Enter types,
// Escape cancels.
#pragma once

#include "dialoge/eintragswahlmodell.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace gui {

class EintragswahlFenster final : public QDialog
{
    Q_OBJECT

public:
    EintragswahlFenster(dialoge::EintragswahlModell& modell, QWidget* eltern = nullptr);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void reject() override;

private:
    void darstellen();

    dialoge::EintragswahlModell& m_modell;
    QLineEdit* m_filter;
    QListWidget* m_liste;
};

} // namespace gui
