/*
 * Carries out logout, settings lock, privacy screen and the two main-window timers on the shared
 * UebersichtZustand, asking the main window through AbmeldeFenster. Logout runs in a fixed order:
 * store the options, close the entry dialogs, possibly run the exit routine, then show the
 * logged-out state.
 */
#include "abmeldung.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;
using plattform::Antwort;
using plattform::Knoepfe;
using plattform::Symbol;
using sitzung::Option;

namespace app {

QString Abmeldung::sperrFrage()
{
    return u"Wollen Sie die Einstellungen vor Veränderungen schützen?\rEine Bearbeitung ist erst nach einer neuen "
           u"Anmelden möglich."_s;
}

QString Abmeldung::sperrOptionFrage()
{
    return u"Wollen Sie die Einstellungen vor Veränderungen schützen?"_s;
}

bool Abmeldung::abmelden()
{
    return abmelden(true);
}

bool Abmeldung::abmelden(bool fragen)
{
    // When the options cannot be stored and the user chose to stay, nothing else happens and the
    // caller gets false.
    if (!m_fenster.optionenSpeichern(fragen))
        return false;
    m_fenster.dialogeSchliessen();
    // The exit routine runs before abgemeldet; in this code the logged-out state is still set
    // afterwards.
    if (m_z.gesetzt(Option::ProgrammBeenden)) // "nach schließen, Programm beenden"
        m_fenster.programmBeenden();
    m_fenster.abgemeldet();
    return true;
}

void Abmeldung::sperrenFragen()
{
    if (m_dialoge.zeigen({sperrFrage(), {}, Symbol::Frage, Knoepfe::JaNein, Antwort::Ja}) == Antwort::Ja)
        sperren();
}

void Abmeldung::sperrenAnbieten()
{
    if (m_dialoge.zeigen({sperrOptionFrage(), {}, Symbol::Frage, Knoepfe::JaNein, Antwort::Ja}) == Antwort::Ja)
        sperren();
}

void Abmeldung::sperren()
{
    // The values stay in force; only changing them is locked.
    m_z.optionenGesperrt = true;
    m_fenster.darstellen();
}

void Abmeldung::schutzUmschalten()
{
    // Sichtschutz holds the state before the toggle: true shows the overview and the menu, labels
    // the button "Schutz &EIN" and stores false.
    const bool zeigen = m_z.Sichtschutz;
    m_z.uebersichtSichtbar = zeigen;
    m_z.Menue_Schutz = zeigen;
    m_z.cmd_Befehle7_Text = zeigen ? u"Schutz &EIN"_s : u"Schutz &AUS"_s;
    m_z.Sichtschutz = !zeigen;
    m_fenster.listeFaerben();
    m_fenster.darstellen();
}

void Abmeldung::countdownAnzeigen()
{
    if (!m_z.gesetzt(Option::AutomatischSchliessen)) {
        m_z.Label_Anmeldung[5] = u"deaktiv"_s;
        return;
    }
    bool ok = false;
    // A box text that is not a number leaves the label as it was; "30 " after 12 minutes gives "18
    // Minuten".
    const int grenze = m_z.Combo_AutoLogout.trimmed().toInt(&ok);
    if (ok)
        m_z.Label_Anmeldung[5] = QString::number(grenze - m_z.minutenZaehler) + u" Minuten"_s;
}

void Abmeldung::automatischAbmelden()
{
    // Nobody is there to answer: the file is put out of reach, a failure to store the options
    // is shown.
    abmelden(false);
    m_z.Label_Anmeldung[5] = u"Trennung erfolgt"_s;
}

void Abmeldung::minuteVergangen()
{
    // The counter stops at its largest value instead of wrapping round (22 days without a login).
    if (m_z.minutenZaehler < std::numeric_limits<std::int16_t>::max())
        ++m_z.minutenZaehler;
    bool ok = false;
    const int grenze = m_z.Combo_AutoLogout.trimmed().toInt(&ok);
    // The logout fires once the counter reaches the limit, e.g. limit 30 at the 30th minute; a
    // limit that is not a number never fires.
    if (m_z.gesetzt(Option::AutomatischSchliessen) && ok && grenze <= m_z.minutenZaehler) {
        automatischAbmelden();
    } else {
        countdownAnzeigen();
    }
    m_fenster.darstellen();
}

void Abmeldung::spaltenWaechter()
{
    // Column 3 is set back to width 0.
    if (m_z.timerRuecksetzenAktiv)
        m_liste.spaltenBreiteSetzen(3, 0);
}

} // namespace app
