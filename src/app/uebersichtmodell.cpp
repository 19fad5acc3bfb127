#include "uebersichtmodell.h"

#include "copyrightmodell.h"
#include "dialoge/pruefberichtmodell.h"
#include "passwortdatei/optionen.h"
#include "sitzung/neuedatei.h"
#include "sitzung/zugangsaenderung.h"
#include "umzugsbefehle.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using plattform::Antwort;
using plattform::Knoepfe;
using plattform::Symbol;

namespace app {

namespace {
constexpr int FarbeSchwarz = 0;
constexpr int FarbeRot = 255; // blue·65536 + green·256 + red
constexpr int FarbeBlau = 16711680;
} // namespace

Layout layoutBerechnen(int breite, int hoehe)
{
    Layout l;
    l.fensterBreite = std::max(breite, MinBreite);
    l.fensterHoehe = std::max(hoehe, MinHoehe);
    const int w = l.fensterBreite, h = l.fensterHoehe;
    l.ssTabBreite = w + 60;
    l.ssTabHoehe = h - 1540;
    l.titelHoehe = l.ssTabHoehe - 425;
    l.listeBreite = w - 660;
    l.listeHoehe = h - 2895;
    l.befehleObenOben = h - 2370;
    l.befehleUntenOben = h - 1975;
    l.endeOben = h - 1515;
    l.endeLinks = w - 1680;
    l.logoOben = h - 1515;
    l.datenbankNameBreite = w - 660;
    l.frameBreite = w - 660;
    l.titelLabelBreite = l.frameBreite - 180;
    l.sperrenLinks = l.ssTabBreite - 1325;
    l.linieBreite = l.ssTabBreite - 960;
    return l;
}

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

UebersichtModell::UebersichtModell(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge,
                                   plattform::Uhr& uhr, sitzung::ListenModell& liste, plattform::Zeitgeber* zeitgeber,
                                   QObject* parent)
    : QObject(parent), m_einstellungen(einstellungen), m_dialoge(dialoge), m_uhr(uhr), m_liste(liste),
      m_speicher(liste, dialoge), m_anmeldung(*this, *this, einstellungen, dialoge, uhr, liste, m_speicher),
      m_befehle(*this, *this, einstellungen, dialoge, uhr, liste), m_abmeldung(*this, *this, dialoge, liste),
      m_ablage(einstellungen, uhr), m_schriftwahl(einstellungen, dialoge)
{
    uhrAnzeigen();
    if (zeitgeber) {
        static_assert(AblageLeerung::Takt == 1000);
        zeitgeber->wiederholen(1000, [this] {
            uhrAnzeigen();
            m_ablage.takt();
        });
        zeitgeber->wiederholen(Abmeldung::MinutenTakt, [this] { minuteVergangen(); });
        zeitgeber->wiederholen(Abmeldung::SpaltenTakt, [this] { spaltenWaechter(); });
    }
}

bool schrumpfen(Rechteck& fenster, double& schritt)
{
    schritt += 1;
    const int s = int(schritt);
    fenster.oben += s;
    fenster.links += s;
    fenster.hoehe -= 2 * s;
    fenster.breite -= 2 * s;
    return fenster.hoehe <= 750;
}

void UebersichtModell::befehlGeklickt(int index)
{
    if (index != Eintragsbefehle::Schutz) {
        m_befehle.befehl(index);
        return;
    }
    m_abmeldung.schutzUmschalten();
}

void UebersichtModell::cmdNeueDatei()
{
    // The open file keeps the options changed in it: once the new file is made, it is current.
    if (angemeldet() && !einstellungenSpeichernOderFragen())
        return;
    sitzung::NeueDateiAblauf ablauf(m_einstellungen, m_dialoge, m_uhr, m_zufall);
    if (ablauf.ausfuehren(Vordergrund) && m_anmeldung.neueDateiOeffnen(ablauf.angelegteDatei()))
        nachDemOeffnen();
    listeFaerben();
    anzahlAnzeigen();
    emit geaendert();
}

void UebersichtModell::cmdZugangAendern()
{
    passwortdatei::OffeneDatei ohneAnmeldung(aktuellerPfad());
    passwortdatei::OffeneDatei& datei = offeneDatei ? *offeneDatei : ohneAnmeldung;
    // The header changes under the program's own hand: the rows in memory stay current if they
    // were before.
    const bool aktuell = datei.dateistandLesen() == datei.stand();
    sitzung::Zugangsaenderung aenderung(m_dialoge);
    if (const auto titel = aenderung.ausfuehren(datei, Vordergrund)) {
        Label_Anmeldung[6] = *titel;
        if (aktuell)
            datei.standMerken(datei.dateistandLesen());
    }
    emit geaendert();
}

void UebersichtModell::copyrightZeigen()
{
    CopyrightModell box(m_uhr);
    box.obenHalten = Vordergrund;
    box.aktivieren();
    m_dialoge.zeigen(box);
}

void UebersichtModell::passwoerterPruefen()
{
    dialoge::PruefberichtModell bericht(m_liste.zeilen(), m_uhr.jetzt().date());
    bericht.obenHalten = Vordergrund;
    m_dialoge.zeigen(bericht);
}

void UebersichtModell::menueSchriftGeklickt()
{
    if (!m_schriftwahl.waehlen())
        return;
    const plattform::Schrift schrift = m_schriftwahl.gespeichert();
    Menue_Schrift = Schriftwahl::menueText(schrift);
    emit schriftGeaendert(schrift);
    emit geaendert();
}

void UebersichtModell::menueLogin()
{
    if (!m_abmeldung.abmelden())
        return;
    if (!m_endeLaeuft)
        cmdLogIn();
}

void UebersichtModell::dialogeSchliessen()
{
    m_dialoge.alleSchliessen();
    m_befehle.suchdialogVerwerfen();
}

void UebersichtModell::desktopSetzen(const Desktop& desktop)
{
    m_ablage.desktopSetzen(desktop.zwischenablage);
    Desktop fuerBefehle = desktop;
    if (desktop.zwischenablage)
        fuerBefehle.zwischenablage = &m_ablage;
    m_befehle.desktopSetzen(fuerBefehle);
    m_zufall = desktop.zufall;
}

void UebersichtModell::abgemeldet()
{
    m_ablage.eigenesLeeren();
    sitzungSetzen(false);
}

void UebersichtModell::cmdEnde()
{
    if (m_endeLaeuft)
        return;
    // Options the file did not take are not dropped without asking.
    if (!einstellungenSpeichernOderFragen())
        return;
    m_endeLaeuft = true;
    fensterSpeichern();
    if (offeneDatei)
        offeneDatei->schliessen(); // the key of an encrypted file, zeroed
    m_dialoge.alleSchliessen();
    m_ablage.eigenesLeeren();
    emit programmEnde(Menue_Animation);
}

void UebersichtModell::sofortBeenden()
{
    if (m_endeLaeuft)
        return;
    m_endeLaeuft = true;
    beenden();
    if (offeneDatei)
        offeneDatei->schliessen(); // the key of an encrypted file, zeroed
    m_dialoge.alleSchliessen();
    m_ablage.eigenesLeeren();
    emit programmEnde(false);
}

void UebersichtModell::bildschirmGesperrt()
{
    if (!Menue_Sperre || !angemeldet() || m_endeLaeuft)
        return;
    m_abmeldung.automatischAbmelden();
    emit geaendert();
}

void UebersichtModell::uhrAnzeigen()
{
    const QString text = m_uhr.jetzt().time().toString(u"hh:mm"_s);
    if (text == statusUhr)
        return;
    statusUhr = text;
    emit geaendert();
}

void UebersichtModell::fensterSetzen(plattform::Fenster* fenster)
{
    m_fenster = fenster;
    if (m_fenster && Vordergrund)
        m_fenster->obenHalten(true);
}

UebersichtModell::Aenderung UebersichtModell::eintragHinzufuegen(sitzung::Zeile neu)
{
    return nachAenderung(m_speicher.hinzufuegen(std::move(neu)));
}

UebersichtModell::Aenderung UebersichtModell::eintragErsetzen(const sitzung::Zeile& alt, sitzung::Zeile neu)
{
    return nachAenderung(m_speicher.ersetzen(alt, std::move(neu)));
}

UebersichtModell::Aenderung UebersichtModell::eintraegeEntfernen(const std::vector<sitzung::Zeile>& alte)
{
    return nachAenderung(m_speicher.entfernen(alte));
}

UebersichtModell::Aenderung UebersichtModell::eintraegeHinzufuegen(
    const std::function<bool(const std::vector<sitzung::Zeile>&, std::vector<sitzung::Zeile>&)>& erzeugen)
{
    return nachAenderung(m_speicher.mehrereHinzufuegen(erzeugen));
}

void UebersichtModell::menueImportieren()
{
    if (!angemeldet())
        return;
    Umzugsbefehle befehle(m_dialoge, m_liste, [this](const auto& erzeugen) { return eintraegeHinzufuegen(erzeugen); });
    befehle.importieren(QFileInfo(aktuellerPfad()).absolutePath(), m_uhr.jetzt().date(), Vordergrund);
}

void UebersichtModell::menueExportieren()
{
    if (!angemeldet())
        return;
    Umzugsbefehle befehle(m_dialoge, m_liste, {});
    const passwortdatei::KopfErgebnis kopf = offeneDatei->kopfLesen();
    befehle.exportieren(kopf.ergebnis.ok() ? kopf.kopf.bezeichnung() : QString(),
                        QFileInfo(aktuellerPfad()).absolutePath());
}

UebersichtModell::Aenderung UebersichtModell::nachAenderung(Aenderung ausgang)
{
    statusMeldung = ausgang.neuGeladen ? sitzung::Eintragsspeicher::neuGeladenText() : QString();
    anzahlAnzeigen();
    listeFaerben();
    m_liste.alleFett(Check_Option[5].wert);
    befehleAktualisieren();
    return ausgang;
}

void UebersichtModell::listeFaerben()
{
    const bool andersfarbig = Check_Option[2].wert;
    m_liste.alleFaerben([andersfarbig](const sitzung::Zeile& z) {
        if (!andersfarbig)
            return FarbeSchwarz;
        return z[passwortdatei::Spalte::Bezeichnung] == u"WARNUNG"_s ? FarbeRot : FarbeBlau;
    });
}

void UebersichtModell::befehleAktualisieren()
{
    const int m = m_liste.markierteAnzahl();
    const int c = m_liste.aktuelleZeile();
    cmd_Befehle_aktiv[1] = c >= 0 && m == 1;
    cmd_Befehle_aktiv[2] = cmd_Befehle_aktiv[5] = m >= 1;
    cmd_Befehle_aktiv[4] = cmd_Befehle_aktiv[6] = m == 1;
    emit geaendert();
}

void UebersichtModell::optionGeklickt(int index, bool wert)
{
    if (index < 0 || index >= Optionen)
        return;
    Check_Option[std::size_t(index)].wert = wert;
    optionenAnwenden(index);
    emit geaendert();
}

void UebersichtModell::optionenAnwenden(int index)
{
    if (index == 0) {
        Combo_AutoLogout_aktiv = Check_Option[0].wert;
        if (Check_Option[0].wert)
            minutenZaehler = 0;
        m_abmeldung.countdownAnzeigen();
    }
    // "Übersicht unsichbar starten": every change of an option hides the list again.
    if (Check_Option[1].wert) {
        Sichtschutz = false;
        m_abmeldung.schutzUmschalten();
    }
    m_liste.gitterSetzen(Check_Option[3].wert);
    m_liste.alleFett(Check_Option[5].wert);
    if (Check_Option[6].wert) {
        m_liste.spaltenBreiteSetzen(3, 0);
        Check_Option[7].aktiv = true;
    } else {
        m_liste.spaltenBreiteSetzen(3, gespeicherteSpaltenBreite(4).value_or(sitzung::ListenModell::StandardBreite));
        Check_Option[7].aktiv = false;
    }
    timerRuecksetzenAktiv = Check_Option[6].wert && Check_Option[7].wert;
    if (index == 8 && Check_Option[8].wert)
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
    Combo_AutoLogout = text;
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
    if (Check_Option[6].wert)
        passwortSpalteVerstecken();
    if (Check_Option[9].wert)
        SSTab = 1;
    emit geaendert();
}

void UebersichtModell::checkAutoLoginGeklickt(bool wert)
{
    Check_AutoLogin = wert;
    m_einstellungen.schreiben(plattform::schluessel::CheckAutoLogin, wert ? u"1"_s : u"0"_s);
    emit geaendert();
}

void UebersichtModell::autosizeGeklickt()
{
    umschalten(Autosize, plattform::schluessel::Autosize);
    m_liste.automatischeBreiteSetzen(Autosize);
}

void UebersichtModell::menueListeGeklickt(int index)
{
    if (index < 0 || index > 3)
        return;
    Menue_Liste = index;
    Autosize_aktiv = true;
    m_liste.automatischeBreiteSetzen(false);
    switch (index) {
    case 0:
        m_liste.ansichtSetzen(sitzung::ListenModell::Details);
        m_liste.automatischeBreiteSetzen(Autosize);
        break;
    case 1:
        Autosize_aktiv = false;
        m_liste.ansichtSetzen(sitzung::ListenModell::Liste);
        break;
    case 2:
        m_liste.ansichtSetzen(sitzung::ListenModell::GrosseSymbole);
        break;
    case 3:
        m_liste.ansichtSetzen(sitzung::ListenModell::KleineSymbole);
        break;
    }
    m_einstellungen.schreibenZahl(plattform::schluessel::View, index);
    emit geaendert();
}

void UebersichtModell::menueHoverGeklickt()
{
    umschalten(Menue_Hover, plattform::schluessel::MenueHover);
    m_liste.hoverSetzen(Menue_Hover);
}

void UebersichtModell::umschalten(bool& marke, plattform::Schluessel schluessel)
{
    marke = !marke;
    m_einstellungen.schreibenFlag(schluessel.sektion, schluessel.name, marke);
    emit geaendert();
}

void UebersichtModell::vordergrundGeklickt()
{
    umschalten(Vordergrund, plattform::schluessel::Vordergrund);
    if (m_fenster)
        m_fenster->obenHalten(Vordergrund);
}

void UebersichtModell::formFocusGeklickt()
{
    // Checked: the hotkey goes; unchecked: Alt+F1 is registered. The mark follows the click even
    // when the desktop keeps Alt+F1 for itself (identifier 0).
    if (m_hotkeys) {
        if (Form_Focus)
            m_hotkeys->hotkeyEntfernen(m_hotkeyId);
        else
            m_hotkeyId = m_hotkeys->hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
    }
    umschalten(Form_Focus, plattform::schluessel::FormFocus);
}

void UebersichtModell::hotkeysSetzen(plattform::Hotkeys* hotkeys)
{
    m_hotkeys = hotkeys;
    if (m_hotkeys && Form_Focus && m_hotkeyId == 0)
        m_hotkeyId = m_hotkeys->hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
}

void UebersichtModell::menueAnimationGeklickt()
{
    umschalten(Menue_Animation, plattform::schluessel::MenueAnimation);
}

void UebersichtModell::menueMinimizeGeklickt()
{
    umschalten(Menue_Minimize, plattform::schluessel::MenueMinimize);
}

void UebersichtModell::ablageLeerenGeklickt()
{
    Menue_Ablage = !Menue_Ablage;
    m_einstellungen.schreibenZahl(plattform::schluessel::AblageSekunden,
                                  Menue_Ablage ? AblageLeerung::StandardSekunden : 0);
    emit geaendert();
}

void UebersichtModell::sperreAbmeldenGeklickt()
{
    umschalten(Menue_Sperre, plattform::schluessel::SperreAbmelden);
}

void UebersichtModell::roListDoppelklickGeklickt(int index)
{
    RoList_Doppelklick = index;
    m_einstellungen.schreibenZahl(plattform::schluessel::RoListDoppelklick, index);
    emit geaendert();
}

void UebersichtModell::groesseGeaendert(int breite, int hoehe, int zustand)
{
    fensterZustand = zustand;
    if (zustand == 0) {
        fensterBreite = std::max(breite, MinBreite);
        fensterHoehe = std::max(hoehe, MinHoehe);
    }
}

void UebersichtModell::beenden()
{
    einstellungenSpeichern();
    fensterSpeichern();
}

void UebersichtModell::fensterSpeichern()
{
    std::vector<std::pair<std::pair<QString, QString>, QString>> werte = {
        {{u"Width"_s, u"Width"_s}, QString::number(fensterBreite)},
        {{u"Width"_s, u"Height"_s}, QString::number(fensterHoehe)},
        {{u"Width"_s, u"WindowState"_s}, QString::number(fensterZustand)}};
    // A hidden column (width 0, the password column under option 6) keeps its last stored width.
    for (int n = 1; n <= 9; ++n) {
        if (const int breite = m_liste.spaltenBreite(n - 1); breite >= 1)
            werte.push_back({{u"Width"_s, u"roWidth_"_s + QString::number(n)}, QString::number(breite)});
    }
    m_einstellungen.schreibenMehrere(werte);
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
    Menue_Schrift = Schriftwahl::menueText(m_schriftwahl.gespeichert());
    // Column widths; a stored text that is no width leaves that column as it is.
    for (int n = 1; n <= 9; ++n) {
        if (const auto breite = gespeicherteSpaltenBreite(n))
            m_liste.spaltenBreiteSetzen(n - 1, *breite);
    }
    // The first tab, and the choices of the auto-logout minutes.
    SSTab = 0;
    Combo_AutoLogout_Auswahl = autoLogoutAuswahl();
    // The hotkey menu item starts unchecked; the action checks it.
    if (m_einstellungen.flag(plattform::schluessel::FormFocus).value_or(false))
        formFocusGeklickt();
    // What a double click in the list does.
    if (const auto d = m_einstellungen.ganzzahl(plattform::schluessel::RoListDoppelklick))
        RoList_Doppelklick = *d;
    // Highlighting the row under the mouse.
    if (const auto h = m_einstellungen.flag(plattform::schluessel::MenueHover)) {
        Menue_Hover = *h;
        m_liste.hoverSetzen(*h);
    }
    // The window's size and state.
    if (const auto b = m_einstellungen.zahl(plattform::schluessel::Width))
        fensterBreite = std::max(int(*b), MinBreite);
    if (const auto h = m_einstellungen.zahl(plattform::schluessel::Height))
        fensterHoehe = std::max(int(*h), MinHoehe);
    if (const auto z = m_einstellungen.ganzzahl(plattform::schluessel::WindowState); z && (*z == 0 || *z == 2))
        fensterZustand = *z;
    // Automatic column widths and the list's view.
    if (const auto a = m_einstellungen.flag(plattform::schluessel::Autosize))
        Autosize = *a;
    if (const auto v = m_einstellungen.ganzzahl(plattform::schluessel::View))
        menueListeGeklickt(*v);
    // Topmost window, closing animation, the default minutes and hiding while editing.
    if (const auto v = m_einstellungen.flag(plattform::schluessel::Vordergrund)) {
        Vordergrund = *v;
        if (m_fenster)
            m_fenster->obenHalten(Vordergrund);
    }
    if (const auto a = m_einstellungen.flag(plattform::schluessel::MenueAnimation))
        Menue_Animation = *a;
    Combo_AutoLogout = u"30"_s;
    if (const auto m = m_einstellungen.flag(plattform::schluessel::MenueMinimize))
        Menue_Minimize = *m;
    // Emptying the clipboard and the logout with the screen lock.
    Menue_Ablage = m_ablage.sekunden() > 0;
    Menue_Sperre = m_einstellungen.flag(plattform::schluessel::SperreAbmelden).value_or(true);
    // "letzte Datei automatisch öffnen": setting the value runs the click action, which writes it back.
    if (const auto a = m_einstellungen.ganzzahl(plattform::schluessel::CheckAutoLogin))
        checkAutoLoginGeklickt(*a != 0);
    emit geaendert();

    // Ended while a start-up message was open (a terminate request): nothing more is opened.
    if (m_endeLaeuft)
        return;
    // Automatic opening of the last file.
    if (Check_AutoLogin) {
        if (!m_anmeldung.dateiOeffnenUndAnmelden())
            return;
        befehleAktualisieren();
        listeFaerben();
        if (Label_Anmeldung[1].isEmpty())
            sitzungSetzen(false);
        anzahlAnzeigen();
        if (Check_Option[9].wert)
            SSTab = 1;
    }
    // The password column stays hidden under option 6.
    if (Check_Option[6].wert)
        passwortSpalteVerstecken();
    emit geaendert();
}

} // namespace app
