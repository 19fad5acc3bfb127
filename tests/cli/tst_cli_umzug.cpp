// tresoria-cli import and export run as processes on real files: the import refuses, skips or
// cuts what would not fit and writes nothing when refused; exports read back to the same entries.
#include "cliaufruf.h"
#include "dateibauer.h"

#include "passwortdatei/passwortdatei.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;
using testhilfe::EintragDaten;

namespace {

using Lauf = testhilfe::CliLauf;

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

} // namespace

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
    void rundreise_data();
    void rundreise();

private:
    Lauf starten(const QStringList& argumente, const QByteArray& eingabe = "Geheim\n") const;
    QString pfad(const QString& name = u"test.passwort"_s) const { return m_dir.filePath(name); }
    void quelleSchreiben(const QByteArray& inhalt) const
    {
        QVERIFY(testhilfe::schreiben(pfad(u"quelle.csv"_s), inhalt));
    }
    QTemporaryDir m_dir;
};

Lauf TestCliUmzug::starten(const QStringList& argumente, const QByteArray& eingabe) const
{
    return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir.path(), argumente, eingabe);
}

void TestCliUmzug::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(testhilfe::schreiben(
        pfad(), testhilfe::datei({}, {eintrag("Bank", "Geld", {{2, "hans"}, {3, "pw"}, {5, "https://bank.de"}})})));
}

void TestCliUmzug::importEntscheidung_data()
{
    QTest::addColumn<QStringList>("optionen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("bezeichnungen"); // of the file afterwards
    QTest::addColumn<QString>("meldung");

    QTest::newRow("ohne Entscheidung") << QStringList{} << 1 << QStringList{u"Bank"_s}
                                       << u"2 von 3 Einträgen würden nicht unverändert übernommen"_s;
    QTest::newRow("überspringen") << QStringList{u"--ueberspringen"_s} << 0 << QStringList{u"Bank"_s, u"Neu"_s}
                                  << u"1 Eintrag importiert, 2 übersprungen, 0 gekürzt oder angepasst."_s;
    QTest::newRow("kürzen") << QStringList{u"--kuerzen"_s} << 0
                            << QStringList{u"Bank"_s, u"Bank"_s, u"Lang"_s, u"Neu"_s}
                            << u"3 Einträge importiert, 0 übersprungen, 1 gekürzt oder angepasst."_s;
    QTest::newRow("beides") << QStringList{u"--kuerzen"_s, u"--ueberspringen"_s} << 2 << QStringList{u"Bank"_s}
                            << u"--kuerzen und --ueberspringen schließen einander aus."_s;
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
    if (status != 0) {
        QCOMPARE(testhilfe::lesen(pfad()), vorher);
        if (status == 1)
            QCOMPARE(l.aus, u"Eintrag 2 „Lang“: Webseite zu lang (56 statt höchstens 50 Zeichen)\n"
                            u"Eintrag 3 „Bank“: gleicht einem vorhandenen Eintrag (Bezeichnung, Benutzername und "
                            u"Webseite)\n"_s);
    }
    const Ladung ladung = dateiLesen(pfad());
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
}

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
    QTest::newRow("20 000 verschachtelte Gruppen") << u"tief"_s << u"tiefer als 200 Ebenen verschachtelt"_s;
}

// Inputs no export looks like are refused at once: nothing is read beyond the limit (the child's
// peak memory stays small), nothing is written.
void TestCliUmzug::importGrenzen()
{
    QFETCH(QString, quelle);
    QFETCH(QString, meldung);
    QString pfad = quelle;
    if (quelle == u"pipe"_s) {
        pfad = this->pfad(u"pipe"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    } else if (quelle == u"ordner"_s) {
        pfad = m_dir.path();
    } else if (quelle == u"gross"_s) {
        pfad = this->pfad(u"gross.csv"_s);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(qint64(2) << 30));
    } else if (quelle == u"tief"_s) {
        pfad = this->pfad(u"tief.xml"_s);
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
    QVERIFY2(verbrauch.ru_maxrss < 100 * 1024, qPrintable(QString::number(verbrauch.ru_maxrss)));
}

// Values the file keeps arrive exactly; the others are listed, and the count says how many.
void TestCliUmzug::importHeikel()
{
    const QString quelle = QStringLiteral(TRESORIA_TESTDATEN "/umzug/keepass_heikel.xml");
    const QByteArray vorher = testhilfe::lesen(pfad());
    Lauf l = starten({u"import"_s, pfad(), quelle, u"-u"_s, u"max"_s});
    QCOMPARE(l.status, 1);
    QCOMPARE(l.aus.count(u'\n'), 5);
    QVERIFY2(l.fehler.contains(u"4 von 6 Einträgen würden nicht unverändert übernommen"_s), qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(pfad()), vorher);

    l = starten({u"import"_s, pfad(), quelle, u"-u"_s, u"max"_s, u"--kuerzen"_s});
    QCOMPARE(l.status, 0);
    QVERIFY2(l.fehler.contains(u"6 Einträge importiert, 0 übersprungen, 4 gekürzt oder angepasst."_s),
             qPrintable(l.fehler));
    const Ladung ladung = dateiLesen(pfad());
    QCOMPARE(ladung.zeilen.size(), std::size_t(7));
    // The imported row of that label (the file already holds a "Bank" of its own).
    const auto zelle = [&ladung](const QString& bezeichnung, Spalte s) {
        for (auto z = ladung.zeilen.rbegin(); z != ladung.zeilen.rend(); ++z) {
            if ((*z)[Spalte::Bezeichnung] == bezeichnung)
                return (*z)[s];
        }
        return u"(fehlt)"_s;
    };
    QCOMPARE(zelle(u"Leer"_s, Spalte::Passwort), u"mit Leer"_s);
    QCOMPARE(zelle(u"Tab"_s, Spalte::Passwort), u"\tTab\r\n"_s);
    QCOMPARE(zelle(u"Bank"_s, Spalte::Sonstiges),
             u"Notiz\nPIN: 1234\nSicherheitsfrage: Name des Hundes?\nTags: privat;bank"_s);
    QCOMPARE(zelle(u"Geschützt"_s, Spalte::Passwort), u"geschützt"_s);
    QCOMPARE(zelle(u"Geschützt"_s, Spalte::Sonstiges), u"a?b"_s);
}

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
    QVERIFY(QFile::setPermissions(ziel, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    Lauf l = starten({u"export"_s, pfad(), ziel, u"--format"_s, format, u"-u"_s, u"max"_s});
    QCOMPARE(l.status, 0);
    QVERIFY2(l.fehler.contains(u"enthält alle Passwörter im Klartext"_s), qPrintable(l.fehler));
    QVERIFY2(l.fehler.contains(u"2 Einträge nach"_s), qPrintable(l.fehler));
    QVERIFY(l.fehler.contains(u"1 manipulierte oder fremde Datensätze wurden ausgelassen."_s));
    // Read and write for the owner, nothing for group and others (the user bits mirror the owner's).
    QCOMPARE(QFileInfo(ziel).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);

    const QString neu = pfad(u"neu-"_s + format + u".passwort"_s);
    QCOMPARE(starten({u"db-create"_s, neu, u"-u"_s, u"Max"_s}, "Geheim\n").status, 0);
    l = starten({u"import"_s, neu, ziel, u"-u"_s, u"max"_s});
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    const Ladung alt = dateiLesen(pfad());
    const Ladung gelesen = dateiLesen(neu);
    QCOMPARE(gelesen.zeilen.size(), std::size_t(2));
    for (std::size_t i = 0; i < 2; ++i) {
        const Zeile& a = alt.zeilen[i == 0 ? 0 : 2];
        const Zeile& b = gelesen.zeilen[i];
        QCOMPARE(b.zellen, a.zellen);
        QCOMPARE(b.datum, a.datum);
    }

    // The password file itself is no export target.
    l = starten({u"export"_s, pfad(), pfad(), u"--format"_s, format, u"-u"_s, u"max"_s});
    QCOMPARE(l.status, 2);
}

QTEST_GUILESS_MAIN(TestCliUmzug)
#include "tst_cli_umzug.moc"
