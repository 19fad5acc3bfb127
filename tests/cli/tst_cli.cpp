// tresoria-cli driven as a process with piped input, on real files in a temporary folder.
#include "cliaufruf.h"
#include "dateibauer.h"

#include "cli/befehle.h"

#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"
#include "version.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;
using testhilfe::EintragDaten;
using testhilfe::KopfDaten;

namespace {

using Lauf = testhilfe::CliLauf;

// Builds one entry whose label goes to field 0 and whose password is "pw-" plus the label, in
// category Geld. The default database id is what init's file carries; passing another id, as
// fremderDatensatzErscheintAlsWarnung does with 17, yields an entry that the CLI reports as
// tampered with.
EintragDaten eintrag(const QByteArray& bezeichnung, std::int16_t id = 4711)
{
    EintragDaten e;
    e.datenbankId = id;
    e.kategorie = "Geld";
    e.felder = {{0, bezeichnung}, {2, "hans"}, {3, "pw-" + bezeichnung}, {5, "https://bank.de"}};
    return e;
}

// Expected date cells are built with this locale so they match what the loader and the CLI print
// for today.
const QLocale Deutsch(QLocale::German, QLocale::Germany);

} // namespace

// QtTest calls init before every test function and every data row, so test.passwort starts fresh
// each time. Other files written into m_dir, such as neu.passwort or wenige.passwort, stay for the
// object's whole life.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ablaufVonAnlegenBisLoeschen();
    void fehlerfaelle_data();
    void fehlerfaelle();
    void fremderDatensatzErscheintAlsWarnung();
    void ungeschuetzteDateiOhneEingabe();
    void passwortAendern();
    void erzeugen_data();
    void erzeugen();
    void hilfe();
    void felderVonDerStandardeingabe();
    void steuerzeichenWerdenMaskiertAusgegeben();
    void lesendeBefehleMachenKeineZeilen_data();
    void lesendeBefehleMachenKeineZeilen();
    void keineSpeicherabbilder();
    void dateigroessengrenzeBeendetNichtDasProgramm();
    void version_data();
    void version();

private:
    // Runs the binary named by the TRESORIA_CLI macro with m_dir as the working folder, so
    // relative names such as kurz.passwort or fehlt.passwort resolve inside the temporary folder.
    Lauf starten(const QStringList& argumente, const QByteArray& eingabe = {}) const;
    // With no argument this is test.passwort, the file init rewrites.
    QString pfad(const QString& name = u"test.passwort"_s) const { return m_dir.filePath(name); }
    // Created once per test object; its files persist between test functions.
    QTemporaryDir m_dir;
};

Lauf TestCli::starten(const QStringList& argumente, const QByteArray& eingabe) const
{
    return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir.path(), argumente, eingabe);
}

// The default header is protected: later runs open it with user max and the line Geheim. Amazon
// and amazon differ only in case, so a lookup of "amazon" is ambiguous.
void TestCli::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(
        testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("Bank"), eintrag("Amazon"), eintrag("amazon")})));
}

// Each step is a separate process, so every step reopens the file written by the one before.
void TestCli::ablaufVonAnlegenBisLoeschen()
{
    const QString neu = pfad(u"neu.passwort"_s);
    // db-create reads the new master password as the first input line.
    Lauf l = starten({u"db-create"_s, neu, u"-u"_s, u"Max"_s, u"--label"_s, u"Meine Zugänge"_s}, "geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY(l.fehler.contains(u"Eine neue Datenbank wurde erstellt."_s));
    // The size expected for a freshly created file with no entries.
    QCOMPARE(QFileInfo(neu).size(), 937);

    // With -p the entry password is the second input line, after the master password. The label is
    // given with surrounding spaces and is expected back trimmed. The user name max is lower case
    // while the file was created for Max, so the user check ignores case.
    l = starten({u"add"_s, neu, u"-u"_s, u"max"_s, u"--label"_s, u"  Zeitung  "_s, u"--category"_s, u"Abo"_s, u"-p"_s,
                 u"--url"_s, u"https://zeitung.de"_s, u"--notes"_s, u"Zeile"_s},
                "geheim\nsehr geheim\n");
    QCOMPARE(l.status, 0);
    l = starten({u"add"_s, neu, u"-u"_s, u"max"_s, u"--label"_s, u"Arzt"_s}, "geheim\n");
    QCOMPARE(l.status, 0);

    // The file holds the rows in sorted order, the new ones dated today.
    Ladung ladung = OffeneDatei(neu).laden(DatumsFormat(Deutsch));
    QVERIFY(ladung.ergebnis.ok());
    // Arzt was added last but comes first, so rows are stored in sorted order rather than in order
    // of adding.
    QCOMPARE(ladung.zeilen.size(), std::size_t(2));
    QCOMPARE(ladung.zeilen[0][0], u"Arzt"_s);
    QCOMPARE(ladung.zeilen[1][0], u"Zeitung"_s);
    // Column 3 holds the password, column 8 the date of the last change.
    QCOMPARE(ladung.zeilen[1][3], u"sehr geheim"_s);
    QCOMPARE(ladung.zeilen[1][8], DatumsFormat(Deutsch).zelle(QDate::currentDate()));

    l = starten({u"ls"_s, neu, u"-u"_s, u"MAX"_s}, "geheim\n");
    QCOMPARE(l.status, 0);
    QCOMPARE(l.aus.split(u'\n', Qt::SkipEmptyParts).at(1),
             u"2\tZeitung\tAbo\t\thttps://zeitung.de\t"_s + DatumsFormat(Deutsch).zelle(QDate::currentDate()));

    // The label is given in lower case and still found. Without --show-protected the password is
    // masked.
    l = starten({u"show"_s, neu, u"zeitung"_s, u"-u"_s, u"max"_s}, "geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY(l.aus.contains(u"Passwort:          PROTECTED"_s));
    QVERIFY(!l.aus.contains(u"sehr geheim"_s));
    l = starten({u"show"_s, neu, u"Zeitung"_s, u"-u"_s, u"max"_s, u"--show-protected"_s, u"--json"_s}, "geheim\n");
    QCOMPARE(l.status, 0);
    // --show-protected prints the password in clear, and fields that were never set appear as
    // empty strings.
    QVERIFY(l.aus.contains(u"\"password\": \"sehr geheim\""_s));
    QVERIFY(l.aus.contains(u"\"email\": \"\""_s));

    // Renaming to Zahnarzt must keep it ahead of Zeitung; column 6 is the e-mail and the date cell
    // is refreshed.
    l = starten({u"edit"_s, neu, u"Arzt"_s, u"-u"_s, u"max"_s, u"--label"_s, u"Zahnarzt"_s, u"--email"_s, u"a@b.de"_s},
                "geheim\n");
    QCOMPARE(l.status, 0);
    ladung = OffeneDatei(neu).laden(DatumsFormat(Deutsch));
    QCOMPARE(ladung.zeilen[0][0], u"Zahnarzt"_s);
    QCOMPARE(ladung.zeilen[0][6], u"a@b.de"_s);
    QCOMPARE(ladung.zeilen[0][8], DatumsFormat(Deutsch).zelle(QDate::currentDate()));
    QCOMPARE(ladung.zeilen[1][0], u"Zeitung"_s);

    // --column 1 limits the search to the label, where ZEIT matches Zeitung regardless of case.
    // zeitung.de only occurs in the URL, so the same restriction gives exit 1, and dropping
    // --column finds it again.
    l = starten({u"search"_s, neu, u"ZEIT"_s, u"-u"_s, u"max"_s, u"--column"_s, u"1"_s}, "geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY(l.aus.startsWith(u"2\tZeitung"_s));
    l = starten({u"search"_s, neu, u"zeitung.de"_s, u"-u"_s, u"max"_s, u"--column"_s, u"1"_s}, "geheim\n");
    QCOMPARE(l.status, 1);
    QVERIFY(l.fehler.contains(u"Konnte den gesuchten Begriff nicht finden."_s));
    l = starten({u"search"_s, neu, u"zeitung.de"_s, u"-u"_s, u"max"_s}, "geheim\n");
    QCOMPARE(l.status, 0);

    l = starten({u"rm"_s, neu, u"Zeitung"_s, u"-u"_s, u"max"_s}, "geheim\n");
    QCOMPARE(l.status, 0);
    // One entry is left after rm; the expected size is the empty file's 937 bytes plus 956.
    QCOMPARE(QFileInfo(neu).size(), 937 + 956);
}

// Each row gives the arguments, the standard input, the expected exit code and a text that stderr
// must contain. Exit 2 is expected for malformed calls and 1 for refused or failed operations.
void TestCli::fehlerfaelle_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");

    const QString f = u"test.passwort"_s;
    QTest::addRow("fehlende Datei") << QStringList{u"ls"_s, u"fehlt.passwort"_s, u"-u"_s, u"max"_s}
                                    << QByteArray("Geheim\n") << 1 << u"wurde nicht gefunden."_s;
    QTest::addRow("zu kurze Datei") << QStringList{u"ls"_s, u"kurz.passwort"_s, u"-u"_s, u"max"_s}
                                    << QByteArray("Geheim\n") << 1 << u"Datei enthält nicht die benötigten Daten."_s;
    QTest::addRow("keine Passwortdatei") << QStringList{u"ls"_s, u"fremd.passwort"_s, u"-u"_s, u"max"_s}
                                         << QByteArray("Geheim\n") << 1 << u"Dies ist keine gültige Passwort Datei!"_s;
    // The file's master password is Geheim, so this lower-case variant must be refused: the
    // password check respects case.
    QTest::addRow("falsches Passwort") << QStringList{u"ls"_s, f, u"-u"_s, u"max"_s} << QByteArray("geheim\n") << 1
                                       << u"Benuztername oder/und Kennwort falsch. Zugang verweigert!"_s;
    QTest::addRow("falscher Benutzer") << QStringList{u"rm"_s, f, u"Bank"_s, u"-u"_s, u"moritz"_s}
                                       << QByteArray("Geheim\n") << 1 << u"Zugang verweigert!"_s;
    QTest::addRow("kein Passwort auf der Eingabe")
        << QStringList{u"ls"_s, f, u"-u"_s, u"max"_s} << QByteArray() << 1 << u"kein Master-Passwort"_s;
    // 4 << 20 bytes of 'a' with no newline; the 65536-character line limit is hit before any line
    // end arrives.
    QTest::addRow("Eingabe ohne Zeilenende") << QStringList{u"ls"_s, f, u"-u"_s, u"max"_s} << QByteArray(4 << 20, 'a')
                                             << 1 << u"Eine Zeile der Eingabe ist länger als 65536 Zeichen"_s;
    // Both Amazon and amazon match, and the message names both rows.
    QTest::addRow("mehrdeutige Bezeichnung") << QStringList{u"show"_s, f, u"amazon"_s, u"-u"_s, u"max"_s}
                                             << QByteArray("Geheim\n") << 1 << u"mehreren Zeilen (2, 3)"_s;
    // --row 1 selects a row whose label is not amazon, so the removal is refused.
    QTest::addRow("Zeile passt nicht zur Bezeichnung")
        << QStringList{u"rm"_s, f, u"amazon"_s, u"--row"_s, u"1"_s, u"-u"_s, u"max"_s} << QByteArray("Geheim\n") << 1
        << u"In Zeile 1"_s;
    QTest::addRow("unbekannte Bezeichnung") << QStringList{u"edit"_s, f, u"Post"_s, u"-u"_s, u"max"_s}
                                            << QByteArray("Geheim\n") << 1 << u"keinen Eintrag"_s;
    // One character over each limit: 51 against 50 here, 151 against 150 for notes, 16 against 15
    // for the category.
    QTest::addRow("zu langer Benutzername")
        << QStringList{u"add"_s, f, u"--label"_s, u"x"_s, u"--username"_s, QString(51, u'u'), u"-u"_s, u"max"_s}
        << QByteArray("Geheim\n") << 1 << u"beträgt 51 Zeichen, die maximal zulässige Länge beträgt 50"_s;
    QTest::addRow("zu lange Notiz") << QStringList{u"edit"_s,          f,       u"Bank"_s, u"--notes"_s,
                                                   QString(151, u'n'), u"-u"_s, u"max"_s}
                                    << QByteArray("Geheim\n") << 1 << u"zulässige Länge beträgt 150"_s;
    QTest::addRow("zu lange Kategorie")
        << QStringList{u"add"_s, f, u"--label"_s, u"x"_s, u"--category"_s, u"Sechzehn Zeichen"_s, u"-u"_s, u"max"_s}
        << QByteArray("Geheim\n") << 1
        << u"Die Länge der Kategorie beträgt 16 Zeichen, die maximal zulässige Länge beträgt 15 Zeichen."_s;
    // A label of spaces only counts as missing.
    QTest::addRow("leere Bezeichnung") << QStringList{u"add"_s, f, u"--label"_s, u"   "_s, u"-u"_s, u"max"_s}
                                       << QByteArray("Geheim\n") << 1 << u"Geben Sie eine Bezeichnung / Name an."_s;
    // BANK collides with the existing Bank: duplicate labels are detected regardless of case.
    QTest::addRow("doppelte Bezeichnung ohne --force")
        << QStringList{u"add"_s, f, u"--label"_s, u"BANK"_s, u"-u"_s, u"max"_s} << QByteArray("Geheim\n") << 1
        << u"Eine Bezeichnung mit dem Namen BANK ist bereits vorhanden."_s;
    QTest::addRow("Datei anlegen über vorhandene")
        << QStringList{u"db-create"_s, f, u"-u"_s, u"max"_s} << QByteArray("x\n") << 1 << u"bereits vorhanden"_s;
    QTest::addRow("unbekannter Befehl") << QStringList{u"list"_s, f} << QByteArray() << 2 << u"Unbekannter Befehl"_s;
    QTest::addRow("unbekannte Option") << QStringList{u"ls"_s, f, u"--alles"_s} << QByteArray() << 2
                                       << u"Unbekannte Option"_s;
    // A protected file opened without -u is a usage error, not a failed login.
    QTest::addRow("Benutzer fehlt bei geschützter Datei")
        << QStringList{u"ls"_s, f} << QByteArray("Geheim\n") << 2 << u"-u NAME"_s;
    QTest::addRow("Datei fehlt im Aufruf") << QStringList{u"show"_s, f} << QByteArray() << 2 << u"Aufruf:"_s;
    QTest::addRow("-p und --generate zugleich")
        << QStringList{u"add"_s, f, u"--label"_s, u"x"_s, u"-p"_s, u"--generate"_s, u"-u"_s, u"max"_s}
        << QByteArray("Geheim\nx\n") << 2 << u"schließen einander aus"_s;

    // Numbers out of range never overflow.
    for (const QString& zeile : {u"-2147483648"_s, u"0"_s, u"99999999999"_s, u"9223372036854775807"_s})
        QTest::addRow("--row %s", qPrintable(zeile))
            << QStringList{u"rm"_s, f, u"Bank"_s, u"--row"_s, zeile, u"-u"_s, u"max"_s} << QByteArray("Geheim\n")
            << (zeile.startsWith(u'-') || zeile == u"0"_s ? 2 : 1)
            << (zeile.startsWith(u'-') || zeile == u"0"_s ? u"Zeilennummer ab 1"_s : u"steht kein Eintrag"_s);

    // Text outside the file's code page is refused in every verb that writes, nothing is stored.
    const QByteArray kyrillisch = QStringLiteral("пароль").toUtf8();
    // The master password is the first line and the entry password the second.
    QTest::addRow("kyrillisches Passwort eines Eintrags")
        << QStringList{u"add"_s, f, u"--label"_s, u"x"_s, u"-p"_s, u"-u"_s, u"max"_s}
        << QByteArray("Geheim\n" + kyrillisch + "\n") << 1 << u"Im Feld „Passwort“ steht das Zeichen „п“"_s;
    QTest::addRow("Omega in der Webseite beim Ändern")
        << QStringList{u"edit"_s, f, u"Bank"_s, u"--url"_s, u"Ω.de"_s, u"-u"_s, u"max"_s} << QByteArray("Geheim\n") << 1
        << u"„Webseite“ steht das Zeichen „Ω“"_s;
    QTest::addRow("Emoji in der Bezeichnung")
        << QStringList{u"add"_s, f, u"--label"_s, u"Bank 🔒"_s, u"-u"_s, u"max"_s} << QByteArray("Geheim\n") << 1
        << u"„Bezeichnung“ steht das Zeichen „🔒“"_s;
    // passwd reads the old master password, then the new one.
    QTest::addRow("kyrillisches neues Master-Passwort")
        << QStringList{u"passwd"_s, f, u"-u"_s, u"max"_s} << QByteArray("Geheim\n" + kyrillisch + "\n") << 1
        << u"„neues Passwort“ steht das Zeichen „п“"_s;
    // fehlerfaelle checks afterwards that fehlt.passwort was not created.
    QTest::addRow("kyrillischer Benutzername einer neuen Datei")
        << QStringList{u"db-create"_s, u"fehlt.passwort"_s, u"-u"_s, u"Мария"_s} << QByteArray("x\n") << 1
        << u"„Benutzername“ steht das Zeichen „М“"_s;
    QTest::addRow("kyrillisches Master-Passwort einer neuen Datei")
        << QStringList{u"db-create"_s, u"fehlt.passwort"_s, u"-u"_s, u"max"_s} << QByteArray(kyrillisch + "\n") << 1
        << u"„Master-Passwort“ steht das Zeichen „п“"_s;
    QTest::addRow("Feld aus der Standardeingabe mit Zeichen außerhalb")
        << QStringList{u"add"_s, f, u"--label"_s, u"x"_s, u"--felder-von-stdin"_s, u"-u"_s, u"max"_s}
        << QByteArray("Geheim\nnotes=" + kyrillisch + "\n") << 1 << u"„sonstiges“ steht das Zeichen „п“"_s;
    QTest::addRow("ein Feld zweimal auf der Standardeingabe")
        << QStringList{u"add"_s, f, u"--label"_s, u"x"_s, u"--felder-von-stdin"_s, u"-u"_s, u"max"_s}
        << QByteArray("Geheim\nnotes=a\nnotes=b\n") << 2 << u"steht mehrmals"_s;
    // The explicit length 17 keeps the embedded null and the bytes after it: 7 for the first line,
    // 7 for "notes=a", then the null, "b" and the newline. Without it the array would end at the
    // null.
    QTest::addRow("Nullzeichen auf der Standardeingabe")
        << QStringList{u"add"_s, f, u"--label"_s, u"x"_s, u"--felder-von-stdin"_s, u"-u"_s, u"max"_s}
        << QByteArray("Geheim\nnotes=a\0b\n", 17) << 2 << u"Nullzeichen"_s;
    // The file name contains U+FFFD, the replacement character, and the CLI reports it as not
    // valid UTF-8.
    QTest::addRow("Dateiname, der kein UTF-8 war") << QStringList{u"ls"_s, u"caf\uFFFD.passwort"_s, u"-u"_s, u"max"_s}
                                                   << QByteArray("Geheim\n") << 1 << u"kein gültiges UTF-8"_s;
    QTest::addRow("unbekanntes Feld auf der Standardeingabe")
        << QStringList{u"add"_s, f, u"--label"_s, u"x"_s, u"--felder-von-stdin"_s, u"-u"_s, u"max"_s}
        << QByteArray("Geheim\nkennwort=x\n") << 2 << u"ist kein Feld"_s;
}

// The short and the foreign file are rewritten for every row, and test.passwort is read before the
// run.
void TestCli::fehlerfaelle()
{
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, eingabe);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    QVERIFY(testhilfe::schreiben(pfad(u"kurz.passwort"_s), QByteArray(500, 'x')));
    QVERIFY(testhilfe::schreiben(pfad(u"fremd.passwort"_s), QByteArray(900, 'x')));
    const QByteArray vorher = testhilfe::lesen(pfad());

    const Lauf l = starten(argumente, eingabe);
    QCOMPARE(l.status, status);
    // On failure the actual stderr is printed.
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    // A failed call writes nothing to stdout and leaves test.passwort byte for byte as it was.
    QVERIFY(l.aus.isEmpty());
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
    QVERIFY(!QFileInfo::exists(pfad(u"fehlt.passwort"_s)));
    QVERIFY(!QFileInfo::exists(pfad(u"yxy.yxy"_s)));
}

// The second entry carries id 17 rather than the file's id. ls shows a warning row in its place,
// and its own label never appears.
void TestCli::fremderDatensatzErscheintAlsWarnung()
{
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("Bank"), eintrag("Fremd", 17)})));
    const Lauf l = starten({u"ls"_s, pfad(), u"-u"_s, u"max"_s, u"--json"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY(l.aus.contains(u"\"label\": \"WARNUNG\""_s));
    QVERIFY(l.aus.contains(u"\"category\": \"Datensatz wurde manipuliert!\""_s));
    QVERIFY(!l.aus.contains(u"Fremd"_s));
}

void TestCli::ungeschuetzteDateiOhneEingabe()
{
    // An empty kennwort writes a header without protection, so the CLI needs neither -u nor input.
    KopfDaten kopf;
    kopf.kennwort = "";
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("Bank")})));
    Lauf l = starten({u"ls"_s, pfad()});
    QCOMPARE(l.status, 0);
    QVERIFY(l.aus.startsWith(u"1\tBank\tGeld\thans\thttps://bank.de\t05.Dez.2026"_s));
    // The entry password is then the first line.
    l = starten({u"add"_s, pfad(), u"--label"_s, u"Neu"_s, u"-p"_s}, "erste Zeile\n");
    QCOMPARE(l.status, 0);
    // Neu sorts after Bank and lands at index 1.
    QCOMPARE(OffeneDatei(pfad()).laden().zeilen.at(1)[3], u"erste Zeile"_s);

    l = starten({u"db-info"_s, pfad()});
    QCOMPARE(l.status, 0);
    // db-info shows the file as unprotected and counts the entry just added.
    QVERIFY(l.aus.contains(u"nein (ungeschützt)"_s));
    QVERIFY(l.aus.contains(u"Anzahl Einträge:           2"_s));
}

void TestCli::passwortAendern()
{
    // The input is the old master password, then the new one. --label renames the file and
    // --new-user changes the user.
    Lauf l = starten({u"passwd"_s, pfad(), u"-u"_s, u"max"_s, u"--label"_s, u"Neu"_s, u"--new-user"_s, u"Moritz"_s},
                     "Geheim\nAnders\n");
    QCOMPARE(l.status, 0);
    QVERIFY(l.fehler.contains(u"Geänderte Zugangsdaten wurden übernommen."_s));
    const KopfErgebnis k = OffeneDatei(pfad()).kopfLesen();
    // The user was set as Moritz and is checked as moritz; the check is expected to ignore case.
    QVERIFY(zugangPruefen(k.kopf, u"moritz"_s, u"Anders"_s));
    QCOMPARE(k.kopf.bezeichnung(), u"Neu"_s);

    // An empty new master password makes the file unprotected.
    l = starten({u"passwd"_s, pfad(), u"-u"_s, u"moritz"_s}, "Anders\n\n");
    QCOMPARE(l.status, 0);
    QVERIFY(ohneKennwort(OffeneDatei(pfad()).kopfLesen().kopf));
    QCOMPARE(OffeneDatei(pfad()).kopfLesen().kopf.bezeichnung(), u"Neu"_s);
}

void TestCli::erzeugen_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<QString>("erlaubt"); // regular expression of one character
    QTest::addRow("Vorgabe: Buchstaben und Zahlen, Länge 20") << QStringList{} << 20 << u"[0-9A-Za-z]"_s;
    QTest::addRow("nur Zahlen") << QStringList{u"--digits"_s, u"--length"_s, u"30"_s} << 30 << u"[0-9]"_s;
    QTest::addRow("Kleinbuchstaben mit 50 Zeichen") << QStringList{u"--lower"_s, u"--length=50"_s} << 50 << u"[a-z]"_s;
}

void TestCli::erzeugen()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, laenge);
    QFETCH(QString, erlaubt);
    // generate needs neither a file nor input.
    const Lauf l = starten(QStringList{u"generate"_s} + argumente);
    QCOMPARE(l.status, 0);
    const QString passwort = l.aus.trimmed();
    QCOMPARE(passwort.size(), laenge);
    QVERIFY2(QRegularExpression(u"^(%1)+$"_s.arg(erlaubt)).match(passwort).hasMatch(), qPrintable(passwort));
    // Length 51 is a usage error, while 50 in the last row is accepted.
    QCOMPARE(starten({u"generate"_s, u"--length"_s, u"51"_s}).status, 2);
}

void TestCli::hilfe()
{
    // Top-level help must name each verb's usage, and every verb's own help starts with its usage
    // line.
    Lauf l = starten({u"--help"_s});
    QCOMPARE(l.status, 0);
    QVERIFY(l.aus.contains(u"db-create DATEI"_s));
    for (const QString& verb : {u"db-create"_s, u"db-info"_s, u"ls"_s, u"show"_s, u"add"_s, u"edit"_s, u"rm"_s,
                                u"search"_s, u"passwd"_s, u"generate"_s, u"passphrase"_s, u"analyze"_s}) {
        l = starten({verb, u"--help"_s});
        QCOMPARE(l.status, 0);
        QVERIFY(l.aus.startsWith(u"Aufruf: tresoria-cli "_s + verb));
    }
    // Calling with no arguments at all is a usage error.
    QCOMPARE(starten({}).status, 2);
}

void TestCli::felderVonDerStandardeingabe()
{
    // Values that must not show up in the process list come after the master password.
    Lauf l = starten({u"add"_s, pfad(), u"--label"_s, u"Post"_s, u"--felder-von-stdin"_s, u"-u"_s, u"max"_s},
                     "Geheim\nusername=hans=wurst\npassword= streng geheim \n\nnotes=a=b\n");
    QCOMPARE(l.status, 0);
    Ladung ladung = OffeneDatei(pfad()).laden();
    // The row is looked up by label because its sorted position is not what is checked here.
    const auto post =
        std::find_if(ladung.zeilen.begin(), ladung.zeilen.end(), [](const Zeile& z) { return z[0] == u"Post"_s; });
    QVERIFY(post != ladung.zeilen.end());
    QCOMPARE((*post)[2], u"hans=wurst"_s);
    QCOMPARE((*post)[3], u"streng geheim"_s);
    // Column 7 holds the notes.
    QCOMPARE((*post)[7], u"a=b"_s);

    l = starten({u"edit"_s, pfad(), u"Post"_s, u"--felder-von-stdin"_s, u"-u"_s, u"max"_s}, "Geheim\nlabel=Briefe\n");
    QCOMPARE(l.status, 0);
    // Editing only the label keeps the other fields: the renamed entry still shows the username.
    QVERIFY(starten({u"show"_s, pfad(), u"Briefe"_s, u"-u"_s, u"max"_s}, "Geheim\n").aus.contains(u"hans=wurst"_s));

    // The label may come on the standard input alone; without one nothing is added.
    l = starten({u"add"_s, pfad(), u"--felder-von-stdin"_s, u"-u"_s, u"max"_s}, "Geheim\nlabel=Zeitung\nurl=z.de\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    QVERIFY(starten({u"show"_s, pfad(), u"Zeitung"_s, u"-u"_s, u"max"_s}, "Geheim\n").aus.contains(u"z.de"_s));
    const QByteArray vorher = testhilfe::lesen(pfad());
    l = starten({u"add"_s, pfad(), u"--felder-von-stdin"_s, u"-u"_s, u"max"_s}, "Geheim\nurl=ohne.de\n");
    QCOMPARE(l.status, 1);
    QVERIFY2(l.fehler.contains(u"Geben Sie eine Bezeichnung"_s), qPrintable(l.fehler));
    // The refused add leaves the file untouched.
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
    // Neither --label nor --felder-von-stdin was given, so this is a usage error.
    QCOMPARE(starten({u"add"_s, pfad(), u"-u"_s, u"max"_s}, "Geheim\n").status, 2);
}

void TestCli::steuerzeichenWerdenMaskiertAusgegeben()
{
    // A label with a line break, a tab and an escape sequence cannot fake rows or colour the
    // terminal in any listing.
    Lauf l = starten(
        {u"add"_s, pfad(), u"--label"_s, u"Böse\n2\tFalsch\x1b[31m"_s, u"--felder-von-stdin"_s, u"-u"_s, u"max"_s},
        "Geheim\nnotes=x\ty\n");
    QCOMPARE(l.status, 0);
    // Even the confirmation on stderr must not carry the raw escape character.
    QVERIFY(!l.fehler.contains(u'\x1b'));
    for (const QStringList& aufruf : {QStringList{u"ls"_s, pfad()}, QStringList{u"search"_s, pfad(), u"Falsch"_s},
                                      QStringList{u"show"_s, pfad(), u"Böse\n2\tFalsch\x1b[31m"_s}}) {
        l = starten(aufruf + QStringList{u"-u"_s, u"max"_s}, "Geheim\n");
        QCOMPARE(l.status, 0);
        // Line break, tab and escape are printed as the backslash sequences \n, \t and \x1b.
        QVERIFY2(l.aus.contains(u"Böse\\n2\\tFalsch\\x1b[31m"_s), qPrintable(l.aus));
        QVERIFY(!l.aus.contains(u'\x1b'));
    }
    l = starten({u"ls"_s, pfad(), u"-u"_s, u"max"_s}, "Geheim\n");
    // Four entries, namely the three from init and the new one, give exactly four newlines; an
    // unescaped line break in the label would add a fifth.
    QCOMPARE(l.aus.count(u'\n'), 4); // one line per entry
    l = starten({u"ls"_s, pfad(), u"-u"_s, u"max"_s, u"--json"_s}, "Geheim\n");
    QVERIFY2(l.aus.contains(u"\"Böse\\n2\\tFalsch\\u001b[31m\""_s), qPrintable(l.aus));
}

namespace {

// Runs a verb in this process, its output into /dev/null; the row objects it made.
std::int64_t gemachteZeilen(const QStringList& argumente, int& status)
{
    // Counting is switched on only for this call, and the count is read before and after, so the
    // difference covers this call alone.
    ZeilenZaehler::zaehlen(true);
    const std::int64_t vorher = ZeilenZaehler::gemacht();
    // Flushing first sends earlier buffered output to the real stdout; the flush after the call
    // drains the verb's output into /dev/null before fd 1 is restored.
    std::fflush(stdout);
    // A duplicate of the original stdout, needed to put it back after the call.
    const int ausgabe = ::dup(STDOUT_FILENO);
    const int nichts = ::open("/dev/null", O_WRONLY);
    ::dup2(nichts, STDOUT_FILENO);
    // The files used here are unprotected, so no master password has to be read from this input.
    cli::Eingabe eingabe;
    // Runs parse and execute in this process, so the counter sees every row object the verb
    // creates.
    status = cli::ausfuehren(cli::parsen(argumente), eingabe);
    std::fflush(stdout);
    ::dup2(ausgabe, STDOUT_FILENO);
    ::close(ausgabe);
    ::close(nichts);
    ZeilenZaehler::zaehlen(false);
    return ZeilenZaehler::gemacht() - vorher;
}

} // namespace

void TestCli::lesendeBefehleMachenKeineZeilen_data()
{
    QTest::addColumn<QStringList>("argumente"); // after the verb and the file
    QTest::addColumn<QString>("verb");
    QTest::newRow("show") << QStringList{u"Bank"_s} << u"show"_s;
    QTest::newRow("show --json") << QStringList{u"bank"_s, u"--json"_s} << u"show"_s;
    QTest::newRow("show -a") << QStringList{u"Bank"_s, u"-a"_s, u"password"_s} << u"show"_s;
    // Row 3 is the lower-case amazon, the second of the two ambiguous matches.
    QTest::newRow("show --row") << QStringList{u"amazon"_s, u"--row"_s, u"3"_s} << u"show"_s;
    QTest::newRow("ls") << QStringList{} << u"ls"_s;
    QTest::newRow("ls --json") << QStringList{u"--json"_s} << u"ls"_s;
    QTest::newRow("ls --category") << QStringList{u"--category"_s, u"Geld"_s} << u"ls"_s;
    QTest::newRow("search") << QStringList{u"Bank"_s, u"--column"_s, u"1"_s} << u"search"_s;
}

void TestCli::lesendeBefehleMachenKeineZeilen()
{
    // The same entries alone and among 500 others: the verb makes as many row objects for both,
    // none for a row it only passes by.
    QFETCH(QStringList, argumente);
    QFETCH(QString, verb);
    KopfDaten kopf;
    kopf.kennwort = "";
    // The 500 extra entries are labelled "Sonstiges N" in category Anderes, so none of them
    // matches Bank, amazon or category Geld.
    const std::vector<EintragDaten> wenige{eintrag("Bank"), eintrag("Amazon"), eintrag("amazon")};
    std::vector<EintragDaten> viele = wenige;
    for (int i = 0; i < 500; ++i) {
        EintragDaten e = eintrag("Sonstiges " + QByteArray::number(i));
        e.kategorie = "Anderes";
        viele.push_back(e);
    }
    QVERIFY(testhilfe::schreiben(pfad(u"wenige.passwort"_s), testhilfe::datei(kopf, wenige)));
    QVERIFY(testhilfe::schreiben(pfad(u"viele.passwort"_s), testhilfe::datei(kopf, viele)));
    int status = -1;
    const std::int64_t beiWenigen = gemachteZeilen(QStringList{verb, pfad(u"wenige.passwort"_s)} + argumente, status);
    QCOMPARE(status, 0);
    const std::int64_t beiVielen = gemachteZeilen(QStringList{verb, pfad(u"viele.passwort"_s)} + argumente, status);
    QCOMPARE(status, 0);
    // Equal counts show that the extra rows create no row objects.
    QCOMPARE(beiVielen, beiWenigen);
}

void TestCli::keineSpeicherabbilder()
{
    // While it waits for the master password the file is about to be open: no core file.
    struct rlimit grenze
    {};
    QCOMPARE(getrlimit(RLIMIT_CORE, &grenze), 0);
    // With a hard limit of 0 the child could not allow core files, and the check would prove
    // nothing.
    if (grenze.rlim_max == 0)
        QSKIP("Speicherabbilder sind auf diesem Rechner ohnehin ausgeschaltet");
    QProcess p;
    // The child starts with core files allowed, so that only the program itself can switch them off.
    p.setChildProcessModifier([] {
        struct rlimit erlaubt
        {};
        if (getrlimit(RLIMIT_CORE, &erlaubt) == 0) {
            erlaubt.rlim_cur = erlaubt.rlim_max;
            setrlimit(RLIMIT_CORE, &erlaubt);
        }
    });
    // No input is written yet, so the CLI waits for the master password while its limits are
    // polled.
    p.start(QStringLiteral(TRESORIA_CLI), {u"ls"_s, pfad(), u"-u"_s, u"max"_s});
    QVERIFY(p.waitForStarted());
    // Per-process limits as exposed by Linux.
    QFile grenzen(u"/proc/%1/limits"_s.arg(p.processId()));
    // "Max core file size  SOFT  HARD  bytes"; the limit is set first thing in main.
    QByteArray weich;
    // Up to 250 polls 20 ms apart, about five seconds, stopping as soon as the soft value reads 0.
    for (int i = 0; i < 250 && weich != "0"; ++i) {
        QTest::qWait(20);
        if (!grenzen.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = grenzen.readAll();
        grenzen.close();
        const qsizetype stelle = text.indexOf("Max core file size");
        if (stelle >= 0)
            weich = text.mid(stelle, text.indexOf('\n', stelle) - stelle).simplified().split(' ').value(4);
    }
    // Sending the password lets the child finish, so waitForFinished does not time out.
    p.write("Geheim\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished());
    QCOMPARE(weich, QByteArray("0"));
}

void TestCli::dateigroessengrenzeBeendetNichtDasProgramm()
{
    // A file-size limit (ulimit -f) below the new file's size: a German message, exit 1, the old
    // file unchanged — not a process killed by SIGXFSZ.
    const QByteArray vorher = testhilfe::lesen(pfad());
    QProcess p;
    p.setChildProcessModifier([] {
        // Soft and hard limit are both 4000 bytes, so the program cannot raise it again.
        const struct rlimit grenze
        {
            4000, 4000
        };
        setrlimit(RLIMIT_FSIZE, &grenze);
    });
    p.setWorkingDirectory(m_dir.path());
    p.start(QStringLiteral(TRESORIA_CLI), {u"add"_s, pfad(), u"-u"_s, u"max"_s, u"--label"_s, u"Neu"_s});
    QVERIFY(p.waitForStarted());
    p.write("Geheim\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished());
    // NormalExit means the process was not ended by a signal.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(u"Die Datei ist zu groß"_s));
    // The old file survives byte for byte.
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
}

void TestCli::version_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addRow("--version") << QStringList{u"--version"_s};
    QTest::addRow("-V") << QStringList{u"-V"_s};
}

void TestCli::version()
{
    QFETCH(QStringList, argumente);
    const Lauf l = starten(argumente);
    QCOMPARE(l.status, 0);
    // stdout must be exactly the program name, a space, the version text and a newline, with
    // nothing on stderr.
    QCOMPARE(l.aus, u"tresoria-cli "_s + QLatin1StringView(tresoria::VersionText) + u'\n');
    QCOMPARE(l.fehler, QString());
}

// Starts a QCoreApplication and runs every slot; the moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
