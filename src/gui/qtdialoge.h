// The Qt side of the Dialoge port: message boxes with German buttons, the open-file dialog and
// the login dialog window.
#pragma once

#include "dialogregister.h"
#include "plattform/ports.h"

#include <QPointer>

#include <typeindex>
#include <unordered_map>
#include <vector>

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
    std::optional<QString> dateiSpeichern(const QString& titel, const QString& filter, const QString& startordner,
                                          bool vorhandeneFragen, QString* gewaehlterFilter) override;
    std::optional<Schrift> schriftWaehlen(const Schrift& start) override;
    void zeigen(DialogModell& modell) override;
    void nebenherZeigen(std::shared_ptr<DialogModell> modell) override;
    void alleSchliessen() override;
    void beschaeftigt(const QString& zeile, const std::function<void()>& arbeit) override;

private:
    QWidget* besitzer() const;
    // exec() with the dialog among the open modal ones; true when accepted.
    bool modalZeigen(QDialog& dialog);
    QWidget* m_eltern;
    gui::DialogRegister m_register;
    // The dialogs open without waiting, one per model type.
    std::unordered_map<std::type_index, QPointer<QDialog>> m_nebenher;
    // The modal dialogs open now, the innermost last.
    std::vector<QPointer<QDialog>> m_modal;
};

} // namespace plattform
