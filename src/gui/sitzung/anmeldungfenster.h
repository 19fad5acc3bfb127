// The login dialog window: mirrors AnmeldungModell and forwards its events.
#pragma once

#include "sitzung/anmeldung.h"

#include <QDialog>

// Forward declarations are enough here because the members below hold only pointers to these
// widgets.
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace sitzung {

class AnmeldungFenster final : public QDialog
{
    Q_OBJECT

public:
    AnmeldungFenster(AnmeldungModell& modell, QWidget* eltern = nullptr);

protected:
    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void darstellen();
    void okay();

    // Held by reference, not owned: the model given to the constructor must outlive the dialog and
    // cannot be replaced later.
    AnmeldungModell& m_modell;
    QLineEdit* m_name;
    QLineEdit* m_kennwort;
    QCheckBox* m_merken;
    QPushButton* m_okay;
};

} // namespace sitzung
