// tresoria-cli import and export run as processes on real files: the import refuses, skips or
// cuts what would not fit and writes nothing when refused; exports read back to the same entries,
// and an export planted with links and other users' files changes nothing but its own new file.
#include "cliaufruf.h"
#include "dateibauer.h"

#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"
#include "umzug/quelldatei.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;
using testhilfe::EintragDaten;

namespace {

using Lauf = testhilfe::CliLauf;

// Builds entry data with the label as field 0 of the map, which is taken by value. The date and
// database id default to fixed numbers; rundreise gives one entry a different id, and the export
// then leaves it out as foreign.
EintragDaten eintrag(const QByteArray& bezeichnung, const QByteArray& kategorie, QMap<int, QByteArray> felder,
                     double datum = 46361.0, std::int16_t id = 4711)
{
    EintragDaten e;
    e.datenbankId = id;
    e.datum = datum;
    e.kategorie = kategorie;
    felder.insert(0, bezeichnung);
    e.felder = felder;
    return e;
}

// Everything about the files below a folder that an export must not change: kind, owner, mode,
// inode, link target and content of each (the count of names aside: replacing one name of a
// hard-linked file leaves the file itself as it was).
QMap<QString, QString> bestand(const QString& ordner)
{
    QMap<QString, QString> b;
    // Hidden and system entries count too, and subfolders are walked, so a link or lock file
    // placed anywhere below the folder enters the snapshot.
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        struct stat st
        {};
        // lstat describes a symbolic link itself rather than its target; an entry that vanishes
        // during the walk is skipped.
        if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0)
            continue;
        // The mode is written in octal and includes the kind bits, e.g. 100600 for a regular file
        // readable and writable by its owner, followed by uid:gid and the inode.
        QString text = u"%1 %2:%3 %4"_s.arg(st.st_mode, 0, 8).arg(st.st_uid).arg(st.st_gid).arg(st.st_ino);
        // Only regular files are hashed; a link records its target, and folders, pipes and devices
        // are compared by mode, owner and inode alone.
        if (S_ISLNK(st.st_mode))
            text += u" -> "_s + QFileInfo(pfad).symLinkTarget();
        else if (S_ISREG(st.st_mode))
            text += u" "_s + QString::fromLatin1(
                                 QCryptographicHash::hash(testhilfe::lesen(pfad), QCryptographicHash::Sha256).toHex());
        b.insert(pfad, text);
    }
    return b;
}

// Sets owner and group to the same number; lchown changes a symbolic link itself rather than what
// it points to, which the link trap below needs.
bool besitzerSetzen(const QString& pfad, uid_t benutzer)
{
    return ::lchown(QFile::encodeName(pfad).constData(), benutzer, benutzer) == 0;
}

} // namespace

// A Qt Test case whose slots run tresoria-cli as processes in a temporary folder that init
// replaces before each test function, so files from one test never reach the next.
class TestCliUmzug : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void importEntscheidung_data();
    void importEntscheidung();
    void importFehler_data();
    void importFehler();
    void importGrenzen_data();
    void importGrenzen();
    void importHeikel();
    void importGrosseXml();
    void rundreise_data();
    void rundreise();
    void exportAngriffe_data();
    void exportAngriffe();

private:
    // Runs the program in the current temporary folder; by default the standard input is the line
    // Geheim, sent as the master password.
    Lauf starten(const QStringList& argumente, const QByteArray& eingabe = "Geheim\n") const;
    QString pfad(const QString& name = u"test.passwort"_s) const { return m_dir->filePath(name); }
    // QVERIFY inside this helper only returns from the helper; a failed write is recorded as a
    // failure while the caller goes on.
    void quelleSchreiben(const QByteArray& inhalt) const
    {
        QVERIFY(testhilfe::schreiben(pfad(u"quelle.csv"_s), inhalt));
    }
    // Held by pointer so that init can destroy the previous folder with its files and make a new
    // one.
    std::unique_ptr<QTemporaryDir> m_dir; // a fresh one for each test
};

Lauf TestCliUmzug::starten(const QStringList& argumente, const QByteArray& eingabe) const
{
    return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir->path(), argumente, eingabe);
}

// test.passwort then holds a single Bank entry, which the import tests compare against.
void TestCliUmzug::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(testhilfe::schreiben(
        pfad(), testhilfe::datei({}, {eintrag("Bank", "Geld", {{2, "hans"}, {3, "pw"}, {5, "https://bank.de"}})})));
}

// The source in the test has three data rows: Neu fits, Lang has a website over the limit, and
// Bank matches the entry already in the file in label, username and website.
void TestCliUmzug::importEntscheidung_data()
{
    QTest::addColumn<QStringList>("optionen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("bezeichnungen"); // of the file afterwards
    QTest::addColumn<QString>("meldung");

    // Without an option nothing is written: status 1, and the file keeps only Bank.
    QTest::newRow("ohne Entscheidung") << QStringList{} << 1 << QStringList{u"Bank"_s}
                                       << u"2 von 3 Einträgen würden nicht unverändert übernommen"_s;
    // Skipping drops Lang and the duplicate Bank and keeps Neu.
    QTest::newRow("überspringen") << QStringList{u"--ueberspringen"_s} << 0 << QStringList{u"Bank"_s, u"Neu"_s}
                                  << u"1 Eintrag importiert, 2 übersprungen, 0 gekürzt oder angepasst."_s;
    // Cutting keeps all three rows; only Lang counts as cut, and the duplicate Bank is imported as
    // a second Bank. The labels are listed in the order the file gives them after loading.
    QTest::newRow("kürzen") << QStringList{u"--kuerzen"_s} << 0
                            << QStringList{u"Bank"_s, u"Bank"_s, u"Lang"_s, u"Neu"_s}
                            << u"3 Einträge importiert, 0 übersprungen, 1 gekürzt oder angepasst."_s;
    // Both options at once are a usage error with status 2, before the file is touched.
    QTest::newRow("beides") << QStringList{u"--kuerzen"_s, u"--ueberspringen"_s} << 2 << QStringList{u"Bank"_s}
                            << u"--truncate und --skip schließen einander aus."_s;
}

void TestCliUmzug::importEntscheidung()
{
    QFETCH(QStringList, optionen);
    QFETCH(int, status);
    QFETCH(QStringList, bezeichnungen);
    QFETCH(QString, meldung);
    quelleSchreiben("name,url,username,password\n"
                    "Neu,https://neu.de,u,p\n"
                    "Lang,https://lang.de/" +
                    QByteArray(40, 'x') +
                    ",u,p\n"
                    "Bank,https://bank.de,hans,anders\n");
    const QByteArray vorher = testhilfe::lesen(pfad());
    const Lauf l = starten(QStringList{u"import"_s, pfad(), pfad(u"quelle.csv"_s), u"-u"_s, u"max"_s} + optionen);
    QCOMPARE(l.status, status);
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    // Any refusal must leave the password file byte for byte unchanged; for status 1, standard
    // output lists each problem row by its number among the data rows, counting from 1.
    if (status != 0) {
        QCOMPARE(testhilfe::lesen(pfad()), vorher);
        if (status == 1)
            QCOMPARE(l.aus, u"Eintrag 2 „Lang“: Webseite zu lang (56 statt höchstens 50 Zeichen)\n"
                            u"Eintrag 3 „Bank“: gleicht einem vorhandenen Eintrag (Bezeichnung, Benutzername und "
                            u"Webseite)\n"_s);
    }
    // Whatever the status, the file is loaded again: its labels must match the row's list and no
    // website may exceed 50 characters, which shows that cutting shortened Lang.
    const Ladung ladung = OffeneDatei(pfad()).laden();
    QVERIFY(ladung.ergebnis.ok());
    QStringList gelesen;
    for (const Zeile& z : ladung.zeilen) {
        gelesen << z[Spalte::Bezeichnung];
        QVERIFY(z[Spalte::Webseite].size() <= 50);
    }
    QCOMPARE(gelesen, bezeichnungen);
}

void TestCliUmzug::importFehler_data()
{
    // Malformed or unrecognised sources. An unknown --format value is a usage error with status 2;
    // the others fail while reading, with status 1.
    QTest::addColumn<QByteArray>("quelle");
    QTest::addColumn<QStringList>("optionen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("offenes Anführungszeichen")
        << QByteArray("name,url,username,password\nA,b,c,d\n\"E,f,g,h\n") << QStringList{} << 1
        << u"Zeile 3: Das Anführungszeichen am Anfang eines Feldes wird nicht geschlossen."_s;
    QTest::newRow("unbekannte Kopfzeile")
        << QByteArray("a,b\n1,2\n") << QStringList{} << 1 << u"Geben Sie das Format mit --format an."_s;
    QTest::newRow("unbekanntes Format") << QByteArray("a,b\n1,2\n") << QStringList{u"--format"_s, u"opera"_s} << 2
                                        << u"Unbekanntes Format „opera“"_s;
    QTest::newRow("keine XML-Datei") << QByteArray("<html/>") << QStringList{} << 1
                                     << u"Die Datei ist keine KeePass-XML-Datei"_s;
    // The XML ends right after an opening Entry on its second line.
    QTest::newRow("XML bricht ab")
        << QByteArray("<KeePassFile><Root><Group><Name>R</Name>\n<Entry>") << QStringList{} << 1
        << u"Zeile 2, Spalte 7: Die XML-Datei ist fehlerhaft (sie endet mitten im Dokument)."_s;
}

// Every failing import must leave the password file exactly as it was.
void TestCliUmzug::importFehler()
{
    QFETCH(QByteArray, quelle);
    QFETCH(QStringList, optionen);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    quelleSchreiben(quelle);
    const QByteArray vorher = testhilfe::lesen(pfad());
    const Lauf l = starten(QStringList{u"import"_s, pfad(), pfad(u"quelle.csv"_s), u"-u"_s, u"max"_s} + optionen);
    QCOMPARE(l.status, status);
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
}

// quelle is either a literal path such as /dev/zero or a keyword that the test turns into a file
// of that kind; the two size rows check separate limits for CSV and XML.
void TestCliUmzug::importGrenzen_data()
{
    QTest::addColumn<QString>("quelle"); // a path, or the kind of file the test makes
    QTest::addColumn<QString>("meldung");

    QTest::newRow("Gerät") << u"/dev/zero"_s
                           << u"/dev/zero ist keine gewöhnliche Datei, sondern ein Gerät; importiert werden nur "
                              u"Exportdateien."_s;
    QTest::newRow("benannte Pipe") << u"pipe"_s << u"ist keine gewöhnliche Datei, sondern eine benannte Pipe"_s;
    QTest::newRow("Ordner") << u"ordner"_s << u"ist keine gewöhnliche Datei, sondern ein Ordner"_s;
    QTest::newRow("2 GiB, dünn belegt") << u"gross"_s << u"ist größer als 64 MiB."_s;
    QTest::newRow("XML, 2 GiB, dünn belegt") << u"grossxml"_s << u"ist größer als 256 MiB."_s;
    QTest::newRow("20 000 verschachtelte Gruppen") << u"tief"_s << u"tiefer als 200 Ebenen verschachtelt"_s;
}

// Inputs no export looks like are refused at once: nothing is read beyond the limit (the child's
// peak memory stays small), nothing is written.
void TestCliUmzug::importGrenzen()
{
    QFETCH(QString, quelle);
    QFETCH(QString, meldung);
    // This local pfad hides the member function, so the password file is reached below as
    // this->pfad().
    QString pfad = quelle;
    if (quelle == u"pipe"_s) {
        pfad = this->pfad(u"pipe"_s);
        // With no writer attached, a blocking open for reading would wait forever, so this row
        // also shows that the program does not hang on a pipe.
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    } else if (quelle == u"ordner"_s) {
        // The temporary folder itself serves as the source that is a folder.
        pfad = m_dir->path();
    } else if (quelle == u"gross"_s || quelle == u"grossxml"_s) {
        pfad = this->pfad(quelle == u"gross"_s ? u"gross.csv"_s : u"gross.xml"_s);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The XML variant begins with the root elements, so the file reads as KeePass XML and the
        // XML size limit is the one reached.
        if (quelle == u"grossxml"_s)
            QVERIFY(f.write("<KeePassFile><Root>") > 0);
        // qint64(2) << 30 is 2 GiB; resize extends the file without writing data, which leaves it
        // sparse and cheap on disk.
        QVERIFY(f.resize(qint64(2) << 30));
    } else if (quelle == u"tief"_s) {
        pfad = this->pfad(u"tief.xml"_s);
        // 20 000 nested Group elements, a hundred times the 200 levels the message names.
        QVERIFY(testhilfe::schreiben(pfad, "<KeePassFile><Root>" + QByteArray("<Group>").repeated(20000) +
                                               QByteArray("</Group>").repeated(20000) + "</Root></KeePassFile>"));
    }
    const QByteArray vorher = testhilfe::lesen(this->pfad());
    const Lauf l = starten({u"import"_s, this->pfad(), pfad, u"-u"_s, u"max"_s});
    QCOMPARE(l.status, 1);
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(this->pfad()), vorher);
    // The largest child so far (in KiB), this one included.
    rusage verbrauch{};
    QCOMPARE(::getrusage(RUSAGE_CHILDREN, &verbrauch), 0);
    // 100 * 1024 KiB is 100 MiB, far below the 2 GiB sources, so a child that read one of them
    // whole would exceed the bound.
    QVERIFY2(verbrauch.ru_maxrss < 100 * 1024, qPrintable(QString::number(verbrauch.ru_maxrss)));
}

// Values the file keeps arrive exactly; the others are listed, and the count says how many.
void TestCliUmzug::importHeikel()
{
    // By the expected message, the file holds six entries, four of which cannot be taken over
    // unchanged.
    const QString quelle = QStringLiteral(TRESORIA_TESTDATEN "/umzug/keepass_heikel.xml");
    const QByteArray vorher = testhilfe::lesen(pfad());
    Lauf l = starten({u"import"_s, pfad(), quelle, u"-u"_s, u"max"_s});
    QCOMPARE(l.status, 1);
    // Only the number of lines listing those values on standard output is checked here.
    QCOMPARE(l.aus.count(u'\n'), 5);
    QVERIFY2(l.fehler.contains(u"4 von 6 Einträgen würden nicht unverändert übernommen"_s), qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(pfad()), vorher);

    // With --kuerzen all six are imported and four are counted as cut or adjusted.
    l = starten({u"import"_s, pfad(), quelle, u"-u"_s, u"max"_s, u"--kuerzen"_s});
    QCOMPARE(l.status, 0);
    QVERIFY2(l.fehler.contains(u"6 Einträge importiert, 0 übersprungen, 4 gekürzt oder angepasst."_s),
             qPrintable(l.fehler));
    const Ladung ladung = OffeneDatei(pfad()).laden();
    // Seven rows: the Bank that init wrote plus the six imported.
    QCOMPARE(ladung.zeilen.size(), std::size_t(7));
    // The imported row of that label (the file already holds a "Bank" of its own).
    const auto zelle = [&ladung](const QString& bezeichnung, Spalte s) {
        // When no row has the label, the marker (fehlt) is returned, so the comparison fails with
        // a readable value.
        for (auto z = ladung.zeilen.rbegin(); z != ladung.zeilen.rend(); ++z) {
            if ((*z)[Spalte::Bezeichnung] == bezeichnung)
                return (*z)[s];
        }
        return u"(fehlt)"_s;
    };
    QCOMPARE(zelle(u"Leer"_s, Spalte::Passwort), u"mit Leer"_s);
    QCOMPARE(zelle(u"Tab"_s, Spalte::Passwort), u"\tTab\r\n"_s);
    // Bank's notes carry the extra fields as Name: value lines, and its tags on a last line, below
    // the note text.
    QCOMPARE(zelle(u"Bank"_s, Spalte::Sonstiges),
             u"Notiz\nPIN: 1234\nSicherheitsfrage: Name des Hundes?\nTags: privat;bank"_s);
    // The protected value arrives in clear like any other password.
    QCOMPARE(zelle(u"Geschützt"_s, Spalte::Passwort), u"geschützt"_s);
    QCOMPARE(zelle(u"Geschützt"_s, Spalte::Sonstiges), u"a?b"_s);
}

// KeePass XML is read piece by piece, never held whole: a file above the limit of the sources
// read whole is imported (the entries' history, which takes most of it, is left out).
void TestCliUmzug::importGrosseXml()
{
    const QString quelle = pfad(u"gross.xml"_s);
    QFile f(quelle);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KeePassFile><Root><Group><Name>R</Name>\n") > 0);
    // Each history block holds 1 MiB of notes, so 66 entries put the file just above 66 MiB.
    const QByteArray verlauf = "<History><Entry><String><Key>Notes</Key><Value>" + QByteArray(1 << 20, 'v') +
                               "</Value></String></Entry></History>";
    const int anzahl = 66; // 66 MiB
    for (int i = 0; i < anzahl; ++i)
        QVERIFY(f.write("<Entry><String><Key>Title</Key><Value>Zugang " + QByteArray::number(i) + "</Value></String>" +
                        verlauf + "</Entry>\n") > 0);
    QVERIFY(f.write("</Group></Root></KeePassFile>\n") > 0);
    f.close();
    // The test depends on the limit for sources read whole being below this size; if that limit
    // grew, this check would fail before the import runs.
    QVERIFY(f.size() > umzug::HoechsteDateiGroesse);
    const Lauf l = starten({u"import"_s, pfad(), quelle, u"-u"_s, u"max"_s});
    QCOMPARE(l.status, 0);
    QVERIFY2(l.fehler.contains(u"66 Einträge importiert"_s), qPrintable(l.fehler));
    // One row more than imported: the Bank written by init.
    QCOMPARE(OffeneDatei(pfad()).laden().zeilen.size(), std::size_t(anzahl + 1));
}

// Both export formats go through the same cycle of export, new file, import and comparison.
void TestCliUmzug::rundreise_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << u"csv"_s;
    QTest::newRow("xml") << u"xml"_s;
}

void TestCliUmzug::rundreise()
{
    QFETCH(QString, format);
    // Every field, characters that need quoting or escaping, a tampered record that stays behind.
    QVERIFY(testhilfe::schreiben(
        pfad(), testhilfe::datei({}, {eintrag("Bank", "Geld",
                                              {{2, "hans@bank.de"},
                                               {3, "g\"e,h<e>i&m"},
                                               {4, "K-1"},
                                               {5, "https://bank.de"},
                                               {6, "post@bank.de"},
                                               {7, "Zeile 1\r\nZeile 2"}},
                                              45000.0),
                                      eintrag("Fremd", "", {}, 46000.0, 1234),
                                      eintrag("Gr\xfc\xdf"
                                              "e",
                                              "", {{2, "\xe4@\xf6.de"}, {3, "\x80\x82\x84"}}, 46300.0)})));
    const QString ziel = pfad(u"export."_s + format);
    QVERIFY(testhilfe::schreiben(ziel, "alt"));
    // Before the export the old file is readable by others; after --ersetzen it must not keep
    // those permissions.
    QVERIFY(QFile::setPermissions(ziel, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    Lauf l = starten({u"export"_s, pfad(), ziel, u"--format"_s, format, u"-u"_s, u"max"_s, u"--ersetzen"_s});
    QCOMPARE(l.status, 0);
    QVERIFY2(l.fehler.contains(u"enthält alle Passwörter im Klartext"_s), qPrintable(l.fehler));
    // Two of the three entries are exported; Fremd, with the other database id, is the one left
    // out.
    QVERIFY2(l.fehler.contains(u"2 Einträge nach"_s), qPrintable(l.fehler));
    QVERIFY(l.fehler.contains(u"1 manipulierte oder fremde Datensätze wurden ausgelassen."_s));
    // Read and write for the owner, nothing for group and others (the user bits mirror the owner's).
    QCOMPARE(QFileInfo(ziel).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);

    const QString neu = pfad(u"neu-"_s + format + u".passwort"_s);
    QCOMPARE(starten({u"db-create"_s, neu, u"-u"_s, u"Max"_s}, "Geheim\n").status, 0);
    l = starten({u"import"_s, neu, ziel, u"-u"_s, u"max"_s});
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    const Ladung alt = OffeneDatei(pfad()).laden();
    const Ladung gelesen = OffeneDatei(neu).laden();
    QCOMPARE(gelesen.zeilen.size(), std::size_t(2));
    for (std::size_t i = 0; i < 2; ++i) {
        // Row 1 of the source is the foreign record, so imported rows 0 and 1 match source rows 0
        // and 2.
        const Zeile& a = alt.zeilen[i == 0 ? 0 : 2];
        const Zeile& b = gelesen.zeilen[i];
        // Cells and date must be equal, so quoting, escaping, CR LF and the Windows-1252 text all
        // survive the format.
        QCOMPARE(b.zellen, a.zellen);
        QCOMPARE(b.datum, a.datum);
    }

    // The password file itself is no export target, not even through a link.
    QVERIFY(QFile::link(pfad(), pfad(u"verweis"_s)));
    for (const QString& falsch : {pfad(), pfad(u"verweis"_s)}) {
        const QByteArray vorher = testhilfe::lesen(pfad());
        l = starten({u"export"_s, pfad(), falsch, u"--format"_s, format, u"-u"_s, u"max"_s, u"--ersetzen"_s});
        // Both targets are refused with status 1, and the password file stays unchanged.
        QCOMPARE(l.status, 1);
        QCOMPARE(testhilfe::lesen(pfad()), vorher);
    }
}

// Nine traps, each run once for root and once for nobody as the exporting user. The first six end
// with status 1, including the user's own file without --ersetzen; the last three succeed with a
// new file.
void TestCliUmzug::exportAngriffe_data()
{
    QTest::addColumn<QString>("benutzer"); // who exports
    QTest::addColumn<QString>("falle");    // what waits at the target
    QTest::addColumn<bool>("ersetzen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");

    for (const QString& benutzer : {u"root"_s, u"nobody"_s}) {
        // Adds a row named after the user and the trap and fills the first two columns; each call
        // site streams the remaining three.
        const auto zeile = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", qPrintable(benutzer), name) << benutzer << QString::fromUtf8(name);
        };
        zeile("Verweis auf eigene Datei") << true << 1 << u"ist ein symbolischer Verweis"_s;
        zeile("Datei eines anderen Benutzers") << true << 1 << u"gehört einem anderen Benutzer"_s;
        zeile("Passwortdatei") << true << 1 << u"ist eine Passwortdatei"_s;
        zeile("verschlüsselte Passwortdatei") << true << 1 << u"ist eine Passwortdatei"_s;
        zeile("Sperrdatei") << true << 1 << u"Sperrdatei"_s;
        zeile("eigene Datei") << false << 1 << u"mit --overwrite wird sie ersetzt"_s;
        zeile("eigene Datei ersetzt") << true << 0 << u"1 Eintrag nach /"_s;
        zeile("harter Verweis auf eigene Datei") << true << 0 << u"1 Eintrag nach /"_s;
        zeile("frei im Sticky-Ordner") << false << 0 << u"1 Eintrag nach /"_s;
    }
}

void TestCliUmzug::exportAngriffe()
{
    QFETCH(QString, benutzer);
    QFETCH(QString, falle);
    QFETCH(bool, ersetzen);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    // Changing file owners and switching to another user both need root.
    if (::geteuid() != 0)
        QSKIP("Dateien anderer Benutzer anlegen und als nobody exportieren kann nur root.");
    // nobody and root, each as the other's attacker.
    const uid_t wer = benutzer == u"root"_s ? 0 : 65534;
    // With the program started through setpriv, root can run it as nobody.
    if (wer != 0 && QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
        QSKIP("Ohne setpriv (util-linux) kann der Test nicht als nobody exportieren.");
    const uid_t anderer = wer == 0 ? 65534 : 0;

    // The folder becomes enterable by others so that nobody can reach the targets below it; the
    // password file becomes readable by others so that nobody can export it.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                     QFileDevice::ExeOther));
    QVERIFY(QFile::setPermissions(pfad(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    const QString sticky = m_dir->filePath(u"sticky"_s);
    QVERIFY(QDir().mkdir(sticky));
    // 01777 lets everyone create files in sticky, while the sticky bit keeps users from removing
    // or renaming each other's entries there.
    QVERIFY(::chmod(QFile::encodeName(sticky).constData(), 01777) == 0);
    const QString eigen = m_dir->filePath(u"eigen"_s);
    QVERIFY(QDir().mkdir(eigen));
    // eigen and arbeit.txt belong to the exporting user: the work that a trap tries to get
    // overwritten.
    QVERIFY(besitzerSetzen(eigen, wer));
    const QString arbeit = eigen + u"/arbeit.txt"_s;
    QVERIFY(testhilfe::schreiben(arbeit, "Meine Arbeit"));
    QVERIFY(besitzerSetzen(arbeit, wer));

    QString ziel = sticky + u"/export.csv"_s;
    const QByteArray zielNativ = QFile::encodeName(ziel);
    if (falle == u"Verweis auf eigene Datei"_s) {
        // A link owned by the other user in the sticky folder points at the exporter's own work
        // file.
        QVERIFY(QFile::link(arbeit, ziel));
        QVERIFY(besitzerSetzen(ziel, anderer));
    } else if (falle == u"Datei eines anderen Benutzers"_s) {
        QVERIFY(testhilfe::schreiben(ziel, "fremd"));
        QVERIFY(besitzerSetzen(ziel, anderer));
    } else if (falle == u"Passwortdatei"_s) {
        ziel = eigen + u"/zweite.passwort"_s;
        QVERIFY(QFile::copy(pfad(), ziel));
        QVERIFY(besitzerSetzen(ziel, wer));
    } else if (falle == u"verschlüsselte Passwortdatei"_s) {
        ziel = eigen + u"/k.passwort"_s;
        // Only the leading bytes and filler, not a loadable file, yet it must still be refused as
        // a password file.
        QVERIFY(testhilfe::schreiben(ziel, QByteArray("\x89TRK\r\n\x1a\n", 8) + QByteArray(200, 'x')));
        QVERIFY(besitzerSetzen(ziel, wer));
    } else if (falle == u"Sperrdatei"_s) {
        // An empty lock file named after a password file; it must be refused even though it is
        // empty.
        ziel = eigen + u"/.zweite.passwort.lock"_s;
        QVERIFY(testhilfe::schreiben(ziel, {}));
        QVERIFY(besitzerSetzen(ziel, wer));
    } else if (falle.startsWith(u"eigene Datei"_s)) {
        QVERIFY(testhilfe::schreiben(ziel, "alt"));
        QVERIFY(besitzerSetzen(ziel, wer));
    } else if (falle == u"harter Verweis auf eigene Datei"_s) {
        // A hard link in the sticky folder to the exporter's own work file: exporting to this name
        // must leave arbeit.txt's content intact.
        QVERIFY(::link(QFile::encodeName(arbeit).constData(), zielNativ.constData()) == 0);
    }
    struct stat vorherStat
    {};
    // For frei im Sticky-Ordner no branch matched and the target does not exist, so warDa is
    // false; otherwise the recorded inode lets the check below tell a new file from the old one.
    const bool warDa = ::lstat(QFile::encodeName(ziel).constData(), &vorherStat) == 0;

    QStringList argumente{u"export"_s, pfad(), ziel, u"--format"_s, u"csv"_s, u"-u"_s, u"max"_s};
    if (ersetzen)
        argumente << u"--ersetzen"_s;
    QString programm = QStringLiteral(TRESORIA_CLI);
    if (wer != 0) {
        // setpriv sets the real and effective user and group ids and clears the supplementary
        // groups, then runs the program with the same arguments.
        argumente = QStringList{u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, programm} + argumente;
        programm = u"setpriv"_s;
    }
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // HOME points to eigen, which lies inside the folder the snapshot covers.
    umgebung.insert(u"HOME"_s, eigen);
    const QMap<QString, QString> vorher = bestand(m_dir->path());
    const Lauf l = testhilfe::cliStarten(programm, m_dir->path(), argumente, "Geheim\n", umgebung);
    QVERIFY2(l.status == status, qPrintable(l.fehler));
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));

    // Nothing changed but the target's name, which now names a new file of the exporting user.
    QMap<QString, QString> nachher = bestand(m_dir->path());
    QMap<QString, QString> erwartet = vorher;
    // st_nlink of 1 and a new inode show that the name was replaced rather than written through,
    // so a hard-linked arbeit.txt keeps its old content, which the snapshot comparison then
    // checks.
    if (status == 0) {
        QVERIFY(l.fehler.contains(ziel));
        struct stat st
        {};
        QVERIFY(::lstat(QFile::encodeName(ziel).constData(), &st) == 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_mode & 07777, 0600u);
        QCOMPARE(st.st_uid, wer);
        QCOMPARE(st.st_nlink, nlink_t(1));
        QVERIFY(!warDa || st.st_ino != vorherStat.st_ino);
        QVERIFY(testhilfe::lesen(ziel).startsWith("\"Group\",\"Title\""));
        erwartet.remove(ziel);
        nachher.remove(ziel);
    }
    // Everything else, including arbeit.txt and any planted link, must match the snapshot taken
    // before the run.
    QCOMPARE(nachher, erwartet);
}

QTEST_GUILESS_MAIN(TestCliUmzug)
#include "tst_cli_umzug.moc"
