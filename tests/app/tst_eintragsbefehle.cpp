// The entry commands of the main window on its model with scripted dialogs: adding (also the chain
// of "weitere Eingaben vornehmen" and the duplicate question), editing, deleting, searching, the
// web address, the viewer, the double click and the generator of the menu; each change read back
// from the file by the engine.
#include "dateibauer.h"
#include "skriptdialoge.h"
#include "uebersichtaufbau.h"

#include "app/uebersichtmodell.h"
#include "dialoge/betrachtermodell.h"
#include "dialoge/editormodell.h"
#include "dialoge/generatormodell.h"
#include "dialoge/suchmodell.h"

#include "passwortdatei/offenedatei.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using app::UebersichtModell;
using dialoge::BetrachterModell;
using dialoge::EditorModell;
using dialoge::SuchModell;
using plattform::Antwort;
using sitzung::Befehl;
using sitzung::Option;
using testhilfe::EintragDaten;

namespace {
// Builds an entry whose field 0 holds the label and field 3 the password, "pw-" followed by the
// label. The website goes into field 5 and the email into field 6 only when one is given, so an
// entry without them has no such fields at all. Example: eintrag("a") yields field 0 = "a" and
// field 3 = "pw-a".
EintragDaten eintrag(const QByteArray& bezeichnung, const QByteArray& webseite = {}, const QByteArray& email = {})
{
    EintragDaten e;
    e.felder = {{0, bezeichnung}, {3, "pw-" + bezeichnung}};
    if (!webseite.isEmpty())
        e.felder.insert(5, webseite);
    if (!email.isEmpty())
        e.felder.insert(6, email);
    return e;
}

} // namespace

// Each test logs in with its own entries through the shared setup base, drives the model with
// commands and scripted dialogs, and then checks the list, the status panel and the rows read back
// from the file.
class TestEintragsbefehle : public QObject, private testhilfe::UebersichtAufbau
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hinzufuegen_data();
    void hinzufuegen();
    void weitereEingabenWiederholenBisAbbruch();
    void nurLeerzeichenWerdenAbgeschnitten();
    void emailAuswahlJedeAdresseEinmal();
    void aendernSetztHeuteUndZeigtDasAlter();
    void aendernAbbrechenLaesstAllesWieEsWar();
    void aendernEinerFremdenZeileZeigtKeinAlter();
    void loeschen_data();
    void loeschen();
    void suchen_data();
    void suchen();
    void suchenAbbrechenLaesstDieMarkierung();
    void webseite_data();
    void webseite();
    void betrachterUndUnsichtbarBeimBetrachten();
    void doppelklick_data();
    void doppelklick();
    void generatorAusDemMenue();
    void druckenDerMarkiertenZeilen();

private:
    // Opens the file at pfad() anew and loads its rows, so checks see what was written to disk
    // rather than what the model holds in memory.
    std::vector<sitzung::Zeile> zeilenAufDerPlatte() const { return passwortdatei::OffeneDatei(pfad()).laden().zeilen; }
    int zeileMit(const QString& bezeichnung) const;
    void markieren(const std::vector<int>& zeilen, int aktuell);

    testhilfe::MerkendeZwischenablage m_ablage;
    testhilfe::MerkenderOeffner m_oeffner;
    testhilfe::MerkendesFenster m_fenster;
};

void TestEintragsbefehle::init()
{
    m_ablage = {};
    m_oeffner = {};
    m_fenster = {};
    aufbauen();
    // Set after aufbauen so the window and desktop hooks go to the model it has just set up; the
    // third desktop slot stays empty in these tests.
    m_modell->fensterSetzen(&m_fenster);
    m_modell->desktopSetzen({&m_ablage, &m_oeffner, nullptr});
}

void TestEintragsbefehle::cleanup()
{
    dialogeErledigt();
}

// Scans column 0 row by row with an exact, case-sensitive comparison and returns the first
// matching row, or -1 when no row carries the label.
int TestEintragsbefehle::zeileMit(const QString& bezeichnung) const
{
    for (int i = 0; i < m_liste->anzahl(); ++i) {
        if (m_liste->zelle(i, 0) == bezeichnung)
            return i;
    }
    return -1;
}

void TestEintragsbefehle::markieren(const std::vector<int>& zeilen, int aktuell)
{
    // The list's marking is changed first and the model is told afterwards, which keeps command
    // availability, as befehlVerfuegbar reports it, in step with the marking.
    m_liste->markierungUebernehmen(zeilen, aktuell);
    m_modell->markierungGeaendert();
}

void TestEintragsbefehle::hinzufuegen_data()
{
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<int>("doppelt"); // -1: no question expected; else the answer (Ja/Nein)
    QTest::addColumn<QStringList>("danach");

    // Surrounding spaces are trimmed, so the label is stored as "Bank" beside the two starting
    // entries.
    QTest::addRow("neu") << u"  Bank  "_s << -1 << QStringList{u"Bank"_s, u"a"_s, u"b"_s};
    QTest::addRow("doppelt, Ja") << u"b"_s << int(Antwort::Ja) << QStringList{u"a"_s, u"b"_s, u"b"_s};
    // A label that differs only in case still counts as a duplicate and draws the question; with
    // Ja it is stored as typed.
    QTest::addRow("doppelt in anderer Schreibung, Ja")
        << u"B"_s << int(Antwort::Ja) << QStringList{u"B"_s, u"a"_s, u"b"_s};
    // Nein to the question adds nothing, so only the two starting labels remain.
    QTest::addRow("doppelt, Nein") << u"A"_s << int(Antwort::Nein) << QStringList{u"a"_s, u"b"_s};
}

void TestEintragsbefehle::hinzufuegen()
{
    QFETCH(QString, bezeichnung);
    QFETCH(int, doppelt);
    QFETCH(QStringList, danach);
    anmeldenMit({eintrag("a"), eintrag("b")});

    QString datumszeile, titel;
    bool neuSichtbar = false;
    // The script records what the editor shows on opening, then fills the label, a category with
    // surrounding spaces and editor input 2, which ends up in field and column 3 of the row.
    m_dialoge.skript<EditorModell>([&](EditorModell& e) {
        datumszeile = e.txt_Datum;
        titel = e.titel;
        neuSichtbar = e.Check_New_sichtbar;
        e.eingabeSetzen(0, bezeichnung);
        e.kategorieSetzen(u"  Geld "_s);
        e.eingabeSetzen(2, u"geheim"_s);
        e.cmdSave();
        if (!e.geschlossen())
            e.cmdAbbruch(); // "Nein" to the duplicate question keeps the editor open
    });
    // The duplicate question is expected only for rows that repeat a label; its scripted answer
    // comes from the data column.
    if (doppelt >= 0)
        m_dialoge.erwarten(u"ist bereits vorhanden"_s, Antwort(doppelt));
    m_modell->befehlGeklickt(Befehl::NeuerEintrag);

    QCOMPARE(titel, u"Eintrag hinzufügen"_s);
    QVERIFY(neuSichtbar);
    // For a new entry the date line is just the day the test treats as today, with no age in
    // brackets.
    QCOMPARE(datumszeile, u"12.Dez.2026"_s);
    QCOMPARE(bezeichnungenAufDerPlatte(), danach);
    // The status panel counts the entries: three after an add, two when Nein left the list
    // unchanged.
    QCOMPARE(m_modell->zustand().statusPanel5, QString::number(danach.size()) + u" Einträge"_s);
    // Two labels means the Nein row, where nothing was added and there is no new row to inspect.
    if (danach.size() == 2)
        return;
    // The new row is the marked, current one, also beside a row with the same label.
    const int r = m_liste->aktuelleZeile();
    QVERIFY(r >= 0);
    QCOMPARE(m_liste->markierteAnzahl(), 1);
    QCOMPARE(m_liste->zelle(r, 0), bezeichnung.trimmed());
    QCOMPARE(m_liste->zelle(r, 1), u"Geld"_s);
    QCOMPARE(m_liste->zelle(r, 3), u"geheim"_s);
    // The date cell is the short form of today and reads back as the same day from the file.
    QCOMPARE(m_liste->zelle(r, 8), m_liste->liste().datumsFormat().kurz(QDate(2026, 12, 12)));
    bool gefunden = false;
    // The new row is found on disk by its password, since a duplicate label cannot tell it apart;
    // its stored date value must decode to the same day.
    for (const sitzung::Zeile& z : zeilenAufDerPlatte()) {
        if (z[3] == u"geheim"_s) {
            gefunden = true;
            QCOMPARE(passwortdatei::tagAusWert(z.datum), std::optional<QDate>(QDate(2026, 12, 12)));
        }
    }
    QVERIFY(gefunden);
    // Aendern is available because the new row is left marked.
    QVERIFY(m_modell->befehlVerfuegbar(Befehl::Aendern));
}

void TestEintragsbefehle::weitereEingabenWiederholenBisAbbruch()
{
    anmeldenMit({eintrag("a")});
    // With Check_New set to 1 the editor reopens after each save. One click therefore runs all
    // three queued scripts: x and y are saved, and the third cancels, which ends the chain.
    QVERIFY(m_einstellungen->schreiben(u"Setup", u"Check_New", u"1"_s));
    for (const QString& name : {u"x"_s, u"y"_s}) {
        m_dialoge.skript<EditorModell>([name](EditorModell& e) {
            e.eingabeSetzen(0, name);
            e.cmdSave();
        });
    }
    m_dialoge.skript<EditorModell>([](EditorModell& e) { e.cmdAbbruch(); });
    m_modell->befehlGeklickt(Befehl::NeuerEintrag);
    QCOMPARE(bezeichnungenAufDerPlatte(), (QStringList{u"a"_s, u"x"_s, u"y"_s}));
    QCOMPARE(m_modell->zustand().statusPanel5, u"3 Einträge"_s);
}

void TestEintragsbefehle::nurLeerzeichenWerdenAbgeschnitten()
{
    // A generated password may end in a no-break space (code 160): it is part of the password.
    anmeldenMit({eintrag("a")});
    const QString passwort = u"x\u00a0\u00bf\u00a0"_s;
    m_dialoge.skript<EditorModell>([&](EditorModell& e) {
        e.eingabeSetzen(0, u"neu"_s);
        e.kategorieSetzen(u" \u00a0Geld "_s);
        e.eingabeSetzen(2, passwort + u"  "_s);
        e.cmdSave();
    });
    m_modell->befehlGeklickt(Befehl::NeuerEintrag);
    bool gefunden = false;
    for (const sitzung::Zeile& z : zeilenAufDerPlatte()) {
        if (z[0] == u"neu"_s) {
            gefunden = true;
            QCOMPARE(z[3], passwort);
            QCOMPARE(z[1], u"\u00a0Geld"_s);
        }
    }
    QVERIFY(gefunden);
}

void TestEintragsbefehle::emailAuswahlJedeAdresseEinmal()
{
    anmeldenMit(
        {eintrag("a", {}, "max@x.de"), eintrag("b", {}, "eva@y.de"), eintrag("c", {}, "max@x.de"), eintrag("d")});
    QStringList auswahl;
    m_dialoge.skript<EditorModell>([&](EditorModell& e) {
        auswahl = e.emailAuswahl;
        e.cmdAbbruch();
    });
    m_modell->befehlGeklickt(Befehl::NeuerEintrag);
    // Sorted before comparing because the test asserts which addresses are offered, not their
    // order.
    auswahl.sort();
    QCOMPARE(auswahl, (QStringList{u"eva@y.de"_s, u"max@x.de"_s}));
}

void TestEintragsbefehle::aendernSetztHeuteUndZeigtDasAlter()
{
    anmeldenMit({eintrag("a", "www.a.de", "max@x.de"), eintrag("b")});
    const int r = zeileMit(u"a"_s);
    markieren({r}, r);
    QString datumszeile, titel, email, passwort;
    // Starts as true so that a false result proves the editor hid the "new" checkbox when editing.
    bool neuSichtbar = true;
    m_dialoge.skript<EditorModell>([&](EditorModell& e) {
        datumszeile = e.txt_Datum;
        titel = e.titel;
        neuSichtbar = e.Check_New_sichtbar;
        email = e.Combo_Email;
        // Editor input 2 carries the stored password field 3, here "pw-a".
        passwort = e.Eingabe[2];
        e.eingabeSetzen(0, u"B"_s); // a label like another row's: editing never asks
        e.cmdSave();
    });
    m_modell->befehlGeklickt(Befehl::Aendern);

    QCOMPARE(titel, u"Eintrag bearbeiten"_s);
    QVERIFY(!neuSichtbar);
    // When editing, the date line shows the stored date followed by its age in days, here seven
    // days before the test's today.
    QCOMPARE(datumszeile, u"05.Dez.2026 (7 Tage)"_s);
    QCOMPARE(email, u"max@x.de"_s);
    QCOMPARE(passwort, u"pw-a"_s);
    QCOMPARE(bezeichnungenAufDerPlatte(), (QStringList{u"B"_s, u"b"_s}));
    // After saving, the marking is cleared, yet the row keeps its website and email and gets
    // today's date.
    QCOMPARE(m_liste->markierteAnzahl(), 0);
    const int neu = zeileMit(u"B"_s);
    QCOMPARE(m_liste->zelle(neu, 8), u"12.Dez.2026"_s);
    QCOMPARE(m_liste->zelle(neu, 5), u"www.a.de"_s);
    QCOMPARE(m_liste->zelle(neu, 6), u"max@x.de"_s);
    for (const sitzung::Zeile& z : zeilenAufDerPlatte()) {
        if (z[0] == u"B"_s)
            QCOMPARE(passwortdatei::tagAusWert(z.datum), std::optional<QDate>(QDate(2026, 12, 12)));
    }
}

void TestEintragsbefehle::aendernEinerFremdenZeileZeigtKeinAlter()
{
    // A record of another file shows as a row without a date: the editor shows no age for it
    // (an empty date read as day 0 gave some 46 000 days).
    EintragDaten fremd = eintrag("fremd");
    // Setting datenbankId makes this a record of another file; the loop below finds it as the row
    // whose date cell, column 8, is empty.
    fremd.datenbankId = 1234;
    anmeldenMit({eintrag("a"), fremd});
    int r = -1;
    for (int i = 0; i < m_liste->anzahl(); ++i) {
        if (m_liste->zelle(i, 8).isEmpty())
            r = i;
    }
    QVERIFY(r >= 0);
    markieren({r}, r);
    // A non-empty start value, so the empty comparison below proves the editor set its date line
    // to an empty string.
    QString datumszeile = u"nicht gezeigt"_s;
    m_dialoge.skript<EditorModell>([&](EditorModell& e) {
        datumszeile = e.txt_Datum;
        e.cmdAbbruch();
    });
    m_modell->befehlGeklickt(Befehl::Aendern);
    QCOMPARE(datumszeile, QString());
}

void TestEintragsbefehle::aendernAbbrechenLaesstAllesWieEsWar()
{
    anmeldenMit({eintrag("a"), eintrag("b")});
    // The raw bytes of the file before the edit, kept to prove below that cancelling writes
    // nothing at all.
    const QByteArray vorher = testhilfe::lesen(pfad());
    markieren({0}, 0);
    m_modell->menueMinimizeGeklickt(); // "Unsichtbar bei Bearbeitung oder Ansicht"
    bool versteckt = false;
    m_dialoge.skript<EditorModell>([&](EditorModell& e) {
        // Read inside the dialog: the main window must be hidden while the editor is open and
        // shown again afterwards.
        versteckt = !m_fenster.sichtbar;
        e.eingabeSetzen(0, u"geändert"_s);
        e.fensterGeschlossen(); // the close box
    });
    m_modell->befehlGeklickt(Befehl::Aendern);
    QVERIFY(versteckt);
    QVERIFY(m_fenster.sichtbar);
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
    QCOMPARE(m_liste->zelle(0, 0), u"a"_s);
}

void TestEintragsbefehle::loeschen_data()
{
    QTest::addColumn<QList<int>>("markiert"); // rows by label index in a, b, c, d
    QTest::addColumn<QString>("frage");       // empty: the message "kein Eintrag markiert"
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("danach");

    QTest::addRow("nichts markiert") << QList<int>{} << QString() << Antwort::Ok
                                     << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::addRow("einer, Ja") << QList<int>{1} << u"Wollen Sie den Eintrag \"b\" löschen?"_s << Antwort::Ja
                               << QStringList{u"a"_s, u"c"_s, u"d"_s};
    QTest::addRow("einer, Nein") << QList<int>{1} << u"Wollen Sie den Eintrag \"b\" löschen?"_s << Antwort::Nein
                                 << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::addRow("drei, Ja") << QList<int>{0, 2, 3} << u"Es sind mehrere Einträge markiert."_s << Antwort::Ja
                              << QStringList{u"b"_s};
    QTest::addRow("drei, Nein") << QList<int>{0, 2, 3} << u"Sollen alle markierten Einträge gelöscht werden?"_s
                                << Antwort::Nein << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    // Deleting all four entries leaves the file without any entries.
    QTest::addRow("alle, Ja") << QList<int>{0, 1, 2, 3} << u"mehrere"_s << Antwort::Ja << QStringList{};
}

void TestEintragsbefehle::loeschen()
{
    QFETCH(QList<int>, markiert);
    QFETCH(QString, frage);
    QFETCH(Antwort, antwort);
    QFETCH(QStringList, danach);
    anmeldenMit({eintrag("a"), eintrag("b"), eintrag("c"), eintrag("d")});
    std::vector<int> zeilen;
    for (int i : markiert)
        zeilen.push_back(zeileMit(QString(QChar(u'a' + i))));
    // The last marked row becomes the current one; with nothing marked the current row is -1.
    markieren(zeilen, zeilen.empty() ? -1 : zeilen.back());
    // Without a marking the model shows a plain message, answered Ok, instead of the Yes/No
    // question.
    m_dialoge.erwarten(frage.isEmpty() ? u"Es wurde kein Eintrag markiert."_s : frage, antwort);
    m_modell->befehlGeklickt(Befehl::Loeschen);

    // The last message shown is either the delete question or the "nothing marked" note.
    const plattform::Meldung& gezeigt = m_dialoge.gezeigt.back();
    if (!frage.isEmpty()) {
        QCOMPARE(gezeigt.titel, u"Löschen"_s);
        QCOMPARE(gezeigt.knoepfe, plattform::Knoepfe::JaNein);
        QCOMPARE(gezeigt.standard, Antwort::Nein); // Enter answers No
    }
    QCOMPARE(bezeichnungenAufDerPlatte(), danach);
    QCOMPARE(m_liste->anzahl(), danach.size());
    QCOMPARE(m_modell->zustand().statusPanel5, QString::number(danach.size()) + u" Einträge"_s);
    // After a confirmed delete nothing is marked any more, so Loeschen is no longer available.
    if (antwort == Antwort::Ja)
        QVERIFY(!m_modell->befehlVerfuegbar(Befehl::Loeschen));
}

void TestEintragsbefehle::suchen_data()
{
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<int>("spalte");
    QTest::addColumn<QString>("gefunden"); // label of the found row; empty: none

    // The search ignores case: "PW-C" over all columns finds c through its password "pw-c".
    QTest::addRow("alle Spalten, Benutzer") << u"PW-C"_s << 0 << u"c"_s;
    QTest::addRow("Bezeichnung") << u"b"_s << 1 << u"b"_s;
    // Option 1 looks at the label only, so the category "Geld" of a is not found there.
    QTest::addRow("Bezeichnung findet keine Kategorie") << u"Geld"_s << 1 << QString();
    QTest::addRow("Kategorie") << u"geld"_s << 2 << u"a"_s;
    // The term matches several rows in option 4; the row nearest the top, a, is the one marked.
    QTest::addRow("zwei Treffer: der obere") << u"pw-"_s << 4 << u"a"_s;
    QTest::addRow("nirgends") << u"zzz"_s << 0 << QString();
}

void TestEintragsbefehle::suchen()
{
    QFETCH(QString, begriff);
    QFETCH(int, spalte);
    QFETCH(QString, gefunden);
    EintragDaten a = eintrag("a");
    // Only a has a category, which is what the category rows search for.
    a.kategorie = "Geld";
    anmeldenMit({a, eintrag("b"), eintrag("c")});
    m_dialoge.skript<SuchModell>([&](SuchModell& s) {
        s.textSetzen(begriff);
        s.optionGewaehlt(spalte);
        s.cmdOkay();
    });
    if (gefunden.isEmpty())
        m_dialoge.erwarten(u"Konnte den gesuchten Begriff nicht finden."_s);
    m_modell->befehlGeklickt(Befehl::Suchen);
    if (gefunden.isEmpty()) {
        QCOMPARE(m_dialoge.gezeigt.back().titel, u"Suchen"_s);
        QCOMPARE(m_liste->markierteAnzahl(), 0);
        return;
    }
    QCOMPARE(m_liste->markierteAnzahl(), 1);
    QCOMPARE(m_liste->zelle(m_liste->aktuelleZeile(), 0), gefunden);
    QVERIFY(m_modell->befehlVerfuegbar(Befehl::Aendern) && m_modell->befehlVerfuegbar(Befehl::Webseite) &&
            m_modell->befehlVerfuegbar(Befehl::Betrachten));

    // The next search keeps the term and starts again with all columns.
    QString begriffDanach;
    int spalteDanach = -1;
    m_dialoge.skript<SuchModell>([&](SuchModell& s) {
        begriffDanach = s.Text1;
        spalteDanach = s.spalte;
        s.cmdAbbruch();
    });
    m_modell->befehlGeklickt(Befehl::Suchen);
    QCOMPARE(begriffDanach, begriff);
    QCOMPARE(spalteDanach, 0);
}

void TestEintragsbefehle::suchenAbbrechenLaesstDieMarkierung()
{
    anmeldenMit({eintrag("a"), eintrag("b")});
    markieren({1}, 1);
    // Closing the search window counts as a cancel: the marking and the current row stay on row 1,
    // although "a" would match row 0.
    m_dialoge.skript<SuchModell>([](SuchModell& s) {
        s.textSetzen(u"a"_s);
        s.fensterGeschlossen();
    });
    m_modell->befehlGeklickt(Befehl::Suchen);
    QCOMPARE(m_liste->markierteAnzahl(), 1);
    QCOMPARE(m_liste->aktuelleZeile(), 1);
}

void TestEintragsbefehle::webseite_data()
{
    QTest::addColumn<QByteArray>("adresse");
    QTest::addColumn<QString>("geoeffnet"); // empty: nothing opened
    QTest::addColumn<QString>("meldung");   // part of the message shown; empty: none

    QTest::addRow("ohne Schema") << QByteArray("www.bank.de") << u"http://www.bank.de"_s << QString();
    QTest::addRow("https") << QByteArray("https://bank.de/login") << u"https://bank.de/login"_s << QString();
    QTest::addRow("leer") << QByteArray() << QString() << u"keine Webseite angegeben"_s;
    // A file address or a program path is not opened; instead, the message quotes the refused
    // text.
    QTest::addRow("Datei") << QByteArray("file:///etc/passwd") << QString() << u"file:///etc/passwd"_s;
    QTest::addRow("Programm") << QByteArray("/usr/bin/xterm") << QString() << u"/usr/bin/xterm"_s;
}

void TestEintragsbefehle::webseite()
{
    QFETCH(QByteArray, adresse);
    QFETCH(QString, geoeffnet);
    QFETCH(QString, meldung);
    anmeldenMit({eintrag("a", adresse)});
    markieren({0}, 0);
    if (!meldung.isEmpty())
        m_dialoge.erwarten(meldung);
    m_modell->befehlGeklickt(Befehl::Webseite);
    if (geoeffnet.isEmpty()) {
        QVERIFY(m_oeffner.adressen.empty());
    } else {
        // Exactly one opening happens, with the address in its final form.
        QCOMPARE(m_oeffner.adressen.size(), std::size_t(1));
        QCOMPARE(m_oeffner.adressen.front().toString(), geoeffnet);
    }
}

void TestEintragsbefehle::betrachterUndUnsichtbarBeimBetrachten()
{
    anmeldenMit({eintrag("a", "www.a.de", "max@x.de")});
    markieren({0}, 0);
    // Turns on hiding the main window during viewing, just as during editing.
    m_modell->menueMinimizeGeklickt();
    QString titel;
    std::array<QString, 8> info;
    bool versteckt = false;
    m_dialoge.skript<BetrachterModell>([&](BetrachterModell& b) {
        titel = b.titel;
        info = b.Info;
        versteckt = !m_fenster.sichtbar;
        // Copies viewer field 3, the password, which the clipboard recorder then holds as its only
        // text.
        b.kopieren(3);
        b.cmdEnde();
    });
    m_modell->befehlGeklickt(Befehl::Betrachten);
    // The viewer title carries the date of the last change.
    QCOMPARE(titel, u"letzte Änderung am 05.Dez.2026"_s);
    QCOMPARE(info[0], u"a"_s);
    QCOMPARE(info[3], u"pw-a"_s);
    QCOMPARE(info[5], u"www.a.de"_s);
    QCOMPARE(info[6], u"max@x.de"_s);
    QVERIFY(versteckt);
    QVERIFY(m_fenster.sichtbar);
    QCOMPARE(m_ablage.texte, QStringList{u"pw-a"_s});
}

void TestEintragsbefehle::doppelklick_data()
{
    QTest::addColumn<QString>("gespeichert"); // Setup/RoList_Doppelklick
    QTest::addColumn<QString>("folge");       // what happens

    // The stored setting picks the double-click action: 0 views, 1 edits, 2 opens the website and
    // 3 deletes. An unknown value does nothing, and a missing one views.
    QTest::addRow("0 betrachten") << u"0"_s << u"Betrachter"_s;
    QTest::addRow("1 bearbeiten") << u"1"_s << u"Editor"_s;
    QTest::addRow("2 zur Webseite ohne Adresse") << u"2"_s << u"keine Webseite"_s;
    QTest::addRow("3 löschen") << u"3"_s << u"Wollen Sie den Eintrag"_s;
    QTest::addRow("unbekannter Wert") << u"7"_s << QString();
    QTest::addRow("kein Wert") << QString() << u"Betrachter"_s;
}

void TestEintragsbefehle::doppelklick()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, folge);
    if (!gespeichert.isEmpty())
        QVERIFY(m_einstellungen->schreiben(u"Setup", u"RoList_Doppelklick", gespeichert));
    // Runs after the setting is written, so the model takes the stored double-click choice before
    // the login.
    m_modell->formLoad(QString());
    anmeldenMit({eintrag("a")});
    markieren({0}, 0);
    if (folge == u"Betrachter"_s)
        m_dialoge.skript<BetrachterModell>([](BetrachterModell& b) { b.cmdEnde(); });
    else if (folge == u"Editor"_s)
        m_dialoge.skript<EditorModell>([](EditorModell& e) { e.cmdAbbruch(); });
    else if (!folge.isEmpty())
        m_dialoge.erwarten(folge, Antwort::Nein);
    m_modell->listeDoppelklick();
    QCOMPARE(bezeichnungenAufDerPlatte(), QStringList{u"a"_s});

    // An empty list: the double click does nothing.
    m_liste->leeren();
    m_modell->listeDoppelklick();
}

void TestEintragsbefehle::generatorAusDemMenue()
{
    m_modell->generatorGeklickt();
    m_modell->generatorGeklickt(); // the open one is brought forward, not a second one opened
    // After two clicks only one companion dialog exists.
    QCOMPARE(m_dialoge.nebenher.size(), std::size_t(1));
    const auto* generator = dynamic_cast<const dialoge::GeneratorModell*>(m_dialoge.nebenher.front().get());
    QVERIFY(generator);
    // When opened from the menu, the generator hides its Okay button.
    QVERIFY(!generator->cmd_Okay_sichtbar);
}

void TestEintragsbefehle::druckenDerMarkiertenZeilen()
{
    struct MerkenderDrucker final : plattform::Drucker
    {
        bool druckerVorhanden() override { return true; }
        plattform::DruckErgebnis drucken(const plattform::Druckdokument& d) override
        {
            for (const plattform::Druckzeile& z : d.zeilen)
                texte << z.text;
            return {true, {}};
        }
        plattform::DruckErgebnis pdfErzeugen(const plattform::Druckdokument&, QByteArray&) override { return {}; }
        QStringList texte;
    } drucker;
    // The fourth desktop slot takes the printer.
    m_modell->desktopSetzen({&m_ablage, &m_oeffner, nullptr, &drucker});
    anmeldenMit({eintrag("Alpha"), eintrag("Beta"), eintrag("Gamma")});
    // Gamma and Alpha are marked and Beta is not, so only the two marked rows may appear in the
    // print.
    markieren({zeileMit(u"Gamma"_s), zeileMit(u"Alpha"_s)}, zeileMit(u"Alpha"_s));
    QVERIFY(m_modell->befehlVerfuegbar(Befehl::Drucken));
    // Nein to the password question keeps passwords off the print; the second message ends the
    // job.
    m_dialoge.erwarten(u"Möchten Sie die Passwörter mit ausdrucken?"_s, Antwort::Nein);
    m_dialoge.erwarten(u"Druckauftrag fertig."_s);
    m_modell->befehlGeklickt(Befehl::Drucken);
    const QString gedruckt = drucker.texte.join(u'\n');
    QVERIFY2(gedruckt.contains(u"Alpha"_s) && gedruckt.contains(u"Gamma"_s), qPrintable(gedruckt));
    QVERIFY2(!gedruckt.contains(u"Beta"_s), qPrintable(gedruckt));
    QVERIFY2(!gedruckt.contains(u"pw-"_s), qPrintable(gedruckt)); // no passwords without a Yes
}

QTEST_GUILESS_MAIN(TestEintragsbefehle)
#include "tst_eintragsbefehle.moc"
