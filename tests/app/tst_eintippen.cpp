// "Eintrag eintippen" on the main window's model with a scripted desktop: what is typed and where,
// the refusals (the program's own window, the window the user came from not coming back, a focus
// change while typing, a character the keyboard lacks, a sequence that cannot be read, a desktop
// that cannot type), the per-file sequence and the pause between keys, the viewer's button and when
// the menu item is enabled.
#include "dateibauer.h"
#include "skripteintipper.h"
#include "uebersichtaufbau.h"

#include "app/eintippen.h"
#include "dialoge/betrachtermodell.h"
#include "dialoge/eintippfolge.h"
#include "dialoge/eintragswahlmodell.h"
#include "plattform/hotkey.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using app::Eintippen;
using testhilfe::EintragDaten;
using testhilfe::SkriptEintipper;

namespace {

// A desktop that grabs every key combination it is asked for and records them.
class Griffe final : public plattform::HotkeyPlattform
{
public:
    bool empfaengerAnlegen() override { return true; }
    void empfaengerEntfernen() override {}
    plattform::HotkeyProzedur prozedurErsetzen(plattform::HotkeyProzedur prozedur) override
    {
        return std::exchange(m_prozedur, std::move(prozedur));
    }
    bool greifen(int id, int modifikatoren, int taste) override
    {
        gegriffen[id] = {modifikatoren, taste};
        return true;
    }
    bool loslassen(int id) override { return gegriffen.erase(id) > 0; }
    void fokussieren(QObject&) override {}
    void druecken(int id) { m_prozedur({plattform::HotkeyNachricht::Art::Hotkey, id}); }

    std::map<int, std::pair<int, int>> gegriffen;

private:
    plattform::HotkeyProzedur m_prozedur;
};

// The password has umlauts, the euro sign and the characters a shell or a layout treats apart.
const QString Passwort = u"Pä$$wörd€#\"'\\"_s;

EintragDaten eintrag(const QByteArray& bezeichnung, const QByteArray& benutzer, const QByteArray& passwort)
{
    EintragDaten e;
    e.felder = {{0, bezeichnung}, {2, benutzer}, {3, passwort}};
    return e;
}
} // namespace

class TestEintippen : public QObject, private testhilfe::UebersichtAufbau
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void vorgabeInsFensterDerHerkunft();
    void abgelehntOderAbgebrochen_data();
    void abgelehntOderAbgebrochen();
    void folgeUndVerzoegerungJeDatei();
    void fokuswechselInDerPause();
    void unlesbareFolgeTipptNichts_data();
    void unlesbareFolgeTipptNichts();
    void ohneTastaturEineMeldung();
    void ausDemBetrachter();
    void nurMitEinemMarkiertenEintrag();
    void nachDemFenstertitel_data();
    void nachDemFenstertitel();
    void hotkeyOhneOffeneDateiNurAnmeldung();
    void hotkeyImMenue_data();
    void hotkeyImMenue();

private:
    void markieren(const std::vector<int>& zeilen, int aktuell)
    {
        m_liste->markierungUebernehmen(zeilen, aktuell);
        m_modell->markierungGeaendert();
    }

    SkriptEintipper m_tipper;
    testhilfe::MerkendesFenster m_fenster;
    bool m_sichtbarBeimTippen = false;
};

void TestEintippen::init()
{
    m_tipper = {};
    m_fenster = {};
    m_sichtbarBeimTippen = false;
    m_tipper.beiTaste = [this] {
        m_sichtbarBeimTippen = m_sichtbarBeimTippen || m_fenster.sichtbar;
    };
    aufbauen();
    m_modell->fensterSetzen(&m_fenster);
    m_modell->desktopSetzen({nullptr, nullptr, nullptr, nullptr, &m_tipper});
    anmeldenMit({eintrag("Bank", "max", "P\xe4$$w\xf6rd\x80#\"'\\"), eintrag("Mail", "m@x.de", "geheim")});
    markieren({0}, 0);
}

void TestEintippen::cleanup()
{
    dialogeErledigt();
}

void TestEintippen::vorgabeInsFensterDerHerkunft()
{
    m_modell->eintippenGeklickt();
    QCOMPARE(m_tipper.getippt, u"max<TAB>"_s + Passwort + u"<ENTER>"_s);
    QCOMPARE(m_tipper.fokus, SkriptEintipper::Herkunft);
    QVERIFY2(!m_sichtbarBeimTippen, "the main window stepped aside while typing");
    QVERIFY(m_fenster.sichtbar);
    QCOMPARE(m_tipper.begonnen, 1);
    QCOMPARE(m_tipper.beendet, 1);
    QCOMPARE(m_modell->zustand().statuszeile(), Eintippen::eingetipptText(u"Bank"_s));
    // The default pause between keys, none before the first.
    QCOMPARE(std::count(m_tipper.wartezeiten.begin(), m_tipper.wartezeiten.end(), dialoge::StandardTastenVerzoegerung),
             qsizetype(m_tipper.tasten - 1));
}

void TestEintippen::abgelehntOderAbgebrochen_data()
{
    QTest::addColumn<std::uint64_t>("letztes");
    QTest::addColumn<bool>("aktivierenWirkt");
    QTest::addColumn<std::uint64_t>("fokusDanach"); // the focus once the main window steps aside
    QTest::addColumn<int>("wechselNach");
    QTest::addColumn<bool>("euroFehlt");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("status");

    QTest::addRow("Fokus bleibt im eigenen Fenster") << SkriptEintipper::Herkunft << false << SkriptEintipper::Eigenes
                                                     << -1 << false << QString() << Eintippen::eigenesFensterText();
    QTest::addRow("ohne bekanntes Fenster bleibt der Fokus im eigenen")
        << std::uint64_t(0) << true << SkriptEintipper::Eigenes << -1 << false << QString()
        << Eintippen::eigenesFensterText();
    QTest::addRow("ein anderes als das Fenster der Herkunft")
        << SkriptEintipper::Herkunft << false << SkriptEintipper::Anderes << -1 << false << QString()
        << Eintippen::keinFokusText();
    QTest::addRow("kein Fenster hat den Fokus") << SkriptEintipper::Herkunft << false << std::uint64_t(0) << -1 << false
                                                << QString() << Eintippen::keinFokusText();
    QTest::addRow("Fokuswechsel nach zwei Tasten") << SkriptEintipper::Herkunft << true << SkriptEintipper::Eigenes << 2
                                                   << false << u"ma"_s << Eintippen::fokusGewechseltText();
    QTest::addRow("Fokuswechsel nach der letzten Taste des Benutzernamens")
        << SkriptEintipper::Herkunft << true << SkriptEintipper::Eigenes << 3 << false << u"max"_s
        << Eintippen::fokusGewechseltText();
    QTest::addRow("Zeichen fehlt auf der Tastatur")
        << SkriptEintipper::Herkunft << true << SkriptEintipper::Eigenes << -1 << true << u"max<TAB>Pä$$wörd"_s
        << Eintippen::zeichenFehltText();
    QTest::addRow("ohne bekanntes Fenster: das, das den Fokus bekommt")
        << std::uint64_t(0) << true << SkriptEintipper::Anderes << -1 << false
        << u"max<TAB>"_s + Passwort + u"<ENTER>"_s << Eintippen::eingetipptText(u"Bank"_s);
}

void TestEintippen::abgelehntOderAbgebrochen()
{
    QFETCH(std::uint64_t, letztes);
    QFETCH(bool, aktivierenWirkt);
    QFETCH(std::uint64_t, fokusDanach);
    QFETCH(int, wechselNach);
    QFETCH(bool, euroFehlt);
    QFETCH(QString, getippt);
    QFETCH(QString, status);
    m_tipper.letztes = letztes;
    m_tipper.aktivierenWirkt = aktivierenWirkt;
    m_tipper.fokus = fokusDanach;
    m_tipper.fokusWechselNachTasten = wechselNach;
    if (euroFehlt)
        m_tipper.fehlende = {U'€'};

    m_modell->eintippenGeklickt();
    QCOMPARE(m_tipper.getippt, getippt);
    QCOMPARE(m_modell->zustand().statuszeile(), status);
    // Whatever was begun is ended (the keyboard's layout put back), and the window comes back.
    QCOMPARE(m_tipper.beendet, m_tipper.begonnen);
    QVERIFY(m_fenster.sichtbar);
    // The wait for the focus is bounded.
    int gewartet = 0;
    for (int ms : m_tipper.wartezeiten)
        gewartet += ms == Eintippen::FokusSchrittMs ? ms : 0;
    QVERIFY(gewartet <= Eintippen::FokusWarteMs);
}

void TestEintippen::folgeUndVerzoegerungJeDatei()
{
    // The sequence of this file and the pause between keys from the settings; another file keeps
    // the default.
    QVERIFY(m_einstellungen->schreiben(u"Setup", dialoge::eintippfolgeSchluessel(m_modell->aktuellerPfad()),
                                       u"{PASSWORT}{VERZOEGERUNG 300}ok{ENTER}"_s));
    QVERIFY(m_einstellungen->schreiben(u"Setup", dialoge::eintippfolgeSchluessel(pfad(u"andere.passwort"_s)),
                                       u"{BENUTZER}"_s));
    QVERIFY(m_einstellungen->schreiben(u"Setup", u"Eintippen_Verzoegerung", u"25"_s));
    markieren({1}, 1);
    m_modell->eintippenGeklickt();
    QCOMPARE(m_tipper.getippt, u"geheim"_s + u"ok<ENTER>"_s);
    std::vector<int> zwischenTasten;
    for (int ms : m_tipper.wartezeiten)
        if (ms != Eintippen::FokusSchrittMs)
            zwischenTasten.push_back(ms);
    std::vector<int> erwartet(5, 25);                          // between the six letters of "geheim"
    erwartet.insert(erwartet.end(), {50, 50, 50, 50, 50, 50}); // {VERZOEGERUNG 300}, the focus seen in between
    erwartet.insert(erwartet.end(), 3, 25);                    // before "o", "k" and Enter
    QCOMPARE(zwischenTasten, erwartet);
}

void TestEintippen::fokuswechselInDerPause()
{
    // The focus moves during a pause of ten seconds: the typing stops at the next look, not after
    // the pause.
    QVERIFY(m_einstellungen->schreiben(u"Setup", dialoge::eintippfolgeSchluessel(m_modell->aktuellerPfad()),
                                       u"{BENUTZER}{VERZOEGERUNG 10000}{PASSWORT}"_s));
    m_tipper.fokusWechselNachTasten = 3;
    m_modell->eintippenGeklickt();
    QCOMPARE(m_tipper.getippt, u"max"_s);
    QCOMPARE(m_modell->zustand().statuszeile(), Eintippen::fokusGewechseltText());
    QCOMPARE(m_tipper.wartezeiten.back(), Eintippen::PauseSchrittMs);
    QCOMPARE(std::count(m_tipper.wartezeiten.begin(), m_tipper.wartezeiten.end(), Eintippen::PauseSchrittMs), 1);
    QCOMPARE(m_tipper.beendet, 1);
}

void TestEintippen::unlesbareFolgeTipptNichts_data()
{
    QTest::addColumn<QString>("folge");
    QTest::addColumn<QString>("meldungTeil");
    QTest::addRow("nicht geschlossen") << u"{BENUTZER}{TAB}{PASSWORT"_s << u"„{PASSWORT“"_s;
    QTest::addRow("unbekannt") << u"{USER}"_s << u"„{USER}“"_s;
    QTest::addRow("Verzögerung zu groß") << u"{VERZOEGERUNG 99999999}"_s << u"{VERZOEGERUNG 99999999}"_s;
}

void TestEintippen::unlesbareFolgeTipptNichts()
{
    QFETCH(QString, folge);
    QFETCH(QString, meldungTeil);
    QVERIFY(m_einstellungen->schreiben(u"Setup", dialoge::eintippfolgeSchluessel(m_modell->aktuellerPfad()), folge));
    m_dialoge.erwarten(meldungTeil);
    m_modell->eintippenGeklickt();
    QVERIFY(m_tipper.getippt.isEmpty());
    QCOMPARE(m_tipper.begonnen, 0);
    QCOMPARE(m_tipper.fokus, SkriptEintipper::Eigenes); // the main window never stepped aside
}

void TestEintippen::ohneTastaturEineMeldung()
{
    m_tipper.moeglichWert = false;
    m_dialoge.erwarten(Eintippen::nichtMoeglichMeldung());
    m_modell->eintippenGeklickt();
    m_modell->desktopSetzen({});
    m_dialoge.erwarten(Eintippen::nichtMoeglichMeldung());
    m_modell->eintippenGeklickt();
    QVERIFY(m_tipper.getippt.isEmpty());
    QCOMPARE(m_tipper.begonnen, 0);
}

void TestEintippen::ausDemBetrachter()
{
    // The viewer closes, then the entry it showed is typed.
    m_dialoge.skript<dialoge::BetrachterModell>([this](dialoge::BetrachterModell& b) {
        QVERIFY(m_tipper.getippt.isEmpty());
        b.cmdEintippen();
    });
    m_modell->befehlGeklickt(sitzung::Befehl::Betrachten);
    QCOMPARE(m_tipper.getippt, u"max<TAB>"_s + Passwort + u"<ENTER>"_s);

    // Closed with "zurück": nothing is typed.
    m_tipper.getippt.clear();
    m_dialoge.skript<dialoge::BetrachterModell>([](dialoge::BetrachterModell& b) { b.cmdEnde(); });
    m_modell->befehlGeklickt(sitzung::Befehl::Betrachten);
    QVERIFY(m_tipper.getippt.isEmpty());
}

void TestEintippen::nurMitEinemMarkiertenEintrag()
{
    QVERIFY(m_modell->zustand().Menue_Eintippen_aktiv);
    markieren({0, 1}, 1);
    QVERIFY(!m_modell->zustand().Menue_Eintippen_aktiv);
    m_modell->eintippenGeklickt();
    markieren({}, -1);
    QVERIFY(!m_modell->zustand().Menue_Eintippen_aktiv);
    m_modell->eintippenGeklickt();
    QVERIFY(m_tipper.getippt.isEmpty());
    markieren({1}, 1);
    m_modell->cmdLogout();
    QVERIFY(!m_modell->zustand().Menue_Eintippen_aktiv);
}

void TestEintippen::nachDemFenstertitel_data()
{
    QTest::addColumn<QString>("titel");
    QTest::addColumn<bool>("eigenesAktiv"); // the hotkey was pressed in the program's own window
    QTest::addColumn<QString>("filter");    // typed into the chooser; empty: no chooser expected
    QTest::addColumn<bool>("abbrechen");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("status");

    const QString bank = u"max<TAB>"_s + Passwort + u"<ENTER>"_s;
    QTest::addRow("ein Treffer: sofort") << u"BANK – Anmeldung"_s << false << QString() << false << bank
                                         << Eintippen::eingetipptText(u"Bank"_s);
    QTest::addRow("im eigenen Fenster: das zuletzt aktive fremde")
        << u"Anmeldung bei der Bank"_s << true << QString() << false << bank << Eintippen::eingetipptText(u"Bank"_s);
    QTest::addRow("zwei Treffer: gewählt") << u"Mail und Bank"_s << false << u"MAIL"_s << false
                                           << u"m@x.de<TAB>geheim<ENTER>"_s << Eintippen::eingetipptText(u"Mail"_s);
    QTest::addRow("zwei Treffer: abgebrochen")
        << u"Mail und Bank"_s << false << u"zzz"_s << true << QString() << QString();
    QTest::addRow("kein Treffer") << u"Posteingang\u0007"_s << false << QString() << false << QString()
                                  << Eintippen::keinTrefferText(u"Posteingang\u0007"_s);
    QTest::addRow("ohne Titel") << QString() << false << QString() << false << QString()
                                << Eintippen::keinTrefferText(QString());
}

void TestEintippen::nachDemFenstertitel()
{
    QFETCH(QString, titel);
    QFETCH(bool, eigenesAktiv);
    QFETCH(QString, filter);
    QFETCH(bool, abbrechen);
    QFETCH(QString, getippt);
    QFETCH(QString, status);
    m_tipper.fokus = eigenesAktiv ? SkriptEintipper::Eigenes : SkriptEintipper::Herkunft;
    m_tipper.titel = {{SkriptEintipper::Herkunft, titel}, {SkriptEintipper::Eigenes, u"Bank Mail"_s}};
    markieren({}, -1); // the hotkey does not need a marked entry
    if (!filter.isEmpty())
        m_dialoge.skript<dialoge::EintragswahlModell>([&](dialoge::EintragswahlModell& wahl) {
            QCOMPARE(wahl.eintraege(), (QStringList{u"Bank (max)"_s, u"Mail (m@x.de)"_s}));
            wahl.filterSetzen(filter);
            if (abbrechen) {
                // Nothing fits the filter: Enter keeps the window open; Escape cancels.
                wahl.cmdEintippen();
                QVERIFY(!wahl.geschlossen());
                wahl.cmdAbbruch();
            } else {
                wahl.cmdEintippen();
            }
        });
    m_modell->eintippHotkeyGedrueckt();
    QCoreApplication::processEvents();
    QCOMPARE(m_tipper.getippt, getippt);
    QCOMPARE(m_modell->zustand().statusMeldung, status);
    QVERIFY2(m_fenster.sichtbar, "the main window is left as it is");
}

void TestEintippen::hotkeyOhneOffeneDateiNurAnmeldung()
{
    // Without an open file the hotkey shows the login of the last file and types nothing, also
    // once the login succeeded.
    m_modell->cmdLogout();
    m_tipper.titel = {{SkriptEintipper::Herkunft, u"Bank"_s}};
    m_tipper.fokus = SkriptEintipper::Herkunft;
    m_dialoge.anmelden(u"max"_s, u"Geheim"_s);
    m_modell->eintippHotkeyGedrueckt();
    QVERIFY(!m_modell->angemeldet()); // not before the event loop runs
    QCoreApplication::processEvents();
    QVERIFY(m_modell->angemeldet());
    QVERIFY(m_tipper.getippt.isEmpty());
}

void TestEintippen::hotkeyImMenue_data()
{
    QTest::addColumn<QString>("tasten"); // Setup/Eintippen_Hotkey; empty: the default
    QTest::addColumn<bool>("moeglich");
    QTest::addColumn<int>("flags"); // the grab's modifier flags; 0: nothing grabbed
    QTest::addColumn<int>("taste");
    QTest::addColumn<QString>("meldung"); // the status line after a click that could not register

    QTest::addRow("Vorgabe Strg+Alt+A") << QString() << true << 3 << int('A') << QString();
    QTest::addRow("andere Tasten") << u"Strg+Umschalt+F9"_s << true << 6 << plattform::TasteF1 + 8 << QString();
    QTest::addRow("Desktop kann nicht tippen") << QString() << false << 0 << 0 << Eintippen::nichtMoeglichMeldung();
    QTest::addRow("keine gültige Kombination") << u"Shift+A"_s << true << 0 << 0 << u"„Shift+A“"_s;
}

void TestEintippen::hotkeyImMenue()
{
    // Registered with the hotkeys where the desktop can type: pressed, it types the entry that fits
    // the window; the menu item takes it away and back, stored under Setup. Alt+F1 stays apart.
    QFETCH(QString, tasten);
    QFETCH(bool, moeglich);
    QFETCH(int, flags);
    QFETCH(int, taste);
    QFETCH(QString, meldung);
    if (!tasten.isEmpty())
        QVERIFY(m_einstellungen->schreiben(u"Setup", u"Eintippen_Hotkey", tasten));
    m_tipper.moeglichWert = moeglich;
    Griffe griffe;
    plattform::Hotkeys hotkeys(griffe);
    m_modell->hotkeysSetzen(&hotkeys);
    QCOMPARE(m_modell->zustand().Menue_EintippHotkey, flags != 0);
    // The start says nothing where the desktop cannot type.
    QCOMPARE(m_modell->zustand().statusMeldung.isEmpty(), flags != 0 || !moeglich);
    if (flags == 0) {
        QVERIFY(griffe.gegriffen.empty());
        m_modell->eintippHotkeyGeklickt();
        QVERIFY2(m_modell->zustand().statusMeldung.contains(meldung), qPrintable(m_modell->zustand().statusMeldung));
        QVERIFY(!m_modell->zustand().Menue_EintippHotkey);
        QVERIFY(griffe.gegriffen.empty());
        return;
    }
    QCOMPARE(griffe.gegriffen.size(), std::size_t(1));
    const auto [id, griff] = *griffe.gegriffen.begin();
    QCOMPARE(griff, (std::pair{flags, taste}));

    m_tipper.titel = {{SkriptEintipper::Herkunft, u"Bank"_s}};
    m_tipper.fokus = SkriptEintipper::Herkunft;
    griffe.druecken(id);
    QCoreApplication::processEvents();
    QCOMPARE(m_tipper.getippt, u"max<TAB>"_s + Passwort + u"<ENTER>"_s);

    m_modell->eintippHotkeyGeklickt();
    QVERIFY(!m_modell->zustand().Menue_EintippHotkey);
    QVERIFY(griffe.gegriffen.empty());
    QCOMPARE(m_einstellungen->flag(u"Setup", u"Eintippen_Hotkey_An"), std::optional<bool>(false));
    m_modell->eintippHotkeyGeklickt();
    QVERIFY(m_modell->zustand().Menue_EintippHotkey);
    QCOMPARE(griffe.gegriffen.size(), std::size_t(1));
    QCOMPARE(m_einstellungen->flag(u"Setup", u"Eintippen_Hotkey_An"), std::optional<bool>(true));
    m_modell->hotkeysSetzen(nullptr);
}

QTEST_GUILESS_MAIN(TestEintippen)
#include "tst_eintippen.moc"
