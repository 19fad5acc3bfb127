// What an import would lose (the survival report), what it then takes, and the round trips of
// rows through both export formats and back.
#include "umzug/export.h"
#include "umzug/keepassxml.h"
#include "umzug/quellen.h"
#include "umzug/ueberlebensbericht.h"

#include "passwortdatei/datensatz.h"
#include "passwortdatei/datum.h"
#include "passwortdatei/format.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;
using passwortdatei::Zeile;
using namespace umzug;

namespace {

// Builds an import entry with only label, user name and website set, the three columns the
// duplicate line of the report names; callers set further columns by index afterwards.
Eintrag eintrag(const QString& bezeichnung, const QString& nutzer = {}, const QString& adresse = {})
{
    Eintrag e;
    e[Spalte::Bezeichnung] = bezeichnung;
    e[Spalte::Benutzername] = nutzer;
    e[Spalte::Webseite] = adresse;
    return e;
}

// A fixed today, passed to uebernehmen so rows whose source has no date get a known value;
// uebernahme compares the second imported row's date with it.
const QDate Heute(2026, 12, 13);

// Reads a fixture from the test data folder; qFatal ends the whole test program when the file is
// missing, instead of failing a single row.
QByteArray datei(const QString& name)
{
    QFile f(QStringLiteral(TRESORIA_TESTDATEN "/umzug/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("Testdatei fehlt");
    return f.readAll();
}

// The cells of a row as a saved file gives them back; empty when the row cannot be stored.
std::optional<std::array<QString, FelderAnzahl>> gespeichert(const Zeile& z)
{
    // The row is encoded into a zeroed record buffer as record 1 and decoded again, so the cells
    // come back the way a saved file would return them; a spalte of 0 or more from zeileKodieren
    // is taken as a failed column and yields nullopt.
    char satz[passwortdatei::format::SatzLaenge] = {};
    if (passwortdatei::zeileKodieren(z, 1, satz).spalte >= 0)
        return std::nullopt;
    // zeileAusSatz sets fehler when the record cannot be read back; that also counts as not
    // storable.
    bool fehler = false;
    const Zeile gelesen =
        passwortdatei::zeileAusSatz(passwortdatei::Datensatz::lesen(satz), passwortdatei::DatumsFormat(), fehler);
    if (fehler)
        return std::nullopt;
    // Only the FelderAnzahl cells are copied; the row's date is not part of the result, so callers
    // compare dates on their own.
    std::array<QString, FelderAnzahl> zellen;
    for (int s = 0; s < FelderAnzahl; ++s)
        zellen[std::size_t(s)] = gelesen.zellen[std::size_t(s)];
    return zellen;
}

} // namespace

// Each test slot pairs with a _data slot whose rows QFETCH reads by column name.
class TestUmzugBericht : public QObject
{
    Q_OBJECT

private slots:
    void bericht_data();
    void bericht();
    void uebernahme_data();
    void uebernahme();
    void rundreise_data();
    void rundreise();
    void steuerzeichenImExport_data();
    void steuerzeichenImExport();
    void jederWertUeberlebt_data();
    void jederWertUeberlebt();
};

// Each row gives the import entries and every report line expected, in the order berichtTexte
// returns them; an empty list means the report must stay empty.
void TestUmzugBericht::bericht_data()
{
    QTest::addColumn<std::vector<Eintrag>>("eintraege");
    QTest::addColumn<QStringList>("texte");

    // A 50-character label with a short address passes, so 50 characters fit the label column.
    QTest::newRow("alles passt") << std::vector<Eintrag>{eintrag(QString(50, u'b'), u"x"_s, u"https://a.de"_s)}
                                 << QStringList{};
    Eintrag lang = eintrag(u"Lang"_s, {}, u"https://"_s + QString(43, u'a'));
    lang[Spalte::Kategorie] = QString(16, u'k');
    lang[Spalte::Sonstiges] = QString(150, u'n');
    QTest::newRow("zu lang") << std::vector<Eintrag>{lang}
                             << QStringList{u"Eintrag 1 „Lang“: Kategorie zu lang (16 statt höchstens 15 Zeichen)"_s,
                                            u"Eintrag 1 „Lang“: Webseite zu lang (51 statt höchstens 50 Zeichen)"_s};
    // A character outside the Basic Multilingual Plane counts once.
    QTest::newRow("Zeichen zählen als eins")
        << std::vector<Eintrag>{eintrag(QString(49, u'x') + u"€"_s)} << QStringList{};
    // Each offending character is named with its code point; the key symbol outside the Basic
    // Multilingual Plane is reported as one character, U+1F511.
    Eintrag fremd = eintrag(u"Łódź"_s);
    fremd[Spalte::Passwort] = u"a🔑"_s;
    QTest::newRow("außerhalb der Codepage")
        << std::vector<Eintrag>{fremd}
        << QStringList{u"Eintrag 1 „Łódź“: Bezeichnung enthält das Zeichen „Ł“ (U+0141), das die Datei nicht "
                       u"speichern kann"_s,
                       u"Eintrag 1 „Łódź“: Passwort enthält das Zeichen „🔑“ (U+1F511), das die Datei nicht "
                       u"speichern kann"_s};
    // Entry 1 matches the existing row exactly. Entry 2 differs from it only by the trailing slash
    // and is not listed, but entry 3 repeats entry 2 and is listed, so earlier entries of the same
    // import count as existing too.
    QTest::newRow("doppelt zu vorhandenem und im Import")
        << std::vector<Eintrag>{eintrag(u"Bank"_s, u"max"_s, u"https://bank.de"_s),
                                eintrag(u"Bank"_s, u"max"_s, u"https://bank.de/"_s),
                                eintrag(u"Bank"_s, u"max"_s, u"https://bank.de/"_s)}
        << QStringList{u"Eintrag 1 „Bank“: gleicht einem vorhandenen Eintrag (Bezeichnung, Benutzername und "
                       u"Webseite)"_s,
                       u"Eintrag 3 „Bank“: gleicht einem vorhandenen Eintrag (Bezeichnung, Benutzername und "
                       u"Webseite)"_s};
    // Compared as the file keeps them: without blanks at the ends, a NUL no separator.
    QTest::newRow("doppelt bis auf Leerzeichen am Rand")
        << std::vector<Eintrag>{eintrag(u"Bank "_s, u"max"_s, u"https://bank.de"_s)}
        << QStringList{u"Eintrag 1 „Bank “: Bezeichnung beginnt oder endet mit Leerzeichen, die die Datei nicht "
                       u"speichert"_s,
                       u"Eintrag 1 „Bank “: gleicht einem vorhandenen Eintrag (Bezeichnung, Benutzername und "
                       u"Webseite)"_s};
    // The label of entry 1 is quoted with the NUL written as \x00. If NUL split cells, both
    // entries would read as a, b, c; neither is called a duplicate.
    const QString nul(1, QChar(0));
    QTest::newRow("NUL in Bezeichnung und Benutzername")
        << std::vector<Eintrag>{eintrag(u"a"_s + nul + u"b"_s, u"c"_s), eintrag(u"a"_s, u"b"_s + nul + u"c"_s)}
        << QStringList{
               u"Eintrag 1 „a\\x00b“: Bezeichnung enthält das Steuerzeichen U+0000, das die Datei nicht speichern kann"_s,
               u"Eintrag 2 „a“: Benutzername enthält das Steuerzeichen U+0000, das die Datei nicht speichern "
               u"kann"_s};
}

// Checks the import against two rows already in the file: a real one and a tampered one.
void TestUmzugBericht::bericht()
{
    QFETCH(std::vector<Eintrag>, eintraege);
    QFETCH(QStringList, texte);
    // Cells in column order label, category, user, password, customer number, website; in the
    // three compared columns it equals the Bank entries of the duplicate rows.
    Zeile vorhanden{u"Bank"_s, u"Geld"_s, u"max"_s, u"pw"_s, {}, u"https://bank.de"_s};
    // A tampered row's cells are no entry to compare with.
    Zeile manipuliert = passwortdatei::manipulierteZeile(QByteArray(956, 'x'));
    // The tampered row carries the label of the "zu lang" entry; that row still expects no
    // duplicate line.
    manipuliert[Spalte::Bezeichnung] = u"Lang"_s;
    const Bericht b = berichtErstellen(eintraege, {vorhanden, manipuliert});
    QCOMPARE(berichtTexte(b, eintraege), texte);
    // betroffen holds one flag per entry; betroffeneAnzahl must equal the number of set flags, and
    // leer() must hold exactly when no line is expected.
    int betroffen = 0;
    for (const bool x : b.betroffen)
        betroffen += x;
    QCOMPARE(b.betroffeneAnzahl, betroffen);
    QCOMPARE(b.leer(), texte.isEmpty());
}

// Rows give the Umgang, the imported rows as label|category|password|url, and the closing message.
void TestUmzugBericht::uebernahme_data()
{
    QTest::addColumn<int>("umgang");
    QTest::addColumn<QStringList>("zeilen"); // label|category|password|url
    QTest::addColumn<QString>("abschluss");

    // With Uebernehmen the 16 k are cut to 15, the address to 50 characters (8 + 42) and the key
    // symbol becomes '?'. The duplicate Bank entry is still imported and counted neither as
    // skipped nor as changed, so only Lang counts as changed.
    QTest::newRow("übernehmen: kürzen und ersetzen")
        << int(Umgang::Uebernehmen)
        << QStringList{u"ok|||https://ok.de"_s, u"Lang|kkkkkkkkkkkkkkk|a?|https://"_s + QString(42, u'a'),
                       u"Bank|||https://bank.de"_s}
        << u"3 Einträge importiert, 0 übersprungen, 1 gekürzt oder angepasst. 2 Datensätze waren keine Logins und "
           u"wurden nicht übernommen."_s;
    // With Ueberspringen both listed entries are dropped, Lang for its problems and Bank as a
    // duplicate, giving 2 skipped.
    QTest::newRow("überspringen") << int(Umgang::Ueberspringen) << QStringList{u"ok|||https://ok.de"_s}
                                  << u"1 Eintrag importiert, 2 übersprungen, 0 gekürzt oder angepasst. 2 Datensätze "
                                     u"waren keine Logins und wurden nicht übernommen."_s;
}

void TestUmzugBericht::uebernahme()
{
    QFETCH(int, umgang);
    QFETCH(QStringList, zeilen);
    QFETCH(QString, abschluss);
    // Lang collects three findings (category, address, password character) in one entry, yet it
    // counts once in the closing message.
    Eintrag lang = eintrag(u"Lang"_s, {}, u"https://"_s + QString(43, u'a'));
    lang[Spalte::Kategorie] = QString(16, u'k');
    lang[Spalte::Passwort] = u"a🔑"_s;
    Eintrag ok = eintrag(u"ok"_s, {}, u"https://ok.de"_s);
    // A leap day, so the check below shows the source's own date is kept rather than today's.
    ok.geaendert = QDate(2020, 2, 29);
    const std::vector<Eintrag> eintraege{ok, lang, eintrag(u"Bank"_s, u"max"_s, u"https://bank.de"_s)};
    // This existing row makes the third entry a duplicate.
    const Bericht b = berichtErstellen(eintraege, {Zeile{u"Bank"_s, {}, u"max"_s, {}, {}, u"https://bank.de"_s}});
    // The German format decides how the date cell is written, which the comparison below checks.
    const passwortdatei::DatumsFormat format(QLocale(QLocale::German, QLocale::Germany));
    const Uebernahme u = uebernehmen(eintraege, b, Umgang(umgang), Heute, format);
    QStringList gelesen;
    for (const Zeile& z : u.zeilen)
        gelesen << QStringList{z[Spalte::Bezeichnung], z[Spalte::Kategorie], z[Spalte::Passwort], z[Spalte::Webseite]}
                       .join(u'|');
    QCOMPARE(gelesen, zeilen);
    // The second argument to abschlussText is the count of non-login records, which the message
    // repeats as "2 Datensätze".
    QCOMPARE(abschlussText(u, 2), abschluss);
    // The source's date where it has one, otherwise today.
    QCOMPARE(u.zeilen.front().datum, passwortdatei::datumsWert(QDate(2020, 2, 29)));
    QCOMPARE(u.zeilen.front()[Spalte::Datum], u"29.02.2020"_s);
    // The Ueberspringen row yields a single row, so the second row's date is checked only when
    // there is one.
    if (u.zeilen.size() > 1)
        QCOMPARE(u.zeilen[1].datum, passwortdatei::datumsWert(Heute));
}

void TestUmzugBericht::rundreise_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("CSV") << int(ExportFormat::Csv);
    QTest::newRow("XML") << int(ExportFormat::Xml);
}

void TestUmzugBericht::rundreise()
{
    QFETCH(int, format);
    // Builds a Zeile from its cells in column order and stores the day through datumsWert, the
    // same form uebernehmen fills in.
    const auto zeile = [](std::initializer_list<QString> zellen, QDate tag) {
        Zeile z(zellen);
        z.datum = passwortdatei::datumsWert(tag);
        return z;
    };
    // label, category, user, password, customer number, url, e-mail, notes
    const std::vector<Zeile> zeilen{
        zeile({u"Bank"_s, u"Geld"_s, u"max"_s, u"g\"e,h<e>i&m"_s, u"K-4711"_s, u"https://bank.de"_s, u"max@bank.de"_s,
               u"Zeile eins\r\nZeile zwei"_s},
              QDate(2024, 2, 29)),
        zeile({u"Post"_s, u"Geld"_s, u"moritz@post.de"_s, u"pw"_s, {}, {}, {}, {}}, QDate(2001, 1, 1)),
        zeile({u"Grüße"_s, {}, u"ä@ö.de"_s, u"€‚ƒ„"_s, {}, {}, u"ä@ö.de"_s, u"E-Mail ohne Doppelpunkt"_s},
              QDate(2026, 12, 5)),
        zeile({u"Kurz"_s, u"Privat"_s, {}, {}, {}, {}, u"andere@post.de"_s, {}}, QDate(1999, 12, 31)),
        zeile({u"Forum"_s, u"Privat & Web"_s, u"a,b"_s, {}, {}, {}, {}, u"x"_s}, QDate(2010, 6, 1)),
        // Notes that end like the lines an export adds for the e-mail address and customer number.
        zeile({u"Zeilen"_s, {}, u"max"_s, {}, {}, {}, {}, u"Hallo\nE-Mail: x@y.de"_s}, QDate(2010, 6, 1)),
        zeile({u"Nummer"_s, {}, u"k@y.de"_s, {}, {}, {}, u"k@y.de"_s, u"Kundennummer: 5"_s}, QDate(2010, 6, 1)),
    };
    // A tampered row is inserted as the second row; both writers must leave it out, since the row
    // count read back equals that of zeilen.
    std::vector<Zeile> mitFremdem = zeilen;
    mitFremdem.insert(mitFremdem.begin() + 1, passwortdatei::manipulierteZeile(QByteArray(956, 'x')));
    // The name "Test" is passed to the XML writer only.
    const QByteArray bytes = ExportFormat(format) == ExportFormat::Csv ? csvSchreiben(mitFremdem)
                                                                       : keepassXmlSchreiben(mitFremdem, u"Test"_s);
    // einlesen gets no source here, so it must recognise its own export.
    const Einlesung ein = einlesen(bytes);
    QVERIFY2(ein.ok(), qPrintable(ein.fehler));
    // With no existing rows, an empty report means nothing the export wrote would be lost or
    // changed on the way back.
    const Bericht b = berichtErstellen(ein.eintraege, {});
    QVERIFY(b.leer());
    const passwortdatei::DatumsFormat datumsFormat;
    const Uebernahme u = uebernehmen(ein.eintraege, b, Umgang::Uebernehmen, Heute, datumsFormat);
    QCOMPARE(u.zeilen.size(), zeilen.size());
    // The XML puts the entries group by group; both keep the order within a category.
    std::vector<Zeile> erwartet = zeilen;
    // By category, rows 2, 5 and 6 have none, 0 and 1 are Geld, 3 is Privat and 4 is Privat & Web;
    // the XML returns them in that group order, each group keeping its original order.
    if (ExportFormat(format) == ExportFormat::Xml)
        erwartet = {zeilen[2], zeilen[5], zeilen[6], zeilen[0], zeilen[1], zeilen[3], zeilen[4]};
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        // Every cell and the date must come back unchanged, including the notes built to look like
        // the lines an export adds.
        for (int s = 0; s < FelderAnzahl; ++s)
            QCOMPARE(u.zeilen[i].zellen[std::size_t(s)], erwartet[i].zellen[std::size_t(s)]);
        QCOMPARE(u.zeilen[i].datum, erwartet[i].datum);
    }
}

// ohne is the number of rows expected to lose a control character in the export.
void TestUmzugBericht::steuerzeichenImExport_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("ohne");
    QTest::newRow("CSV behält sie") << int(ExportFormat::Csv) << 0;
    QTest::newRow("XML nennt sie") << int(ExportFormat::Xml) << 2;
}

void TestUmzugBericht::steuerzeichenImExport()
{
    // XML 1.0 cannot hold ESC or NUL even as a reference: the rows that lose them are counted and
    // named to the user, never left out silently.
    QFETCH(int, format);
    QFETCH(int, ohne);
    // Esc has ESC in the password, Tab has tab, CR and LF there, Nul has a NUL in the eighth cell,
    // the notes; only Esc and Nul lose something in XML, giving 2.
    const std::vector<Zeile> zeilen{Zeile({u"Esc"_s, {}, {}, u"p\x1bw"_s}), Zeile({u"Tab"_s, {}, {}, u"\tp\r\n"_s}),
                                    Zeile({u"Nul"_s, {}, {}, {}, {}, {}, {}, u"a"_s + QChar(0) + u"b"_s})};
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const ExportErgebnis e = exportieren(ordner.filePath(u"export"_s), ExportFormat(format), zeilen, u"Test"_s, false);
    QVERIFY(e.ergebnis.ok());
    // All three rows are written in both formats, even when characters are dropped.
    QCOMPARE(e.geschrieben, 3);
    QCOMPARE(e.ohneSteuerzeichen, ohne);
    // The hint text exists exactly when some row lost characters.
    QCOMPARE(steuerzeichenHinweis(e).isEmpty(), ohne == 0);
}

// The heikel fixtures list what each would lose; the other fixtures must come through with an
// empty report.
void TestUmzugBericht::jederWertUeberlebt_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QStringList>("texte");

    const QString leer = u"beginnt oder endet mit Leerzeichen, die die Datei nicht speichert"_s;
    // %1 takes the code point as four hex digits, as in U+0000 or U+001B.
    const QString steuer = u"enthält das Steuerzeichen U+%1, das die Datei nicht speichern kann"_s;
    QTest::newRow("KeePassXC") << u"keepassxc_heikel.csv"_s
                               << QStringList{u"Eintrag 1 „Leer “: Bezeichnung "_s + leer,
                                              u"Eintrag 1 „Leer “: Passwort "_s + leer,
                                              u"Eintrag 3 „Steuer“: Benutzername "_s + steuer.arg(u"0000"_s),
                                              u"Eintrag 3 „Steuer“: Passwort "_s + steuer.arg(u"001B"_s)};
    QTest::newRow("Bitwarden") << u"bitwarden_heikel.csv"_s << QStringList{u"Eintrag 1 „Mehrere“: Passwort "_s + leer};
    QTest::newRow("Firefox") << u"firefox_heikel.csv"_s
                             << QStringList{u"Eintrag 2 „www.example.com“: Passwort "_s + leer};
    QTest::newRow("Chrome") << u"chrome_heikel.csv"_s
                            << QStringList{u"Eintrag 2 „Esc“: Passwort "_s + steuer.arg(u"001B"_s)};
    // Entry 6 reports 155 characters: "Frage: Antwort " is 15, plus 140 x, as the reader test
    // expects for the same file.
    QTest::newRow("KeePass XML")
        << u"keepass_heikel.xml"_s
        << QStringList{u"Eintrag 1 „Leer“: Passwort "_s + leer,
                       u"Eintrag 4 „Vertrag“: der Anhang „vertrag.pdf“ kann nicht übernommen werden"_s,
                       u"Eintrag 5 „Geschützt“: sonstiges "_s + steuer.arg(u"001B"_s),
                       u"Eintrag 5 „Geschützt“: das Feld „UserName“ ist verschlüsselt gespeichert und kann nicht "
                       u"gelesen werden"_s,
                       u"Eintrag 6 „Lang“: sonstiges zu lang (155 statt höchstens 150 Zeichen)"_s};
    // Each clean export becomes its own row, named after the file.
    for (const QString& name : {u"keepassxc.csv"_s, u"keepassxc_alt.csv"_s, u"bitwarden.csv"_s, u"firefox.csv"_s,
                                u"chrome.csv"_s, u"keepass.xml"_s})
        QTest::newRow(qPrintable(name)) << name << QStringList{};
}

// Every entry either arrives in the file exactly as read, or is listed; the closing message
// counts exactly the listed entries as changed.
void TestUmzugBericht::jederWertUeberlebt()
{
    QFETCH(QString, datei);
    QFETCH(QStringList, texte);
    // ::datei names the file reader, because the fetched QString datei hides it inside this
    // function.
    const Einlesung ein = einlesen(::datei(datei));
    QVERIFY2(ein.ok(), qPrintable(ein.fehler));
    const Bericht b = berichtErstellen(ein.eintraege, {});
    QCOMPARE(berichtTexte(b, ein.eintraege), texte);
    QSet<int> gelistet; // for what the file would not keep (the fixtures hold no duplicates)
    // f.eintrag counts from 0: it is matched against the loop index i below, while the texts count
    // from 1.
    for (const Befund& f : b.befunde) {
        QVERIFY(f.art != Befund::Art::Doppelt);
        gelistet.insert(f.eintrag);
    }
    // An entry counts once in betroffeneAnzahl however many findings it has.
    QCOMPARE(b.betroffeneAnzahl, int(gelistet.size()));

    const passwortdatei::DatumsFormat format;
    // Taking every entry must give one row per entry in reading order and mark exactly the listed
    // ones as changed.
    const Uebernahme u = uebernehmen(ein.eintraege, b, Umgang::Uebernehmen, Heute, format);
    QCOMPARE(u.zeilen.size(), ein.eintraege.size());
    QCOMPARE(u.geaendert, int(gelistet.size()));
    for (std::size_t i = 0; i < ein.eintraege.size(); ++i) {
        const Eintrag& e = ein.eintraege[i];
        // A row that cannot be stored fails at once; otherwise its cells are compared with the
        // fields the reader returned.
        const auto zellen = gespeichert(u.zeilen[i]);
        QVERIFY2(zellen, "Die übernommene Zeile muss sich speichern lassen.");
        // An entry is exact when its stored cells equal the read fields and the reader recorded no
        // losses of its own in verluste.
        const bool genau = *zellen == e.felder && e.verluste.empty();
        // Exactly one of the two holds: the entry arrives exactly, or it is listed.
        QVERIFY2(genau != gelistet.contains(int(i)), qPrintable(u"Eintrag %1"_s.arg(i + 1)));
    }
    // Skipping must drop exactly the listed entries and change none.
    const Uebernahme ohne = uebernehmen(ein.eintraege, b, Umgang::Ueberspringen, Heute, format);
    QCOMPARE(ohne.uebersprungen, int(gelistet.size()));
    QCOMPARE(ohne.geaendert, 0);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestUmzugBericht)
#include "tst_umzugbericht.moc"
