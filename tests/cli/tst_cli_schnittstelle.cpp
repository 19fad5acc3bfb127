// tresoria-cli as scripts use it: the earlier spellings of options and verbs, JSON that is the
// same in every locale, values that show -a hands over unchanged into a pipe and unambiguous on
// a terminal, and "-" as the standard input and output of import and export.
#include "cliaufruf.h"
#include "dateibauer.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using testhilfe::EintragDaten;

namespace {

using Lauf = testhilfe::CliLauf;

// Builds entry data with the label stored as field 0 of the field map, replacing any field 0
// already in felder, and the category kept beside the fields.
EintragDaten eintrag(const QByteArray& bezeichnung, const QMap<int, QByteArray>& felder, const QByteArray& kategorie)
{
    EintragDaten e;
    e.kategorie = kategorie;
    e.felder = felder;
    e.felder.insert(0, bezeichnung);
    return e;
}

// Stored values a script must get back exactly: a backslash before n, a tab, a line break and
// text beyond ASCII (ü, ß, € in Windows-1252).
const QByteArray Backslash = "ab\\ncd";
const QByteArray Tab = "a\tb";
const QByteArray Zeilenumbruch = "zeile1\nzeile2";
// The \x65 is written as an escape because a plain e right after \xdf would be read as another hex
// digit of that escape.
const QByteArray Umlaute = "Gr\xfc\xdf\x65 \x80";

// Takes the list by value and returns it sorted, so two key lists compare equal whatever order
// they were written in.
QStringList sortiert(QStringList liste)
{
    liste.sort();
    return liste;
}

} // namespace

// A Qt Test case whose slots each run tresoria-cli as a separate process in m_dir; init rewrites
// both password files before every test function.
class TestCliSchnittstelle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fruehereSchreibweisen_data();
    void fruehereSchreibweisen();
    void jsonInJederSprache_data();
    void jsonInJederSprache();
    void rohNurInPipes();
    void exportUndImportUeberStandardkanaele();

private:
    // Runs the program in m_dir. By default the standard input is the single line Geheim, which
    // the tests send as the master password, and the locale is German, so the German messages
    // compared below apply.
    Lauf starten(const QStringList& argumente, const QByteArray& eingabe = "Geheim\n",
                 const QString& sprache = u"de_DE.UTF-8"_s) const
    {
        return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir.path(), argumente, eingabe, {}, sprache);
    }
    // The output of tresoria-cli with a terminal as its standard input and output.
    QByteArray amTerminal(const QStringList& argumente) const;
    // Absolute path of a name inside the temporary folder; with no name, the password file init
    // writes.
    QString pfad(const QString& name = u"test.passwort"_s) const { return m_dir.filePath(name); }
    // Created once with the object, so every test function shares this folder: init overwrites the
    // two password files, but other files such as alt.csv stay for the next test.
    QTemporaryDir m_dir;
};

// Rewrites both files before each test function, so a test that adds entries leaves no trace in
// the next one.
void TestCliSchnittstelle::init()
{
    QVERIFY(m_dir.isValid());
    // test.passwort holds Bank with ordinary values and Roh with the four awkward values under
    // fields 2, 3, 4 and 7, which rohNurInPipes asks for by column name.
    QVERIFY(testhilfe::schreiben(
        pfad(),
        testhilfe::datei({}, {eintrag("Bank", {{2, "hans"}, {3, "Xq7#mK9!pLw2vR4z"}, {5, "https://bank.de"}}, "Geld"),
                              eintrag("Roh", {{2, Tab}, {3, Backslash}, {4, Umlaute}, {7, Zeilenumbruch}}, "Test")})));
    // The same without a master password, for a terminal that types none.
    testhilfe::KopfDaten offen;
    offen.kennwort = "";
    QVERIFY(testhilfe::schreiben(
        pfad(u"offen.passwort"_s),
        testhilfe::datei(offen, {eintrag("Roh", {{2, Tab}, {3, Backslash}, {4, Umlaute}, {7, Zeilenumbruch}}, "")})));
}

// Each row pairs an older argument list with the current one and the standard input both get. Some
// rows pass a word list file that does not exist or a length or memory of 0, so both spellings may
// fail; only equal outcomes are required.
void TestCliSchnittstelle::fruehereSchreibweisen_data()
{
    QTest::addColumn<QStringList>("frueher");
    QTest::addColumn<QStringList>("jetzt");
    QTest::addColumn<QByteArray>("eingabe");
    const QString f = u"test.passwort"_s;
    // The file and user arguments shared by most rows; options are appended after them.
    const QStringList anmeldung{f, u"-u"_s, u"max"_s};
    QTest::addRow("ls --kategorie") << QStringList{u"ls"_s} + anmeldung + QStringList{u"--kategorie"_s, u"geld"_s}
                                    << QStringList{u"ls"_s} + anmeldung + QStringList{u"--category"_s, u"geld"_s}
                                    << QByteArray("Geheim\n");
    // Besides the option, the column names differ: the older list names fields in German, the
    // current one as username and PASSWORD in upper case.
    QTest::addRow("show --feld mit Spaltennamen")
        << QStringList{u"show"_s,         f,       u"Bank"_s,    u"-u"_s, u"max"_s, u"--feld"_s,
                       u"Benutzername"_s, u"-a"_s, u"Passwort"_s}
        << QStringList{u"show"_s, f, u"Bank"_s, u"-u"_s, u"max"_s, u"--field"_s, u"username"_s, u"-a"_s, u"PASSWORD"_s}
        << QByteArray("Geheim\n");
    QTest::addRow("show --staerke") << QStringList{u"show"_s, f, u"Bank"_s, u"-u"_s, u"max"_s, u"--staerke"_s}
                                    << QStringList{u"show"_s, f, u"Bank"_s, u"-u"_s, u"max"_s, u"--strength"_s}
                                    << QByteArray("Geheim\n");
    QTest::addRow("pruefen") << QStringList{u"pruefen"_s} + anmeldung << QStringList{u"analyze"_s} + anmeldung
                             << QByteArray("Geheim\n");
    QTest::addRow("--hohe-kosten-erlauben")
        << QStringList{u"ls"_s} + anmeldung + QStringList{u"--hohe-kosten-erlauben"_s}
        << QStringList{u"ls"_s} + anmeldung + QStringList{u"--allow-high-cost"_s} << QByteArray("Geheim\n");
    QTest::addRow("--verschluesseln --kdf-speicher")
        << QStringList{u"db-create"_s,        u"neu.passwort"_s,   u"-u"_s, u"max"_s,
                       u"--verschluesseln"_s, u"--kdf-speicher"_s, u"0"_s}
        << QStringList{u"db-create"_s, u"neu.passwort"_s, u"-u"_s, u"max"_s, u"--encrypt"_s, u"--kdf-memory"_s, u"0"_s}
        << QByteArray();
    QTest::addRow("--kdf-durchgaenge") << QStringList{u"db-create"_s,        u"neu.passwort"_s,      u"-u"_s, u"max"_s,
                                                      u"--verschluesseln"_s, u"--kdf-durchgaenge"_s, u"11"_s}
                                       << QStringList{u"db-create"_s, u"neu.passwort"_s,     u"-u"_s, u"max"_s,
                                                      u"--encrypt"_s, u"--kdf-iterations"_s, u"11"_s}
                                       << QByteArray();
    QTest::addRow("convert --entschluesseln --ja")
        << QStringList{u"convert"_s} + anmeldung + QStringList{u"--entschluesseln"_s, u"--ja"_s}
        << QStringList{u"convert"_s} + anmeldung + QStringList{u"--decrypt"_s, u"--yes"_s} << QByteArray("Geheim\n");
    QTest::addRow("import --kuerzen --ueberspringen")
        << QStringList{u"import"_s, f, u"quelle.csv"_s, u"--kuerzen"_s, u"--ueberspringen"_s}
        << QStringList{u"import"_s, f, u"quelle.csv"_s, u"--truncate"_s, u"--skip"_s} << QByteArray();
    // mid(0, 1) keeps only the file name, so the output path alt.csv follows it before -u max; the
    // test writes alt.csv before each run, so both spellings meet an existing file to replace.
    QTest::addRow("export --ersetzen") << QStringList{u"export"_s} + anmeldung.mid(0, 1) +
                                              QStringList{u"alt.csv"_s, u"--format"_s, u"csv"_s,
                                                          u"-u"_s,      u"max"_s,      u"--ersetzen"_s}
                                       << QStringList{u"export"_s} + anmeldung.mid(0, 1) +
                                              QStringList{u"alt.csv"_s, u"--format"_s, u"csv"_s,
                                                          u"-u"_s,      u"max"_s,      u"--overwrite"_s}
                                       << QByteArray("Geheim\n");
    // The input is the master password line followed by the new entry's fields as name=value
    // lines.
    QTest::addRow("add --felder-von-stdin") << QStringList{u"add"_s} + anmeldung + QStringList{u"--felder-von-stdin"_s}
                                            << QStringList{u"add"_s} + anmeldung + QStringList{u"--fields-from-stdin"_s}
                                            << QByteArray("Geheim\nlabel=Neu\nPin=1\n");
    QTest::addRow("passphrase --woerter --trenner --wortliste")
        << QStringList{u"passphrase"_s, u"--woerter"_s,   u"3"_s,        u"--trenner"_s,
                       u"+"_s,          u"--wortliste"_s, u"fehlt.txt"_s}
        << QStringList{u"passphrase"_s, u"--words"_s, u"3"_s, u"--separator"_s, u"+"_s, u"--wordlist"_s, u"fehlt.txt"_s}
        << QByteArray();
    QTest::addRow("generate --symbole") << QStringList{u"generate"_s, u"--symbole"_s, u"--length"_s, u"0"_s}
                                        << QStringList{u"generate"_s, u"--symbols"_s, u"--length"_s, u"0"_s}
                                        << QByteArray();
}

// An earlier spelling does exactly what the current one does: same status, same outputs.
void TestCliSchnittstelle::fruehereSchreibweisen()
{
    QFETCH(QStringList, frueher);
    QFETCH(QStringList, jetzt);
    QFETCH(QByteArray, eingabe);
    // Written again before the second run as well, because the export row replaces alt.csv;
    // otherwise the second run would meet the file the first one wrote.
    QVERIFY(testhilfe::schreiben(pfad(u"alt.csv"_s), "alt\n"));
    const Lauf a = starten(frueher, eingabe);
    QVERIFY(testhilfe::schreiben(pfad(u"alt.csv"_s), "alt\n"));
    const Lauf b = starten(jetzt, eingabe);
    // An unknown option would make both runs fail in the same way, so equal results alone would
    // not prove that the older spelling is accepted.
    QVERIFY2(!a.fehler.contains(u"Unbekannte Option"_s), qPrintable(a.fehler));
    QCOMPARE(a.status, b.status);
    QCOMPARE(a.aus, b.aus);
    QCOMPARE(a.fehler, b.fehler);
}

// Each row gives the arguments, the one top-level key besides format that holds the data, and the
// exact key set of the first object found there.
void TestCliSchnittstelle::jsonInJederSprache_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QStringList>("schluessel");
    // This local list hides the helper eintrag for the rest of the function.
    const QStringList eintrag{u"row"_s,      u"label"_s,           u"category"_s, u"username"_s,
                              u"password"_s, u"customer_number"_s, u"url"_s,      u"email"_s,
                              u"notes"_s,    u"last_modified"_s};
    const QStringList anmeldung{u"test.passwort"_s, u"-u"_s, u"max"_s, u"--json"_s};
    QTest::addRow("ls") << QStringList{u"ls"_s} + anmeldung << u"entries"_s << eintrag;
    QTest::addRow("search") << QStringList{u"search"_s, u"test.passwort"_s, u"bank"_s, u"-u"_s, u"max"_s, u"--json"_s}
                            << u"entries"_s << eintrag;
    // With --strength each entry gains two keys beyond the usual ten.
    QTest::addRow("show --strength") << QStringList{u"show"_s, u"test.passwort"_s, u"Bank"_s,      u"-u"_s,
                                                    u"max"_s,  u"--json"_s,        u"--strength"_s}
                                     << u"entries"_s << eintrag + QStringList{u"strength"_s, u"strength_level"_s};
    // db-info reports a single object under file rather than an array; its entries key is a field
    // of that object.
    QTest::addRow("db-info") << QStringList{u"db-info"_s} + anmeldung << u"file"_s
                             << QStringList{
                                    u"label"_s,          u"created"_s,    u"database_id"_s,         u"entries"_s,
                                    u"protected"_s,      u"encryption"_s, u"auto_logout_minutes"_s, u"options"_s,
                                    u"conflict_copies"_s};
}

// The same bytes under every locale, with the keys of the manual page and ISO dates.
void TestCliSchnittstelle::jsonInJederSprache()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, liste);
    QFETCH(QStringList, schluessel);
    // The C locale run is the reference: every other locale must give the same status and
    // byte-for-byte the same standard output.
    const Lauf c = starten(argumente, "Geheim\n", u"C"_s);
    QCOMPARE(c.status, 0);
    for (const QString& sprache : {u"de_DE.UTF-8"_s, u"fr_FR.UTF-8"_s, u"ja_JP.UTF-8"_s}) {
        const Lauf l = starten(argumente, "Geheim\n", sprache);
        QCOMPARE(l.status, 0);
        QCOMPARE(l.aus, c.aus);
    }
    QJsonParseError fehler;
    // object() of a document that failed to parse is empty, so the parse error is checked right
    // away instead of surfacing later as a key mismatch.
    const QJsonObject wurzel = QJsonDocument::fromJson(c.aus.toUtf8(), &fehler).object();
    QCOMPARE(fehler.error, QJsonParseError::NoError);
    // The root must hold exactly format and the data key, nothing more.
    QCOMPARE(sortiert(wurzel.keys()), sortiert({u"format"_s, liste}));
    QCOMPARE(wurzel.value(u"format"_s).toInt(), 1);
    const QJsonValue inhalt = wurzel.value(liste);
    // ls, search and show give an array, of which only the first element is checked; db-info gives
    // an object, which is used directly.
    const QJsonObject erstes = inhalt.isArray() ? inhalt.toArray().at(0).toObject() : inhalt.toObject();
    QCOMPARE(sortiert(erstes.keys()), sortiert(schluessel));
    // Four-digit year, two-digit month and day, optionally T with hours, minutes and seconds; a
    // zone suffix or fractional seconds would not match.
    static const QRegularExpression iso(u"^\\d{4}-\\d{2}-\\d{2}(T\\d{2}:\\d{2}:\\d{2})?$"_s);
    // The db-info object carries created and entry objects carry last_modified; whichever is
    // present is checked.
    const QString datum = erstes.value(erstes.contains(u"created"_s) ? u"created"_s : u"last_modified"_s).toString();
    QVERIFY2(iso.match(datum).hasMatch(), qPrintable(datum));
}

// Runs the program under a pseudo-terminal, so it sees a terminal on standard input, output and
// error. It collects everything written there and returns it with CR LF turned back into LF, or,
// when the child fails, with the raw wait status put in front.
QByteArray TestCliSchnittstelle::amTerminal(const QStringList& argumente) const
{
    // argv[0] is the program path itself, then the arguments as UTF-8; argv points into the
    // buffers of teile, which must therefore stay alive until execv.
    QList<QByteArray> teile{QByteArrayLiteral(TRESORIA_CLI)};
    for (const QString& a : argumente)
        teile << a.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& t : teile)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    // Prepared before fork, so the child only calls chdir, setenv and execv before the program
    // replaces it.
    const QByteArray ordner = QFile::encodeName(m_dir.path());
    int terminal = -1;
    // The parent gets the master side in terminal; the child's three standard streams are the
    // slave side, so messages on standard error land in the same text.
    const pid_t kind = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (kind < 0)
        return {};
    // In the child, exit codes 126 and 127 mark a failed chdir or execv and then appear in the
    // returned status line.
    if (kind == 0) {
        if (::chdir(ordner.constData()) != 0)
            ::_exit(126);
        ::setenv("LC_ALL", "de_DE.UTF-8", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    QByteArray aus;
    char puffer[4096];
    // Reads until the master side stops giving data; an interrupted read is retried, while a zero
    // read or any other error also ends collecting.
    for (;;) {
        const ssize_t n = ::read(terminal, puffer, sizeof puffer);
        if (n > 0)
            aus.append(puffer, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the program has ended
    }
    ::close(terminal);
    // A child that fails or is killed returns the raw wait status with its output, so a failed
    // comparison shows what went wrong.
    int status = 0;
    ::waitpid(kind, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "Status " + QByteArray::number(status) + ": " + aus;
    // The terminal's output processing turns each LF into CR LF by default; undoing it lets the
    // expected text use plain line breaks.
    return aus.replace("\r\n", "\n");
}

// Into a pipe, show -a hands over the stored value byte for byte (as UTF-8); on a terminal the
// backslash is escaped along with the control characters, so no two values look alike.
void TestCliSchnittstelle::rohNurInPipes()
{
    // The fields are named in mixed spellings (lower case, German, upper case) and are printed one
    // per line in the order asked.
    const QStringList felder{u"-a"_s, u"password"_s,        u"-a"_s, u"Benutzername"_s,
                             u"-a"_s, u"CUSTOMER_NUMBER"_s, u"-a"_s, u"notes"_s};
    const Lauf pipe = starten(QStringList{u"show"_s, u"test.passwort"_s, u"Roh"_s, u"-u"_s, u"max"_s} + felder);
    QCOMPARE(pipe.status, 0);
    // Expected in order: the password is backslash-n as two characters, the username a real tab,
    // the customer number the Windows-1252 text as UTF-8, and the notes a real line break, so
    // zeile1 and zeile2 arrive as two lines.
    QCOMPARE(pipe.aus.toUtf8(), QByteArray("ab\\ncd\na\tb\nGrüße €\nzeile1\nzeile2\n"));

    // offen.passwort is used because nothing types a master password at this terminal.
    const QByteArray terminal = amTerminal(QStringList{u"show"_s, u"offen.passwort"_s, u"Roh"_s} + felder);
    // On the terminal the backslash is doubled, the tab shows as \t and the line break as \n,
    // while the non-ASCII text passes unchanged; the stored backslash-n and a real line break thus
    // no longer print alike.
    QCOMPARE(terminal, QByteArray("ab\\\\ncd\na\\tb\nGrüße €\nzeile1\\nzeile2\n"));
}

// export F - writes the export to standard output (no file named "-"), import G - reads it from
// standard input after the master password's line.
void TestCliSchnittstelle::exportUndImportUeberStandardkanaele()
{
    // With - as the target, the CSV goes to standard output and the count message to standard
    // error, so the exported data stays unmixed.
    const Lauf e = starten({u"export"_s, u"test.passwort"_s, u"-"_s, u"--format"_s, u"csv"_s, u"-u"_s, u"max"_s});
    QCOMPARE(e.status, 0);
    QVERIFY2(e.fehler.contains(u"2 Einträge auf die Standardausgabe exportiert."_s), qPrintable(e.fehler));
    QVERIFY(e.aus.startsWith(u"\"Group\",\"Title\""_s));
    // No file literally named - may appear in the working folder.
    QVERIFY(!QFileInfo::exists(pfad(u"-"_s)));

    testhilfe::KopfDaten kopf;
    kopf.datenbankId = 12;
    // An empty password file with its own header serves as the import target.
    QVERIFY(testhilfe::schreiben(pfad(u"ziel.passwort"_s), testhilfe::datei(kopf, {})));
    // The password line comes first and the exported CSV follows it, because the program reads the
    // master password before taking the rest of standard input as the source.
    const Lauf i = starten({u"import"_s, u"ziel.passwort"_s, u"-"_s, u"-u"_s, u"max"_s}, "Geheim\n" + e.aus.toUtf8());
    QCOMPARE(i.status, 0);
    QVERIFY2(i.fehler.contains(u"2 Einträge importiert"_s), qPrintable(i.fehler));
    // Roh is shown from both files for three fields; equal output shows that the tab, the
    // backslash and the label survived export and import.
    for (const char* feld : {"password", "username", "label"}) {
        const QStringList a{u"-a"_s, QString::fromLatin1(feld)};
        QCOMPARE(starten(QStringList{u"show"_s, u"ziel.passwort"_s, u"Roh"_s, u"-u"_s, u"max"_s} + a).aus,
                 starten(QStringList{u"show"_s, u"test.passwort"_s, u"Roh"_s, u"-u"_s, u"max"_s} + a).aus);
    }
}

QTEST_GUILESS_MAIN(TestCliSchnittstelle)
#include "tst_cli_schnittstelle.moc"
