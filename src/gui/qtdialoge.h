// The Qt side of the Dialoge port: message boxes with German buttons, the open-file dialog and
// the login dialog window.
#pragma once

#include "dialogregister.h"
#include "plattform/ports.h"

class QWidget;

namespace plattform {

class QtDialoge final : public Dialoge
{
public:
    // Shows every dialog of the program (dialogeEintragen).
    explicit QtDialoge(QWidget* eltern = nullptr) : m_eltern(eltern) { gui::dialogeEintragen(m_register); }
    void elternSetzen(QWidget* eltern) { m_eltern = eltern; }

    Antwort zeigen(const Meldung& meldung) override;
    std::optional<QString> dateiOeffnen(const QString& titel, const QString& filter,
                                        const QString& startordner) override;
    void zeigen(DialogModell& modell) override;

private:
    QWidget* besitzer() const;
    QWidget* m_eltern;
    gui::DialogRegister m_register;
};

} // namespace plattform
