// The start-up (formLoad) and the exit routine every way out of the program runs.
#include "uebersichtmodell.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using plattform::Symbol;
using sitzung::Option;

namespace app {

QStringList autoLogoutAuswahl()
{
    QStringList auswahl;
    for (int m = 5; m <= 60; ++m)
        auswahl << QString::number(m);
    for (int m = 65; m <= 120; m += 5)
        auswahl << QString::number(m);
    return auswahl;
}

BefehlszeilenErgebnis befehlszeilePruefen(const QString& argument,
                                          const std::function<qint64(const QString&)>& dateiLaenge)
{
    BefehlszeilenErgebnis e;
    QString p = argument;
    if (p.startsWith(u'"'))
        p.remove(0, 1);
    if (p.endsWith(u'"'))
        p.chop(1);
    e.akzeptiert = p.right(9).toLower() == u".passwort"_s && dateiLaenge(p) >= 800;
    if (!e.akzeptiert) {
        e.meldung = argument + u" ist keine gültige Passwortdatei."_s;
        return e;
    }
    // A relative path names a file in the folder the program was started from.
    const QString absolut = QFileInfo(p).absoluteFilePath();
    const qsizetype trenner = absolut.lastIndexOf(u'/');
    e.datei = absolut.mid(trenner + 1);
    e.initDir = QDir::toNativeSeparators(trenner == 0 ? u"/"_s : absolut.left(trenner));
    return e;
}

void UebersichtModell::formLoad(const QString& befehlszeile)
{
    // A password file named on the command line becomes the last file.
    if (!befehlszeile.isEmpty()) {
        const BefehlszeilenErgebnis e = befehlszeilePruefen(befehlszeile, [](const QString& p) -> qint64 {
            const QFileInfo info(p);
            return info.isFile() ? info.size() : -1;
        });
        if (e.akzeptiert) {
            m_einstellungen.schreiben(plattform::schluessel::File, e.datei);
            if (!e.initDir.isEmpty())
                m_einstellungen.schreiben(plattform::schluessel::InitDir, e.initDir);
        } else {
            m_dialoge.zeigen({e.meldung, u"Unbekannte Datei"_s, Symbol::Ausrufezeichen});
        }
    }
    // The window starts logged out.
    sitzungSetzen(false);
    // The font's name in the menu.
    m_z.Menue_Schrift = Schriftwahl::menueText(m_schriftwahl.gespeichert());
    // The typing hotkey's keys in the menu, in German.
    QString eintippTasten = m_einstellungen.lesen(plattform::schluessel::EintippenHotkey).trimmed();
    eintippTasten.replace(u"Ctrl"_s, u"Strg"_s, Qt::CaseInsensitive)
        .replace(u"Shift"_s, u"Umschalt"_s, Qt::CaseInsensitive);
    m_z.Menue_EintippHotkey_Text = u"Eintrag eintippen mit "_s + eintippTasten.left(40);
    // Column widths; a stored text that is no width leaves that column as it is.
    for (int n = 1; n <= 9; ++n) {
        if (const auto breite = gespeicherteSpaltenBreite(n))
            m_liste.spaltenBreiteSetzen(n - 1, *breite);
    }
    // The first tab, and the choices of the auto-logout minutes.
    m_z.SSTab = 0;
    m_z.Combo_AutoLogout_Auswahl = autoLogoutAuswahl();
    // The hotkey menu item starts unchecked; the action checks it.
    if (m_einstellungen.flag(plattform::schluessel::FormFocus).value_or(false))
        formFocusGeklickt();
    // What a double click in the list does.
    if (const auto d = m_einstellungen.ganzzahl(plattform::schluessel::RoListDoppelklick))
        m_z.RoList_Doppelklick = *d;
    // Highlighting the row under the mouse.
    if (const auto h = m_einstellungen.flag(plattform::schluessel::MenueHover)) {
        m_z.Menue_Hover = *h;
        m_liste.hoverSetzen(*h);
    }
    // The window's size and state.
    if (const auto b = m_einstellungen.zahl(plattform::schluessel::Width))
        m_z.fensterBreite = std::max(int(*b), MinBreite);
    if (const auto h = m_einstellungen.zahl(plattform::schluessel::Height))
        m_z.fensterHoehe = std::max(int(*h), MinHoehe);
    if (const auto z = m_einstellungen.ganzzahl(plattform::schluessel::WindowState); z && (*z == 0 || *z == 2))
        m_z.fensterZustand = *z;
    // Automatic column widths and the list's view.
    if (const auto a = m_einstellungen.flag(plattform::schluessel::Autosize))
        m_z.Autosize = *a;
    if (const auto v = m_einstellungen.ganzzahl(plattform::schluessel::View))
        menueListeGeklickt(*v);
    // Topmost window, closing animation, the default minutes and hiding while editing.
    if (const auto v = m_einstellungen.flag(plattform::schluessel::Vordergrund)) {
        m_z.Vordergrund = *v;
        if (m_fenster)
            m_fenster->obenHalten(m_z.Vordergrund);
    }
    if (const auto a = m_einstellungen.flag(plattform::schluessel::MenueAnimation))
        m_z.Menue_Animation = *a;
    m_z.Combo_AutoLogout = u"30"_s;
    if (const auto m = m_einstellungen.flag(plattform::schluessel::MenueMinimize))
        m_z.Menue_Minimize = *m;
    // Emptying the clipboard and the logout with the screen lock.
    m_z.Menue_Ablage = m_ablage.sekunden() > 0;
    m_z.Menue_Sperre = m_einstellungen.flag(plattform::schluessel::SperreAbmelden).value_or(true);
    // "letzte Datei automatisch öffnen": setting the value runs the click action, which writes it back.
    if (const auto a = m_einstellungen.ganzzahl(plattform::schluessel::CheckAutoLogin))
        checkAutoLoginGeklickt(*a != 0);
    emit geaendert();

    // Ended while a start-up message was open (a terminate request): nothing more is opened.
    if (m_endeLaeuft)
        return;
    // Automatic opening of the last file.
    if (m_z.Check_AutoLogin) {
        if (!m_anmeldung.dateiOeffnenUndAnmelden())
            return;
        befehleAktualisieren();
        listeFaerben();
        if (m_z.Label_Anmeldung[1].isEmpty())
            sitzungSetzen(false);
        anzahlAnzeigen();
        if (m_z.gesetzt(Option::ZurUebersicht))
            m_z.SSTab = 1;
    }
    // The password column stays hidden under option 6.
    if (m_z.gesetzt(Option::PasswortVerstecken))
        passwortSpalteVerstecken();
    emit geaendert();
    if (m_z.Check_AutoLogin)
        kopienNachDerAnmeldung();
}

void UebersichtModell::cmdEnde()
{
    if (m_endeLaeuft)
        return;
    // Options the file did not take are not dropped without asking.
    if (!einstellungenSpeichernOderFragen())
        return;
    endeAusfuehren(m_z.Menue_Animation);
}

void UebersichtModell::sofortBeenden()
{
    if (m_endeLaeuft)
        return;
    m_endeLaeuft = true; // a second request while a failure is shown finds the routine running
    einstellungenSpeichern();
    endeAusfuehren(false);
}

void UebersichtModell::endeAusfuehren(bool animiert)
{
    m_endeLaeuft = true;
    fensterSpeichern();
    if (m_z.offeneDatei)
        m_z.offeneDatei->schliessen(); // the key of an encrypted file, zeroed
    m_dialoge.alleSchliessen();
    m_ablage.eigenesLeeren();
    emit programmEnde(animiert);
}

void UebersichtModell::beenden()
{
    einstellungenSpeichern();
    fensterSpeichern();
}

void UebersichtModell::fensterSpeichern()
{
    std::vector<std::pair<std::pair<QString, QString>, QString>> werte = {
        {{u"Width"_s, u"Width"_s}, QString::number(m_z.fensterBreite)},
        {{u"Width"_s, u"Height"_s}, QString::number(m_z.fensterHoehe)},
        {{u"Width"_s, u"WindowState"_s}, QString::number(m_z.fensterZustand)}};
    // A hidden column (width 0, the password column under option 6) keeps its last stored width.
    for (int n = 1; n <= 9; ++n) {
        if (const int breite = m_liste.spaltenBreite(n - 1); breite >= 1)
            werte.push_back({{u"Width"_s, u"roWidth_"_s + QString::number(n)}, QString::number(breite)});
    }
    m_einstellungen.schreibenMehrere(werte);
}

void UebersichtModell::groesseGeaendert(int breite, int hoehe, int zustand)
{
    m_z.fensterZustand = zustand;
    if (zustand == 0) {
        m_z.fensterBreite = std::max(breite, MinBreite);
        m_z.fensterHoehe = std::max(hoehe, MinHoehe);
    }
}

} // namespace app
