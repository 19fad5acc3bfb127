// Reading what other password managers and browsers export: the CSV reader, each source's
// mapping onto the columns of a password file, and the KeePass 2 XML reader.
#include "umzug/csvleser.h"
#include "umzug/keepassxml.h"
#include "umzug/quelldatei.h"
#include "umzug/quellen.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;
using namespace umzug;

namespace {

// The same fixture reader as in the report test: the whole run ends when a file is missing.
QByteArray datei(const QString& name)
{
    QFile f(QStringLiteral(TRESORIA_TESTDATEN "/umzug/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("Testdatei fehlt");
    return f.readAll();
}

// label|category|user|password|customer|url|email|notes|yyyy-MM-dd or -
QString kurz(const Eintrag& e)
{
    // Joins all fields of the entry in column order, then the change date in ISO form, or "-" when
    // the reader found none.
    QStringList t;
    for (const QString& f : e.felder)
        t << f;
    t << (e.geaendert ? e.geaendert->toString(Qt::ISODate) : u"-"_s);
    return t.join(u'|');
}

} // namespace

// Data-driven like the report test: each slot reads its _data rows through QFETCH.
class TestUmzugLeser : public QObject
{
    Q_OBJECT

private slots:
    void csv_data();
    void csv();
    void csvFehler_data();
    void csvFehler();
    void quellen_data();
    void quellen();
    void erkennungUndVorgabe_data();
    void erkennungUndVorgabe();
    void xmlFehler_data();
    void xmlFehler();
    void emailErkennung_data();
    void emailErkennung();
};

void TestUmzugLeser::csv_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QStringList>("erwartet"); // records after the header, fields joined by "|"

    // A last record without a line end reads the same as one with it.
    QTest::newRow("einfach") << QByteArray("a,b\n1,2\n") << QStringList{u"1|2"_s};
    QTest::newRow("ohne Zeilenende am Schluss") << QByteArray("a,b\n1,2") << QStringList{u"1|2"_s};
    QTest::newRow("CRLF") << QByteArray("a,b\r\n1,2\r\n3,4\r\n") << QStringList{u"1|2"_s, u"3|4"_s};
    // The marker bytes before the header leave the records after it unchanged.
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF"
                                       "a,b\n1,2\n")
                         << QStringList{u"1|2"_s};
    // Inside quotes a comma is data and a doubled quote stands for one quote.
    QTest::newRow("Komma und Anführungszeichen in Anführung")
        << QByteArray("a,b\n\"x,y\",\"sag \"\"hallo\"\"\"\n") << QStringList{u"x,y|sag \"hallo\""_s};
    // A quoted field may span lines; its CRLF stays in the value.
    QTest::newRow("Zeilenumbruch im Feld")
        << QByteArray("a,b\n\"eins\r\nzwei\",3\n4,5\n") << QStringList{u"eins\r\nzwei|3"_s, u"4|5"_s};
    // ",," gives three empty fields, and a quoted empty field reads the same as an unquoted one.
    QTest::newRow("leere Felder") << QByteArray("a,b,c\n,,\n\"\",x,\n") << QStringList{u"||"_s, u"|x|"_s};
    // Blank lines, LF or CRLF, anywhere after the header yield no records.
    QTest::newRow("Leerzeilen") << QByteArray("a,b\n\n1,2\r\n\r\n\n") << QStringList{u"1|2"_s};
    // Multi-byte characters are decoded, including one outside the Basic Multilingual Plane.
    QTest::newRow("UTF-8") << QByteArray("a\n\xC3\xA4\xE2\x82\xAC\xF0\x9F\x94\x91\n") << QStringList{u"ä€🔑"_s};
    // Whatever a field holds arrives as it is; what the file cannot take is listed later.
    QTest::newRow("NUL und ESC") << QByteArray("a,b\nx\0y,\"\x1b\0\"\n", 13)
                                 << QStringList{u"x"_s + QChar(0) + u"y|\x1b"_s + QChar(0)};
    // Blanks round an unquoted field and tab, CR and LF inside quotes are all kept.
    QTest::newRow("Leerraum bleibt") << QByteArray("a,b\n  x ,\"\ty\r\n\"\n") << QStringList{u"  x |\ty\r\n"_s};
    // A quote that does not open a field is taken as an ordinary character.
    QTest::newRow("Anführungszeichen mitten im Feld") << QByteArray("a\nx\"y\"\n") << QStringList{u"x\"y\""_s};
    // A field exactly HoechsteFeldLaenge long is accepted; one more is an error in csvFehler.
    QTest::newRow("Feld in Höchstlänge") << QByteArray("a\n" + QByteArray(HoechsteFeldLaenge, 'x'))
                                         << QStringList{QString(HoechsteFeldLaenge, u'x')};
}

void TestUmzugLeser::csv()
{
    QFETCH(QByteArray, daten);
    QFETCH(QStringList, erwartet);
    const CsvDaten d = csvLesen(daten);
    QVERIFY2(d.ok(), qPrintable(d.fehler));
    QStringList gelesen;
    for (const QStringList& s : d.saetze)
        gelesen << s.join(u'|');
    QCOMPARE(gelesen, erwartet);
}

void TestUmzugLeser::csvFehler_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QString>("fehler");

    QTest::newRow("offenes Anführungszeichen") << QByteArray("a,b\n1,2\n3,\"vier\nfünf\n")
                                               << u"Zeile 3: Das Anführungszeichen am Anfang eines Feldes wird nicht "
                                                  u"geschlossen."_s;
    QTest::newRow("zu wenige Felder") << QByteArray("a,b,c\n1,2,3\n\"x\ny\",2\n")
                                      << u"Zeile 3: 2 Felder statt 3 wie in der Kopfzeile."_s;
    // With CRLF line ends, one field too many is refused like one too few.
    QTest::newRow("zu viele Felder") << QByteArray("a,b\r\n1,2,3\r\n")
                                     << u"Zeile 2: 3 Felder statt 2 wie in der Kopfzeile."_s;
    // A file holding nothing but the marker bytes counts as empty.
    QTest::newRow("leer") << QByteArray("\xEF\xBB\xBF") << u"Die Datei ist leer."_s;
    QTest::newRow("kein UTF-8") << QByteArray("a\n\xE4\n") << u"Zeile 2: Die Datei ist nicht in UTF-8 geschrieben."_s;
    // A multi-byte sequence cut off at the end of the file is refused with the line it starts on.
    QTest::newRow("halbes Zeichen am Ende")
        << QByteArray("a\n\xE2\x82") << u"Zeile 2: Die Datei ist nicht in UTF-8 geschrieben."_s;
    // The row named for an encoded surrogate gets the same message as any other invalid sequence.
    QTest::newRow("Ersatzzeichen als UTF-8 kodiert")
        << QByteArray("a\n\xED\xA0\x80\n") << u"Zeile 2: Die Datei ist nicht in UTF-8 geschrieben."_s;
    QTest::newRow("Feld über der Höchstlänge")
        << QByteArray("a,b\n1,2\n3,\"" + QByteArray(HoechsteFeldLaenge + 1, 'x') + "\"\n") << feldZuLangText(3);
}

void TestUmzugLeser::csvFehler()
{
    QFETCH(QByteArray, daten);
    QFETCH(QString, fehler);
    const CsvDaten d = csvLesen(daten);
    QCOMPARE(d.fehler, fehler);
    // Forcing KeePassXC passes the CSV reader's message on unchanged, so the user sees the same
    // text either way.
    QVERIFY(einlesen(daten, Quelle::KeePassXC).fehler == fehler);
}

// Each row gives a fixture, the source einlesen must recognise, the entries in kurz form and the
// andereArt count the reader reports.
void TestUmzugLeser::quellen_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<int>("quelle");
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<int>("andereArt");

    QTest::newRow("KeePassXC") << u"keepassxc.csv"_s << int(Quelle::KeePassXC)
                               << QStringList{u"Sparkasse|Bank|max@beispiel.de|geh\"eim,1||https://sparkasse.de|"
                                              u"max@beispiel.de|Zeile 1\r\nZeile 2|2025-03-04"_s,
                                              u"Ohne Gruppe||max|pw2||||TOTP: otpauth://totp/x?secret=ABC|2026-12-31"_s}
                               << 0;
    // With six columns the customer number and e-mail column are still filled, although the user
    // name is no address.
    QTest::newRow("KeePassXC, sechs Spalten mit Zusatzzeilen")
        << u"keepassxc_alt.csv"_s << int(Quelle::KeePassXC)
        << QStringList{u"Post|Mail|moritz|pw|4711|https://post.de|m@post.de||-"_s} << 0;
    // Bitwarden is the only fixture here with an andereArt of 1.
    QTest::newRow("Bitwarden")
        << u"bitwarden.csv"_s << int(Quelle::Bitwarden)
        << QStringList{u"Forum|Privat|erika|p,w||https://forum.example.org/login||eine Notiz|-"_s,
                       u"shop.example.com||käufer@shop.de|pw3||https://shop.example.com/|"
                       u"käufer@shop.de|TOTP: JBSWY3DP|-"_s}
        << 1;
    // The label is the host name while the website keeps port and path; both Firefox entries carry
    // a date, unlike the Chrome ones.
    QTest::newRow("Firefox")
        << u"firefox.csv"_s << int(Quelle::Firefox)
        << QStringList{u"www.example.com||anna|pw1||https://www.example.com:8443/login|||2024-12-05"_s,
                       u"mail.example.net||anna@example.net|pw2||https://mail.example.net|"
                       u"anna@example.net||2020-09-13"_s}
        << 0;
    QTest::newRow("Chrome") << u"chrome.csv"_s << int(Quelle::Chrome)
                            << QStringList{u"Bank||kunde1|pw1||https://bank.example.de/||Notiz eins|-"_s,
                                           u"android.example.com||nutzer|pw2||https://android.example.com/app|||-"_s}
                            << 0;
    // Blanks, tabs and line breaks stay; values without a column travel as lines of the notes.
    QTest::newRow("KeePassXC, heikle Werte")
        << u"keepassxc_heikel.csv"_s << int(Quelle::KeePassXC)
        << QStringList{u"Leer |Web|max|  mit Leer  ||https://a.de||Notiz\n|-"_s,
                       u"Tab|Web|max|\tTab\r\n||https://b.de|||-"_s,
                       u"Steuer|Web|m"_s + QChar(0) + u"x|p\x1bw||https://c.de|||-"_s}
        << 0;
    // Only the first address goes to the website column; further addresses and custom fields
    // become notes lines, and a comma inside a query string stays in the address.
    QTest::newRow("Bitwarden, mehrere Adressen und Felder")
        << u"bitwarden_heikel.csv"_s << int(Quelle::Bitwarden)
        << QStringList{u"Mehrere||erika|  mit Leer  ||https://a.example.com||Webseite: https://b.example.com\n"
                       u"Webseite: androidapp://com.example|-"_s,
                       u"Komma||erika|pw||https://a.de||Webseite: https://b.de\nFelder: PIN: 1234|-"_s,
                       u"Anfrage||erika|pw||https://x.de/?a=1,2|||-"_s}
        << 0;
    // The HTTP realm becomes a notes line; tabs and a leading blank in passwords stay.
    QTest::newRow("Firefox, Realm und Leerraum")
        << u"firefox_heikel.csv"_s << int(Quelle::Firefox)
        << QStringList{u"intranet.example.com||anna|\tpw\t||https://intranet.example.com||httpRealm: Intranet|"
                       u"2024-12-05"_s,
                       u"www.example.com||anna| pw||https://www.example.com|||2024-12-05"_s}
        << 0;
    QTest::newRow("Chrome, Zeilenumbrüche und Steuerzeichen")
        << u"chrome_heikel.csv"_s << int(Quelle::Chrome)
        << QStringList{u"Bank||kunde1|pw\n||https://bank.example.de/||Zeile 1\r\nZeile 2\n|-"_s,
                       u"Esc||kunde1|p\x1bw||https://esc.example.de/|||-"_s}
        << 0;
    // Custom strings and tags become "Key: value" lines of the notes; the attachment and the
    // protected user name leave no value, which the report test lists; Lang's notes reach 155
    // characters, 15 for "Frage: Antwort " plus 140.
    QTest::newRow("KeePass XML, eigene Felder, Anhänge, geschützte Werte")
        << u"keepass_heikel.xml"_s << int(Quelle::KeePassXml)
        << QStringList{u"Leer|Privat||  mit Leer  |||||-"_s,
                       u"Tab|Privat||\tTab\r\n|||||-"_s,
                       u"Bank|Privat||||||Notiz\nPIN: 1234\nSicherheitsfrage: Name des Hundes?\nTags: privat;bank|-"_s,
                       u"Vertrag|Privat|||||||-"_s,
                       u"Geschützt|Privat||geschützt||||a\x1b"
                       u"b|-"_s,
                       u"Lang|Privat||||||Frage: Antwort "_s + QString(140, u'x') + u"|-"_s}
        << 0;
    // A value that two strings of an entry claim (a named field and a line of the notes, a key
    // given twice) is never dropped: the notes keep the lines, a second value travels as a line.
    QTest::newRow("KeePass XML, Werte doppelt")
        << u"keepass_doppelt.xml"_s << int(Quelle::KeePassXml)
        << QStringList{u"Kunde||||222|||Text\nKundennummer: 111|-"_s,
                       u"Mail||||||neu@example.org|E-Mail: alt@example.org|-"_s,
                       u"Zweimal|||eins||||Password: zwei|-"_s, u"Einmalkennwort|||||||TOTP: AAAA\nTOTP Seed: BBBB|-"_s}
        << 0;
    // Groups become categories, but the top group's name does not: Oben has none, and in xmlFehler
    // every entry under R and G gets G.
    QTest::newRow("KeePass XML")
        << u"keepass.xml"_s << int(Quelle::KeePassXml)
        << QStringList{u"Oben||o@example.org|pw-oben|||o@example.org||2024-05-06"_s,
                       u"Portal|Kunden||||https://portal.example.com||Mehrzeilig\nzweite Zeile|-"_s,
                       u"Intranet|Arbeit|chef||||||2023-01-02"_s}
        << 0;
}

// einlesen gets no source, so the recognised quelle is checked along with the entries.
void TestUmzugLeser::quellen()
{
    QFETCH(QString, datei);
    QFETCH(int, quelle);
    QFETCH(QStringList, eintraege);
    QFETCH(int, andereArt);
    const Einlesung ein = einlesen(::datei(datei));
    QVERIFY2(ein.ok(), qPrintable(ein.fehler));
    QCOMPARE(int(ein.quelle), quelle);
    QStringList gelesen;
    for (const Eintrag& e : ein.eintraege)
        gelesen << kurz(e);
    QCOMPARE(gelesen, eintraege);
    QCOMPARE(ein.andereArt, andereArt);
}

// An empty fehler means success; quelle is what the reading reports in either case.
void TestUmzugLeser::erkennungUndVorgabe_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<int>("vorgabe");
    QTest::addColumn<QString>("fehler"); // empty: read as vorgabe or as recognised
    QTest::addColumn<int>("quelle");

    // A four-column header name, url, username, password is recognised as Chrome.
    const QByteArray chrome = "name,url,username,password\nA,https://a.de,u,p\n";
    QTest::newRow("Chrome mit vier Spalten erkannt")
        << chrome << int(Quelle::Unbekannt) << QString() << int(Quelle::Chrome);
    // A forced source overrides recognition when its columns are present.
    QTest::newRow("Chrome als Firefox erzwungen")
        << chrome << int(Quelle::Firefox) << QString() << int(Quelle::Firefox);
    // When forced, a missing column produces a list of the source's columns, and quelle stays the
    // forced one.
    QTest::newRow("Spalte fehlt für die Vorgabe")
        << chrome << int(Quelle::Bitwarden)
        << u"Die Datei ist keine Bitwarden-CSV: es fehlt die Spalte „folder“, „type“, „notes“, „login_uri“, "
           u"„login_username“, „login_password“."_s
        << int(Quelle::Bitwarden);
    // The message lists every source tried, xml included.
    QTest::newRow("unbekannte Kopfzeile")
        << QByteArray("a,b\n1,2\n") << int(Quelle::Unbekannt)
        << u"Das Format der Datei ist unbekannt: die Kopfzeile passt zu keiner Quelle (keepassxc, bitwarden, firefox, "
           u"chrome, xml)."_s
        << int(Quelle::Unbekannt);
    QTest::newRow("CSV als XML erzwungen")
        << chrome << int(Quelle::KeePassXml)
        << u"Zeile 1, Spalte 1: Die XML-Datei ist fehlerhaft (sie ist kein wohlgeformtes XML)."_s
        << int(Quelle::KeePassXml);
}

void TestUmzugLeser::erkennungUndVorgabe()
{
    QFETCH(QByteArray, daten);
    QFETCH(int, vorgabe);
    QFETCH(QString, fehler);
    QFETCH(int, quelle);
    const Einlesung ein = einlesen(daten, Quelle(vorgabe));
    QCOMPARE(ein.fehler, fehler);
    QCOMPARE(int(ein.quelle), quelle);
    // A successful read gives its single data row as one entry; any error gives none.
    QCOMPARE(ein.eintraege.size(), fehler.isEmpty() ? std::size_t(1) : std::size_t(0));
}

// anzahl is the number of entries read; every row with an error expects 0.
void TestUmzugLeser::xmlFehler_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QString>("fehler");
    QTest::addColumn<int>("anzahl");

    // A well-formed file with another root element is refused for its root element.
    QTest::newRow("anderes Wurzelelement")
        << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>")
        << u"Die Datei ist keine KeePass-XML-Datei (das Wurzelelement ist nicht „KeePassFile“)."_s << 0;
    // The reader's errors in German with line and column, never Qt's English text.
    QTest::newRow("abgebrochen") << QByteArray("<KeePassFile><Root><Group><Name>R</Name>\n<Entry>")
                                 << u"Zeile 2, Spalte 7: Die XML-Datei ist fehlerhaft (sie endet mitten im Dokument)."_s
                                 << 0;
    // The error sits at column 41, the end of the wrong end tag: 13 + 6 + 7 + 6 characters of
    // opening tags, 1 for R, 8 for the end tag.
    QTest::newRow("falsches Endtag")
        << QByteArray("<KeePassFile><Root><Group><Name>R</Group>")
        << u"Zeile 1, Spalte 41: Die XML-Datei ist fehlerhaft (sie ist kein wohlgeformtes XML)."_s << 0;
    // Column 44 is the end of the entity reference: 32 characters of opening tags plus 12 for the
    // reference.
    QTest::newRow("unbekannte Entität")
        << QByteArray("<KeePassFile><Root><Group><Name>&gibtsnicht;</Name></Group></Root></KeePassFile>")
        << u"Zeile 1, Spalte 44: Die XML-Datei ist fehlerhaft (sie ist kein wohlgeformtes XML)."_s << 0;
    // The group reader descends once per level: a deep file is refused before the stack runs out.
    const int tief = 20000;
    QTest::newRow("20 000 verschachtelte Gruppen")
        << QByteArray("<KeePassFile><Root>" + QByteArray("<Group>").repeated(tief) +
                      QByteArray("</Group>").repeated(tief) + "</Root></KeePassFile>")
        << u"Zeile 1: Die Gruppen der XML-Datei sind tiefer als 200 Ebenen verschachtelt; so tief verschachtelt keine "
           u"Passwortverwaltung."_s
        << 0;
    // Deep nesting in Meta and inside a value is read and still gives one entry: the 200-level
    // limit holds only for groups.
    QTest::newRow("20 000 verschachtelte Elemente außerhalb der Gruppen")
        << QByteArray("<KeePassFile><Meta>" + QByteArray("<x>").repeated(tief) + QByteArray("</x>").repeated(tief) +
                      "</Meta><Root><Group><Name>R</Name><Group><Name>G</Name><Entry><String><Key>Notes</Key><Value>" +
                      QByteArray("<y>").repeated(tief) + QByteArray("</y>").repeated(tief) +
                      "</Value></String></Entry></Group></Group></Root></KeePassFile>")
        << QString() << 1;
    // Out of a KDBX file (a HeaderHash in Meta), protected values are encrypted with the file's inner
    // stream: not taken, even when the bytes happen to be UTF-8.
    QTest::newRow("geschützter Wert aus einer KDBX-Datei")
        << QByteArray("<KeePassFile><Meta><HeaderHash>AAAA</HeaderHash></Meta><Root><Group><Name>R</Name><Group>"
                      "<Name>G</Name><Entry><String><Key>Password</Key><Value Protected=\"True\">cHc=</Value></String>"
                      "</Entry></Group></Group></Root></KeePassFile>")
        << QString() << 1;
    QTest::newRow("Wert über der Höchstlänge")
        << QByteArray("<KeePassFile><Root><Group><Entry><String><Key>Notes</Key>\n<Value>" +
                      QByteArray(HoechsteFeldLaenge + 1, 'x') +
                      "</Value></String></Entry></Group></Root></KeePassFile>")
        << feldZuLangText(2) << 0;
    // An empty Entry and one whose Title has no value are both still read, each with category G
    // and nothing else.
    QTest::newRow("fehlende Felder und Zeiten")
        << QByteArray("<KeePassFile><Root><Group><Name>R</Name><Group><Name>G</Name><Entry/>"
                      "<Entry><String><Key>Title</Key></String></Entry></Group></Group></Root></KeePassFile>")
        << QString() << 2;
}

void TestUmzugLeser::xmlFehler()
{
    QFETCH(QByteArray, daten);
    QFETCH(QString, fehler);
    QFETCH(int, anzahl);
    const Einlesung ein = einlesen(daten);
    QCOMPARE(ein.fehler, fehler);
    QCOMPARE(int(ein.eintraege.size()), anzahl);
    // Every entry these rows read must have only category G and no date, so the protected KDBX
    // password is not taken either.
    for (const Eintrag& e : ein.eintraege)
        QCOMPARE(kurz(e), u"|G|||||||-"_s);
}

// The rows set the rule by example: one @, something before it, a host part with a dot neither
// first nor last, no blank; umlauts are allowed.
void TestUmzugLeser::emailErkennung_data()
{
    QTest::addColumn<QString>("nutzer");
    QTest::addColumn<bool>("email");

    QTest::newRow("Adresse") << u"max.muster@mail.example.de"_s << true;
    QTest::newRow("Umlaute") << u"jürgen@bäcker.de"_s << true;
    QTest::newRow("ohne Punkt im Rechnernamen") << u"root@localhost"_s << false;
    QTest::newRow("Punkt nur vor dem @") << u"max.muster@localhost"_s << false;
    QTest::newRow("Leerzeichen") << u"max muster@mail.de"_s << false;
    QTest::newRow("zwei @") << u"a@b@c.de"_s << false;
    QTest::newRow("nichts vor dem @") << u"@mail.de"_s << false;
    QTest::newRow("Punkt direkt nach dem @") << u"a@.de"_s << false;
    QTest::newRow("Punkt am Ende") << u"a@mail.de."_s << false;
    QTest::newRow("Name") << u"max"_s << false;
}

void TestUmzugLeser::emailErkennung()
{
    QFETCH(QString, nutzer);
    QFETCH(bool, email);
    QCOMPARE(siehtWieEmailAus(nutzer), email);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestUmzugLeser)
#include "tst_umzugleser.moc"
