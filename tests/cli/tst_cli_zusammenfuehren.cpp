// tresoria-cli merge on real files: what the target holds afterwards under each choice, that the
// source never changes and the target only on success, tampered rows kept as bytes, other master
// passwords and database numbers, plain with encrypted; and db-info naming the conflict copies.
#include "cliaufruf.h"
#include "dateibauer.h"

#include "passwortdatei/container.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using testhilfe::EintragDaten;
using testhilfe::KopfDaten;

using Eintraege = std::vector<EintragDaten>;
// These declarations let the QTest data columns and QFETCH carry record lists and file headers by
// value.
Q_DECLARE_METATYPE(Eintraege)
Q_DECLARE_METATYPE(KopfDaten)

namespace {

using Lauf = testhilfe::CliLauf;

// Builds one record for the file builder: field 0 holds the label, 2 the user, 3 the password and
// 5 the lowercased label plus ".de". For example, eintrag("Mail", "anna", "m1") yields field 5
// "mail.de", category "Privat", database number 4711 and day 46361.0.
EintragDaten eintrag(const QByteArray& bezeichnung, const QByteArray& benutzer, const QByteArray& passwort,
                     double tag = 46361.0, std::int16_t datenbankId = 4711)
{
    EintragDaten e;
    e.datenbankId = datenbankId;
    e.datum = tag;
    e.kategorie = "Privat";
    e.felder = {{0, bezeichnung}, {2, benutzer}, {3, passwort}, {5, bezeichnung.toLower() + ".de"}};
    return e;
}

const EintragDaten Mail = eintrag("Mail", "anna", "m1");
const EintragDaten Shop = eintrag("Shop", "bert", "s1");
const EintragDaten BankAlt = eintrag("Bank", "anna", "alt", 46361.0);
const EintragDaten BankNeu = eintrag("Bank", "anna", "neu", 46365.0);
// A record of another file (database number 99).
const EintragDaten Fremd = eintrag("Fremd", "x", "f1", 46361.0, 99);

} // namespace

// Each test runs the real command-line program against files in one temporary folder, then reads
// the result back through the program's own ls command.
class TestCliZusammenfuehren : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void zusammenfuehren_data();
    void zusammenfuehren();
    void verschluesseltMitUnverschluesselt_data();
    void verschluesseltMitUnverschluesselt();
    void berichtWirdNieErsetzt();
    void dieselbeDateiUndFalscheWahl();
    void dbInfoNenntKonfliktkopien();
    void fremdeKopie();
    void berichtNichtGeschrieben();

private:
    // The working directory is the temporary folder, so a relative report path such as
    // "bericht.csv" lands next to the password files. eingabe holds the typed answers one per
    // line, e.g. "Geheim\nAnders\n" for the target's and then the source's master password.
    Lauf starten(const QStringList& argumente, const QByteArray& eingabe = {}) const
    {
        return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir.path(), argumente, eingabe);
    }
    QString ziel() const { return m_dir.filePath(u"tresor.passwort"_s); }
    // The source has the target's name with a sync-conflict part in the middle.
    // dbInfoNenntKonfliktkopien relies on db-info finding it as a conflict copy of the target by
    // that name.
    QString quelle() const { return m_dir.filePath(u"tresor.sync-conflict-20261213-101500-ABCDEF1.passwort"_s); }
    // "label/password" of every row in file order (a tampered row reads as the program shows it).
    QStringList inhalt(const QString& pfad, const QByteArray& kennwort = "Geheim\n") const
    {
        // --show-protected makes the password field appear in the JSON, so a changed password is
        // visible in the comparison.
        const Lauf l = starten({u"ls"_s, pfad, u"-u"_s, u"Max"_s, u"--json"_s, u"--show-protected"_s}, kennwort);
        // A failed ls comes back as a single "ls: <error>" line instead of an empty list, so the
        // later QCOMPARE shows why the file could not be read.
        if (l.status != 0)
            return {u"ls: "_s + l.fehler};
        QStringList t;
        // Only the label and password of each object in the top-level "entries" array are kept;
        // all other fields of a row are ignored.
        const QJsonArray eintraege = QJsonDocument::fromJson(l.aus.toUtf8()).object()[u"entries"_s].toArray();
        for (const QJsonValue& e : eintraege)
            t << e[u"label"_s].toString() + u'/' + e[u"password"_s].toString();
        return t;
    }
    // One folder serves every test function and data row of this object; init empties it in
    // between.
    QTemporaryDir m_dir;
};

void TestCliZusammenfuehren::init()
{
    QVERIFY(m_dir.isValid());
    // init runs before every data row, so a report, a renamed ".zusammengefuehrt" copy or a link
    // left by an earlier case cannot influence the next one. Hidden files are removed too, but
    // subfolders are not.
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(m_dir.filePath(name));
}

void TestCliZusammenfuehren::zusammenfuehren_data()
{
    QTest::addColumn<Eintraege>("zielEintraege");
    QTest::addColumn<KopfDaten>("quellKopf");
    QTest::addColumn<Eintraege>("quellEintraege");
    QTest::addColumn<QStringList>("optionen");
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("danach"); // empty: the target is unchanged, byte for byte

    // A default header matches the target's master password and database number; the other two
    // headers each change exactly one of these.
    KopfDaten gleich;
    KopfDaten anderesKennwort;
    anderesKennwort.kennwort = "Anders";
    KopfDaten andereNummer;
    andereNummer.datenbankId = 1234;
    // Shop gets the source's database number 1234 here so it matches its own header rather than
    // reading as a row of another file.
    EintragDaten shopAndereNummer = Shop;
    shopAndereNummer.datenbankId = 1234;

    // Mail is on both sides and must appear only once; Shop is new from the source; BankAlt stays.
    // The comparison is sorted, so the row order in the file does not matter.
    QTest::addRow("gleiche einmal, eine Seite hinzu, nichts gelöscht")
        << Eintraege{Mail, BankAlt} << gleich << Eintraege{Shop, Mail} << QStringList{} << QByteArray("Geheim\n") << 0
        << QStringList{u"Bank/alt"_s, u"Mail/m1"_s, u"Shop/s1"_s};
    // When the source brings nothing new, the run succeeds with status 0 but the target must stay
    // byte for byte the same.
    QTest::addRow("nichts Neues: nichts geschrieben") << Eintraege{Mail, Shop} << gleich << Eintraege{Shop}
                                                      << QStringList{} << QByteArray("Geheim\n") << 0 << QStringList{};
    // An unresolved conflict ends with status 3 and writes nothing. Shop, though free of conflict,
    // is not added either.
    QTest::addRow("Konflikt ohne Wahl: aufgelistet, nichts geschrieben")
        << Eintraege{BankAlt} << gleich << Eintraege{BankNeu, Shop} << QStringList{} << QByteArray("Geheim\n") << 3
        << QStringList{};
    QTest::addRow("Konflikt, abbrechen") << Eintraege{BankAlt} << gleich << Eintraege{BankNeu, Shop}
                                         << QStringList{u"--conflicts=cancel"_s} << QByteArray("Geheim\n") << 3
                                         << QStringList{};
    QTest::addRow("Konflikt, beide") << Eintraege{BankAlt} << gleich << Eintraege{BankNeu, Shop}
                                     << QStringList{u"--conflicts=both"_s} << QByteArray("Geheim\n") << 0
                                     << QStringList{u"Bank/alt"_s, u"Bank/neu"_s, u"Shop/s1"_s};
    // Choosing the newer side without --report counts as a wrong call (status 2), because the
    // replaced value would otherwise be lost without a record.
    QTest::addRow("Konflikt, neuere ohne Bericht: falscher Aufruf")
        << Eintraege{BankAlt} << gleich << Eintraege{BankNeu} << QStringList{u"--conflicts=newer"_s}
        << QByteArray("Geheim\n") << 2 << QStringList{};
    // Uses the German spellings of the options with the same effect as --conflicts=newer. Mail,
    // present only in the target, survives the replacement of Bank.
    QTest::addRow("Konflikt, neuere mit Bericht")
        << Eintraege{BankAlt, Mail} << gleich << Eintraege{BankNeu}
        << QStringList{u"--konflikte=neuere"_s, u"--report"_s, u"bericht.csv"_s} << QByteArray("Geheim\n") << 0
        << QStringList{u"Bank/neu"_s, u"Mail/m1"_s};
    // With "newer" the target's own newer Bank is kept over the source's older one, while the
    // conflict-free Shop is still added.
    QTest::addRow("Konflikt, Ziel neuer: bleibt")
        << Eintraege{BankNeu} << gleich << Eintraege{BankAlt, Shop} << QStringList{u"--conflicts=newer"_s}
        << QByteArray("Geheim\n") << 0 << QStringList{u"Bank/neu"_s, u"Shop/s1"_s};
    // Fremd carries database number 99 in a file of number 4711, so ls shows it as "WARNUNG/?".
    // The expected result holds exactly one such row.
    QTest::addRow("manipulierte Zeilen beider Seiten bleiben")
        << Eintraege{Mail, Fremd} << gleich << Eintraege{Fremd, Shop} << QStringList{} << QByteArray("Geheim\n") << 0
        << QStringList{u"Mail/m1"_s, u"Shop/s1"_s, u"WARNUNG/?"_s};
    // The source has another master password, so a second input line supplies it after the
    // target's.
    QTest::addRow("anderes Master-Passwort der Quelle")
        << Eintraege{Mail} << anderesKennwort << Eintraege{Shop} << QStringList{} << QByteArray("Geheim\nAnders\n") << 0
        << QStringList{u"Mail/m1"_s, u"Shop/s1"_s};
    QTest::addRow("falsches Master-Passwort der Quelle")
        << Eintraege{Mail} << anderesKennwort << Eintraege{Shop} << QStringList{} << QByteArray("Geheim\nFalsch\n") << 1
        << QStringList{};
    // The other source user is asked for its own password; the second "Geheim" line does not give
    // it access, so the run fails with status 1.
    QTest::addRow("anderer Benutzer der Quelle")
        << Eintraege{Mail} << gleich << Eintraege{Shop} << QStringList{u"--quell-benutzer"_s, u"Moritz"_s}
        << QByteArray("Geheim\nGeheim\n") << 1 << QStringList{};
    // The source's header and rows both carry number 1234, yet its rows still merge into the
    // target as readable entries.
    QTest::addRow("andere Datenbanknummer: Einträge des Ziels")
        << Eintraege{Mail} << andereNummer << Eintraege{shopAndereNummer} << QStringList{} << QByteArray("Geheim\n")
        << 0 << QStringList{u"Mail/m1"_s, u"Shop/s1"_s};
}

void TestCliZusammenfuehren::zusammenfuehren()
{
    QFETCH(Eintraege, zielEintraege);
    QFETCH(KopfDaten, quellKopf);
    QFETCH(Eintraege, quellEintraege);
    QFETCH(QStringList, optionen);
    QFETCH(QByteArray, eingabe);
    QFETCH(int, status);
    QFETCH(QStringList, danach);

    // The target always gets the default header, so only the source varies in password or number.
    const QByteArray zielBytes = testhilfe::datei({}, zielEintraege);
    const QByteArray quellBytes = testhilfe::datei(quellKopf, quellEintraege);
    QVERIFY(testhilfe::schreiben(ziel(), zielBytes));
    QVERIFY(testhilfe::schreiben(quelle(), quellBytes));

    const Lauf l = starten(QStringList{u"merge"_s, ziel(), quelle(), u"-u"_s, u"Max"_s} + optionen, eingabe);
    // QVERIFY2 prints the program's error and output, which is the only clue when the exit status
    // differs.
    QVERIFY2(l.status == status, qPrintable(l.fehler + l.aus));
    // Whatever the outcome, the source file must never be touched.
    QCOMPARE(testhilfe::lesen(quelle()), quellBytes);
    // Every case that expects failure or no change also requires that no report file was created.
    if (danach.isEmpty()) {
        QCOMPARE(testhilfe::lesen(ziel()), zielBytes);
        QVERIFY(!QFile::exists(m_dir.filePath(u"bericht.csv"_s)));
        return;
    }
    QStringList ist = inhalt(ziel());
    ist.sort();
    danach.sort();
    QCOMPARE(ist, danach);
    // The header stays byte for byte; a tampered row's slot too.
    const QByteArray neu = testhilfe::lesen(ziel());
    QCOMPARE(neu.left(937), zielBytes.left(937));
    // Only the tampered-row case has a target whose second row carries number 99. There the
    // target's original bytes for that row must still be present in the new file, not a rewritten
    // version.
    if (zielEintraege.size() > 1 && zielEintraege[1].datenbankId == 99)
        QVERIFY(neu.contains(testhilfe::eintrag(Fremd)));
    if (optionen.contains(u"bericht.csv"_s)) {
        QFile bericht(m_dir.filePath(u"bericht.csv"_s));
        QVERIFY(bericht.open(QIODevice::ReadOnly));
        const QByteArray csv = bericht.readAll();
        // The report must hold the replaced target value "alt" with its label and must not contain
        // the value that won, "neu".
        QVERIFY2(csv.contains("\"Bank\"") && csv.contains("\"alt\"") && !csv.contains("\"neu\""), csv.constData());
        // The report holds passwords, so neither group nor others may read it.
        QCOMPARE(bericht.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
}

void TestCliZusammenfuehren::verschluesseltMitUnverschluesselt_data()
{
    QTest::addColumn<bool>("zielVerschluesselt");
    QTest::addRow("Ziel verschlüsselt, Quelle nicht") << true;
    QTest::addRow("Quelle verschlüsselt, Ziel nicht") << false;
}

// The target keeps its own wrapping; an encrypted file is opened with the target's password when
// it fits.
void TestCliZusammenfuehren::verschluesseltMitUnverschluesselt()
{
    QFETCH(bool, zielVerschluesselt);
    QVERIFY(testhilfe::schreiben(ziel(), testhilfe::datei({}, {Mail})));
    QVERIFY(testhilfe::schreiben(quelle(), testhilfe::datei({}, {Shop})));
    const QString verschluesselt = zielVerschluesselt ? ziel() : quelle();
    // Either the target or the source is turned into an encrypted container first, with the
    // smallest KDF memory and iteration settings.
    Lauf l = starten({u"convert"_s, verschluesselt, u"-u"_s, u"Max"_s, u"--encrypt"_s, u"--kdf-memory"_s, u"1"_s,
                      u"--kdf-iterations"_s, u"1"_s},
                     "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    // The source bytes are taken after the conversion, since convert may just have rewritten the
    // source.
    const QByteArray quellBytes = testhilfe::lesen(quelle());

    // Only one password line is given, so the encrypted side must open with the target's password.
    l = starten({u"merge"_s, ziel(), quelle(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(quelle()), quellBytes);
    const QByteArray neu = testhilfe::lesen(ziel());
    // The merged target is a container exactly when it was one before, whichever side was plain.
    QCOMPARE(passwortdatei::container::istContainer(neu.constData(), neu.size()), zielVerschluesselt);
    QStringList ist = inhalt(ziel());
    ist.sort();
    QCOMPARE(ist, (QStringList{u"Mail/m1"_s, u"Shop/s1"_s}));
}

// The report is only ever a new file: an existing one stops the merge before the login.
void TestCliZusammenfuehren::berichtWirdNieErsetzt()
{
    const QByteArray zielBytes = testhilfe::datei({}, {BankAlt});
    QVERIFY(testhilfe::schreiben(ziel(), zielBytes));
    QVERIFY(testhilfe::schreiben(quelle(), testhilfe::datei({}, {BankNeu})));
    QVERIFY(testhilfe::schreiben(m_dir.filePath(u"bericht.csv"_s), "meins"));
    // A report path that is a link to the target is refused like an existing file. Otherwise
    // writing the report would overwrite the password file.
    QVERIFY(QFile::link(ziel(), m_dir.filePath(u"verweis.csv"_s)));
    for (const QString& bericht : {u"bericht.csv"_s, u"verweis.csv"_s}) {
        const Lauf l =
            starten({u"merge"_s, ziel(), quelle(), u"-u"_s, u"Max"_s, u"--conflicts=newer"_s, u"--report"_s, bericht},
                    "Geheim\n");
        QVERIFY2(l.status == 1, qPrintable(l.fehler));
        QCOMPARE(testhilfe::lesen(ziel()), zielBytes);
    }
    QCOMPARE(testhilfe::lesen(m_dir.filePath(u"bericht.csv"_s)), QByteArray("meins"));
}

void TestCliZusammenfuehren::dieselbeDateiUndFalscheWahl()
{
    const QByteArray zielBytes = testhilfe::datei({}, {Mail});
    QVERIFY(testhilfe::schreiben(ziel(), zielBytes));
    // The source is a symbolic link to the target, so both paths name one file, and the merge must
    // refuse with "dieselbe Datei".
    QVERIFY(QFile::link(ziel(), quelle()));
    Lauf l = starten({u"merge"_s, ziel(), quelle(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QCOMPARE(l.status, 1);
    QVERIFY2(l.fehler.contains(u"dieselbe Datei"_s), qPrintable(l.fehler));
    // An unknown conflict choice is a wrong call (status 2). This holds even without -u, so the
    // options are rejected before any login.
    l = starten({u"merge"_s, ziel(), quelle(), u"--conflicts=alle"_s}, "Geheim\n");
    QCOMPARE(l.status, 2);
    // A report combined with "both" is also a wrong call, since that choice replaces no value.
    l = starten({u"merge"_s, ziel(), quelle(), u"--conflicts=both"_s, u"--report=x.csv"_s}, "Geheim\n");
    QCOMPARE(l.status, 2);
    QCOMPARE(testhilfe::lesen(ziel()), zielBytes);
}

void TestCliZusammenfuehren::dbInfoNenntKonfliktkopien()
{
    QVERIFY(testhilfe::schreiben(ziel(), testhilfe::datei({}, {Mail})));
    QVERIFY(testhilfe::schreiben(quelle(), testhilfe::datei({}, {Shop})));
    Lauf l = starten({u"db-info"_s, ziel(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY2(l.aus.contains(quelle()), qPrintable(l.aus));
    l = starten({u"db-info"_s, ziel(), u"-u"_s, u"Max"_s, u"--json"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    const QJsonArray kopien =
        QJsonDocument::fromJson(l.aus.toUtf8()).object()[u"file"_s][u"conflict_copies"_s].toArray();
    // The JSON field file.conflict_copies must list exactly the one source path and nothing else.
    QCOMPARE(kopien, QJsonArray{quelle()});

    // Merged and moved aside, the copy is no longer listed.
    const QByteArray quellBytes = testhilfe::lesen(quelle());
    // --mark-merged renames the source to its name plus ".zusammengefuehrt" with unchanged bytes,
    // which takes it out of the conflict-copy list.
    l = starten({u"merge"_s, ziel(), quelle(), u"-u"_s, u"Max"_s, u"--mark-merged"_s}, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    QVERIFY(!QFile::exists(quelle()));
    QCOMPARE(testhilfe::lesen(quelle() + u".zusammengefuehrt"_s), quellBytes);
    l = starten({u"db-info"_s, ziel(), u"-u"_s, u"Max"_s, u"--json"_s}, "Geheim\n");
    QVERIFY(QJsonDocument::fromJson(l.aus.toUtf8()).object()[u"file"_s][u"conflict_copies"_s].toArray().isEmpty());
}

// A copy of another user is listed with a mark, and merged when the user names it.
void TestCliZusammenfuehren::fremdeKopie()
{
    QVERIFY(testhilfe::schreiben(ziel(), testhilfe::datei({}, {Mail})));
    QVERIFY(testhilfe::schreiben(quelle(), testhilfe::datei({}, {Shop})));
    // Giving the file away only works as root. Because of the short-circuit, chown is attempted
    // only when running as root; otherwise the test is skipped.
    if (::geteuid() != 0 || ::chown(QFile::encodeName(quelle()).constData(), 65534, 65534) != 0)
        QSKIP("Eine Datei einem anderen Benutzer zu geben braucht root.");
    Lauf l = starten({u"db-info"_s, ziel(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY2(l.aus.contains(quelle() + u" (gehört einem anderen Benutzer, nicht angeboten)"_s), qPrintable(l.aus));
    l = starten({u"merge"_s, ziel(), quelle(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    // The list is not sorted here, so Mail must come before Shop in file order.
    QCOMPARE(inhalt(ziel()), (QStringList{u"Mail/m1"_s, u"Shop/s1"_s}));
}

// The report cannot be written (every file stays at 0 bytes, as on a full disk): the reason and
// then, as a sentence of its own, that nothing was merged.
void TestCliZusammenfuehren::berichtNichtGeschrieben()
{
    const QByteArray zielBytes = testhilfe::datei({}, {BankAlt});
    QVERIFY(testhilfe::schreiben(ziel(), zielBytes));
    QVERIFY(testhilfe::schreiben(quelle(), testhilfe::datei({}, {BankNeu})));
    // The previous file-size limit is saved, so the test process gets it back after the run.
    rlimit vorher{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &vorher), 0);
    // With SIGXFSZ ignored, writing past the limit fails with an error instead of killing the
    // process. The ignored signal and the limit both carry over to the started program.
    const auto alterHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit voll = vorher;
    // Only the soft limit drops to 0 bytes, so the limit can be raised back to its saved value
    // afterwards.
    voll.rlim_cur = 0;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &voll), 0);
    const Lauf l = starten(
        {u"merge"_s, ziel(), quelle(), u"-u"_s, u"Max"_s, u"--conflicts=newer"_s, u"--report"_s, u"bericht.csv"_s},
        "Geheim\n");
    // The limit and the handler are restored before any check. A failing QVERIFY returns at once
    // and would otherwise leave the test process unable to write.
    setrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, alterHandler);
    QVERIFY2(l.status == 1, qPrintable(l.fehler));
    // The message must end with the separate sentence that nothing was merged.
    QVERIFY2(l.fehler.contains(u"zu groß. Es wurde nichts zusammengeführt."_s), qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(ziel()), zielBytes);
    // A report cut off at zero bytes must not be left behind.
    QVERIFY(!QFile::exists(m_dir.filePath(u"bericht.csv"_s)));
}

// QTEST_GUILESS_MAIN gives the tests a QCoreApplication, which is all QProcess and QTemporaryDir
// need.
QTEST_GUILESS_MAIN(TestCliZusammenfuehren)
#include "tst_cli_zusammenfuehren.moc"
