// The per-file options (Check_Option) as they act on the window and the list, the list's colours
// and which entry buttons the marking enables.
#include "uebersichtmodell.h"

using namespace Qt::Literals::StringLiterals;
using sitzung::Befehl;
using sitzung::Option;

namespace app {

namespace {
constexpr int FarbeSchwarz = 0;
constexpr int FarbeRot = 255; // blue·65536 + green·256 + red
constexpr int FarbeBlau = 16711680;
} // namespace

// Andersfarbig is read once and captured by value. With the option off every row is black; with it
// on, a row whose Bezeichnung is exactly "WARNUNG" is red and every other row is blue.
void UebersichtModell::listeFaerben()
{
    const bool andersfarbig = m_z.gesetzt(Option::Andersfarbig);
    m_liste.alleFaerben([andersfarbig](const sitzung::Zeile& z) {
        if (!andersfarbig)
            return FarbeSchwarz;
        return z[passwortdatei::Spalte::Bezeichnung] == u"WARNUNG"_s ? FarbeRot : FarbeBlau;
    });
}

// Aendern needs a current row and exactly one marked row. Loeschen and Drucken need any marking.
// Webseite and Betrachten need exactly one marked row. Eintippen also needs the current row to lie
// inside the list. For example, with two rows marked only Loeschen and Drucken are enabled.
void UebersichtModell::befehleAktualisieren()
{
    const int m = m_liste.markierteAnzahl();
    const int c = m_liste.aktuelleZeile();
    m_z.befehlAktiv(Befehl::Aendern) = c >= 0 && m == 1;
    m_z.befehlAktiv(Befehl::Loeschen) = m_z.befehlAktiv(Befehl::Drucken) = m >= 1;
    m_z.befehlAktiv(Befehl::Webseite) = m_z.befehlAktiv(Befehl::Betrachten) = m == 1;
    m_z.Menue_Eintippen_aktiv = m == 1 && c >= 0 && c < m_liste.anzahl();
    emit geaendert();
}

void UebersichtModell::optionGeklickt(Option option, bool wert)
{
    // The value is stored first because optionenAnwenden reads every option through gesetzt.
    m_z.option(option).wert = wert;
    optionenAnwenden(option);
    emit geaendert();
}

void UebersichtModell::optionAnwenden(int index)
{
    // An index that names no option does nothing.
    if (const auto option = sitzung::optionMitNummer(index))
        optionenAnwenden(*option);
}

// The option argument only selects the auto-logout and lock-offer steps. Grid, bold type, the
// password column, the timer flag and the colours are reapplied from the current values on every
// call.
void UebersichtModell::optionenAnwenden(Option option)
{
    if (option == Option::AutomatischSchliessen) {
        m_z.Combo_AutoLogout_aktiv = m_z.gesetzt(Option::AutomatischSchliessen);
        // Turning auto-logout on restarts its minute count at zero.
        if (m_z.gesetzt(Option::AutomatischSchliessen))
            m_z.minutenZaehler = 0;
        m_abmeldung.countdownAnzeigen();
    }
    // "Übersicht unsichbar starten": every change of an option hides the list again.
    if (m_z.gesetzt(Option::UnsichtbarStarten)) {
        m_z.Sichtschutz = false;
        m_abmeldung.schutzUmschalten();
    }
    m_liste.gitterSetzen(m_z.gesetzt(Option::Gitter));
    m_liste.alleFett(m_z.gesetzt(Option::Fettschrift));
    if (m_z.gesetzt(Option::PasswortVerstecken)) {
        // Width 0 hides list column 3, and PasswortNachVerstecken can only be chosen while it is
        // hidden.
        m_liste.spaltenBreiteSetzen(3, 0);
        m_z.option(Option::PasswortNachVerstecken).aktiv = true;
    } else {
        // Stored widths are numbered from 1, so list column 3 uses stored width 4. A missing
        // width, or one below 1, falls back to StandardBreite.
        m_liste.spaltenBreiteSetzen(3, gespeicherteSpaltenBreite(4).value_or(sitzung::ListenModell::StandardBreite));
        m_z.option(Option::PasswortNachVerstecken).aktiv = false;
    }
    m_z.timerRuecksetzenAktiv = m_z.gesetzt(Option::PasswortVerstecken) && m_z.gesetzt(Option::PasswortNachVerstecken);
    // The lock offer appears only when this very option was changed and is on, so changing other
    // options does not repeat it.
    if (option == Option::ZumSperrenAuffordern && m_z.gesetzt(Option::ZumSperrenAuffordern))
        m_abmeldung.sperrenAnbieten();
    listeFaerben();
}

std::optional<int> UebersichtModell::gespeicherteSpaltenBreite(int spalte) const
{
    // Widths below 1 twip were stored for hidden columns by earlier versions; they count as
    // missing, so that such a column comes back at the default width.
    const auto breite = m_einstellungen.ganzzahl(u"Width", QString(u"roWidth_"_s + QString::number(spalte)));
    if (!breite || *breite < 1)
        return std::nullopt;
    return breite;
}

void UebersichtModell::comboAutoLogoutGewaehlt(const QString& text)
{
    m_z.Combo_AutoLogout = text;
    m_abmeldung.countdownAnzeigen();
    emit geaendert();
}

void UebersichtModell::passwortSpalteVerstecken()
{
    m_liste.spaltenBreiteSetzen(3, 0);
}

void UebersichtModell::nachDemOeffnen()
{
    befehleAktualisieren();
    listeFaerben();
    if (m_z.gesetzt(Option::PasswortVerstecken))
        passwortSpalteVerstecken();
    if (m_z.gesetzt(Option::ZurUebersicht))
        m_z.SSTab = 1;
    emit geaendert();
    kopienNachDerAnmeldung();
}

} // namespace app
