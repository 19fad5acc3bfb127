// Model of the login dialog Anmeldung: the user name and master password fields, "Benutzername
// merken", and the check against the file's header. The dialog window mirrors it.
#pragma once

#include "plattform/einstellungen.h"
#include "plattform/ports.h"

#include <QString>

#include <functional>
#include <optional>

namespace sitzung {

class AnmeldungModell final : public plattform::DialogModell
{
public:
    enum class Fokus { Name, Kennwort, Okay };
    static constexpr int MaxLaenge = 30;

    // The check of name and master password against the file: std::nullopt when they open it,
    // otherwise the message to show (zugangVerweigertMeldung() for a wrong name or password).
    using Pruefung = std::function<std::optional<QString>(const QString&, const QString&)>;

    // pfad: the full path of the file as the main window shows it (key of the remembered name).
    AnmeldungModell(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge, QString pfad,
                    Pruefung zugangPruefen);

    QString Text_LogInName;
    QString Text_LogInKennwort;
    bool Check_LastName = false;
    Fokus fokus = Fokus::Name;

    void nameSetzen(const QString& text) { Text_LogInName = text.left(MaxLaenge); }
    void kennwortSetzen(const QString& text) { Text_LogInKennwort = text.left(MaxLaenge); }

    // When the dialog becomes active: the remembered name and the focus.
    void aktivieren();
    void enterImNamen() { fokus = Fokus::Kennwort; }
    void enterImKennwort() { cmdOkay(); }
    void cmdOkay();
    void cmdAbbruch();
    void fensterGeschlossen() override
    {
        if (!m_geschlossen)
            cmdAbbruch();
    }

    bool geschlossen() const { return m_geschlossen; }
    bool angemeldet() const { return m_angemeldet; }
    QString pfad() const { return m_pfad; }

private:
    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
    QString m_pfad;
    Pruefung m_zugangPruefen;
    bool m_geschlossen = false;
    bool m_angemeldet = false;
};

QString zugangVerweigertMeldung();

} // namespace sitzung
