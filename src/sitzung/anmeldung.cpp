/*
 * Implements the login dialog model. aktivieren fills in the remembered name. cmdOkay hands name
 * and password to the check given at construction; on refusal it keeps the dialog open with a
 * message, on success it stores the remembering choice and closes as logged in. cmdAbbruch,
 * reached directly or through a closed window, ends it without a login.
 */
#include "anmeldung.h"

#include "passwortdatei/kodierung.h"

using namespace Qt::Literals::StringLiterals;

namespace sitzung {

QString zugangVerweigertMeldung()
{
    return u"Benuztername oder/und Kennwort falsch. Zugang verweigert!"_s;
}

AnmeldungModell::AnmeldungModell(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge, QString pfad,
                                 Pruefung zugangPruefen)
    : m_einstellungen(einstellungen), m_dialoge(dialoge), m_pfad(std::move(pfad)),
      m_zugangPruefen(std::move(zugangPruefen))
{}

void AnmeldungModell::aktivieren()
{
    // Any stored value other than 0 turns remembering on; a missing value counts as 0.
    Check_LastName = m_einstellungen.ganzzahl(plattform::schluessel::CheckLastName).value_or(0) != 0;
    if (!Check_LastName)
        return;
    nameSetzen(m_einstellungen.lesen(u"Pfad", QString(u"UserLogin_"_s + m_pfad), QString()).trimmed());
    // A remembered name moves the focus straight to the password field; an empty one leaves it on
    // the name.
    fokus = Text_LogInName.isEmpty() ? Fokus::Name : Fokus::Kennwort;
}

void AnmeldungModell::cmdOkay()
{
    if (const std::optional<QString> verweigert = m_zugangPruefen(Text_LogInName, Text_LogInKennwort)) {
        m_dialoge.zeigen({*verweigert, {}, plattform::Symbol::Kritisch});
        // m_geschlossen stays false here, so the dialog remains open for another try, with the
        // name kept and only the password cleared.
        Text_LogInKennwort.clear();
        fokus = Fokus::Kennwort;
        return;
    }
    // The master password is never stored; only the name, and only when asked to.
    m_einstellungen.schreibenMehrere(
        {{{u"Pfad"_s, u"Check_LastName"_s}, Check_LastName ? u"1"_s : u"0"_s},
         {{u"Pfad"_s, u"UserLogin_"_s + m_pfad}, Check_LastName ? Text_LogInName : QString()}});
    // With the box unchecked, an empty name was written above, which drops a name remembered
    // earlier for this path.
    m_angemeldet = true;
    m_geschlossen = true;
}

void AnmeldungModell::cmdAbbruch()
{
    // Closing without a login means angemeldet() reports false to whoever runs the dialog.
    m_angemeldet = false;
    m_geschlossen = true;
}

} // namespace sitzung
