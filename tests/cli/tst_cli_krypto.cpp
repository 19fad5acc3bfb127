// tresoria-cli on encrypted files, driven as a process with piped input: creating, using,
// converting and re-keying them, and the refusals of wrong passwords, damage, a derivation above
// the default cost and bad options. Keys are derived at 1 MiB and one pass, so the runs stay fast.
#include "cliaufruf.h"
#include "dateibauer.h"

#include "passwortdatei/container.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Lauf = testhilfe::CliLauf;

// Argon2id cost options of 1 MiB of memory and one pass. They are appended to the commands that
// create or convert encrypted files, so each derivation in these runs stays quick.
const QStringList Billig{u"--kdf-speicher"_s, u"1"_s, u"--kdf-durchgaenge"_s, u"1"_s};

// Asks the container code whether the raw bytes and their size form an encrypted container.
bool verschluesselt(const QByteArray& datei)
{
    return passwortdatei::container::istContainer(datei.constData(), datei.size());
}

} // namespace

// Drives tresoria-cli as a child process against a single file in one temporary directory. Since
// init deletes that file before every slot, each test starts with no file.
class TestCliKrypto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void anlegenBenutzenUndAnmelden();
    void falschesKennwortUndBeschaedigteDatei_data();
    void falschesKennwortUndBeschaedigteDatei();
    void umwandelnHinUndZurueck();
    void kennwortAendernBehaeltVerschluesselung();
    void hoheKostenNurMitOption();
    void schwacheKostenWarnung();
    void falscheAufrufe_data();
    void falscheAufrufe();

private:
    // Hands the temporary directory path, the arguments and the piped input to the shared helper.
    // Tests read its result as status, aus (standard output) and fehler (standard error).
    Lauf starten(const QStringList& argumente, const QByteArray& eingabe = {}) const;
    QString pfad() const { return m_dir.filePath(u"k.passwort"_s); }
    // Creates an encrypted file for Max with master password Geheim at the Billig cost. It then
    // adds Bank and Amazon, whose passwords are SehrGeheim-Bank and SehrGeheim-Amazon. Each add
    // reads the master password first and the entry password from the next input line, and it logs
    // in as lower-case max.
    void verschluesseltAnlegen()
    {
        const Lauf l = starten(
            QStringList{u"db-create"_s, pfad(), u"-u"_s, u"Max"_s, u"--label"_s, u"Tresor"_s, u"--verschluesseln"_s} +
                Billig,
            "Geheim\n");
        QVERIFY2(l.status == 0, qPrintable(l.fehler));
        for (const char* name : {"Bank", "Amazon"}) {
            const Lauf a =
                starten({u"add"_s, pfad(), u"-u"_s, u"max"_s, u"--label"_s, QString::fromLatin1(name), u"--password"_s},
                        "Geheim\nSehrGeheim-" + QByteArray(name) + "\n");
            QVERIFY2(a.status == 0, qPrintable(a.fehler));
        }
    }
    QTemporaryDir m_dir;
};

Lauf TestCliKrypto::starten(const QStringList& argumente, const QByteArray& eingabe) const
{
    return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir.path(), argumente, eingabe);
}

// Removing the file here is needed because db-create and the "no file was written" check in
// falscheAufrufe both rely on the file being absent.
void TestCliKrypto::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(pfad());
}

void TestCliKrypto::anlegenBenutzenUndAnmelden()
{
    verschluesseltAnlegen();
    const QByteArray datei = testhilfe::lesen(pfad());
    QVERIFY(verschluesselt(datei));
    // The written bytes must not contain the master password, the entry passwords or the label
    // Tresor in plain text.
    QVERIFY(!datei.contains("SehrGeheim") && !datei.contains("Geheim") && !datei.contains("Tresor"));

    Lauf l = starten({u"ls"_s, pfad(), u"-u"_s, u"max"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY2(l.aus.contains(u"Bank"_s) && l.aus.contains(u"Amazon"_s), qPrintable(l.aus));
    l = starten({u"show"_s, pfad(), u"Bank"_s, u"-u"_s, u"max"_s, u"--show-protected"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY2(l.aus.contains(u"SehrGeheim-Bank"_s), qPrintable(l.aus));

    // The header without a password; with the login everything, marked as encrypted.
    l = starten({u"db-info"_s, pfad()});
    QCOMPARE(l.status, 0);
    // Without a password, db-info can only show the header. That means the Argon2id cost set by
    // Billig (1 pass, 1 MiB) is visible, while the label stays hidden.
    QVERIFY2(l.aus.contains(u"Argon2id"_s) && l.aus.contains(u"1 Durchgänge"_s) && l.aus.contains(u"1 MiB"_s),
             qPrintable(l.aus));
    QVERIFY(!l.aus.contains(u"Tresor"_s));
    // With the login, db-info also shows the decrypted label, the encrypted flag and the 2 entries
    // added by verschluesseltAnlegen.
    l = starten({u"db-info"_s, pfad(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY2(l.aus.contains(u"Tresor"_s) && l.aus.contains(u"ja (verschlüsselt)"_s) &&
                 l.aus.contains(u"Anzahl Einträge:           2"_s),
             qPrintable(l.aus));
}

void TestCliKrypto::falschesKennwortUndBeschaedigteDatei_data()
{
    // kippen is the byte whose lowest bit gets flipped. -1 leaves the file intact, so only the
    // password can fail. Any other negative value picks the last byte.
    QTest::addColumn<int>("kippen"); // byte to flip, -1 none
    QTest::addColumn<QByteArray>("kennwort");
    QTest::addColumn<QString>("meldung");
    const QString verweigert = u"Benuztername oder/und Kennwort falsch. Zugang verweigert!"_s;
    const QString beschaedigt = u"beschädigt"_s;
    // Lower-case geheim differs from Geheim only in its first letter's case, and it must still be
    // refused.
    QTest::newRow("falsches Kennwort") << -1 << QByteArray("geheim") << verweigert;
    QTest::newRow("Kennung verändert") << 2 << QByteArray("Geheim") << beschaedigt;
    QTest::newRow("Salz verändert") << 25 << QByteArray("Geheim") << beschaedigt;
    QTest::newRow("Prüfwert verändert") << 70 << QByteArray("Geheim") << beschaedigt;
    // A flip in the ciphertext or in the final byte shows up only as failed decryption. Its
    // message mentions the master password, unlike the header fields in the rows above.
    QTest::newRow("Chiffrat verändert") << 500 << QByteArray("Geheim") << u"das Master-Passwort stimmt"_s;
    QTest::newRow("Marke verändert") << -2 << QByteArray("Geheim") << u"das Master-Passwort stimmt"_s;
    QTest::newRow("Version verändert") << 8 << QByteArray("Geheim") << u"Formatversion 3"_s;
}

void TestCliKrypto::falschesKennwortUndBeschaedigteDatei()
{
    QFETCH(int, kippen);
    QFETCH(QByteArray, kennwort);
    QFETCH(QString, meldung);
    verschluesseltAnlegen();
    QByteArray datei = testhilfe::lesen(pfad());
    if (kippen != -1) {
        // Worked example: with -2 and a file of n bytes, i is n - 1, the last byte.
        const qsizetype i = kippen < 0 ? datei.size() - 1 : kippen;
        // XOR with 1 flips the lowest bit, so the byte is certain to change.
        datei[i] = char(datei[i] ^ 1);
        QVERIFY(testhilfe::schreiben(pfad(), datei));
    }
    // add would rewrite the file. Comparing afterwards with the damaged bytes written above shows
    // that a refused run left the file untouched.
    const Lauf l = starten({u"add"_s, pfad(), u"-u"_s, u"Max"_s, u"--label"_s, u"Neu"_s}, kennwort + "\n");
    QCOMPARE(l.status, 1);
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(pfad()), datei);
}

void TestCliKrypto::umwandelnHinUndZurueck()
{
    // An empty plaintext file. It is both the starting point and the exact bytes expected after
    // decrypting again.
    const QByteArray klar = testhilfe::datei({}, {});
    QVERIFY(testhilfe::schreiben(pfad(), klar));
    Lauf l = starten(QStringList{u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--verschluesseln"_s} + Billig, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    QVERIFY(verschluesselt(testhilfe::lesen(pfad())));

    // Piped, the way back needs --ja; without it nothing changes.
    const QByteArray vorher = testhilfe::lesen(pfad());
    // With piped input and no --ja, decryption ends with status 2 and leaves the encrypted bytes
    // as they were.
    l = starten({u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--entschluesseln"_s}, "Geheim\n");
    QCOMPARE(l.status, 2);
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
    l = starten({u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--entschluesseln"_s, u"--ja"_s}, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    // Decrypting must give back the original plaintext byte for byte.
    QCOMPARE(testhilfe::lesen(pfad()), klar);
    // Decrypting a file that is already plain is refused with status 1.
    l = starten({u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--entschluesseln"_s, u"--ja"_s}, "Geheim\n");
    QCOMPARE(l.status, 1);

    // At a cost that is not weak, the report names the encryption and nothing else.
    l = starten({u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--verschluesseln"_s, u"--kdf-speicher"_s, u"64"_s,
                 u"--kdf-durchgaenge"_s, u"2"_s},
                "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    QVERIFY(verschluesselt(testhilfe::lesen(pfad())));
    // The report may go to either stream, so both are searched.
    const QString bericht = l.aus + l.fehler;
    QVERIFY2(bericht.contains(u"Die Datei ist jetzt verschlüsselt"_s), qPrintable(bericht));
    QVERIFY2(!bericht.contains(u"unverschlüsselt"_s), qPrintable(bericht));
}

void TestCliKrypto::hoheKostenNurMitOption()
{
    // 4 passes are more than the default: every login refuses the file before it asks for the
    // password, unless --allow-high-cost (earlier --hohe-kosten-erlauben) is given.
    const QStringList vier{u"--kdf-speicher"_s, u"1"_s, u"--kdf-durchgaenge"_s, u"4"_s};
    Lauf l = starten(QStringList{u"db-create"_s, pfad(), u"-u"_s, u"Max"_s, u"--verschluesseln"_s} + vier, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    // Without the option, the login stops with status 1. The message names the stored cost and the
    // option that allows it.
    l = starten({u"ls"_s, pfad(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QCOMPARE(l.status, 1);
    QVERIFY2(l.fehler.contains(u"verlangt 1 MiB und 4 Durchgänge"_s) && l.fehler.contains(u"--allow-high-cost"_s),
             qPrintable(l.fehler));
    // The German spelling of the option is still accepted.
    l = starten({u"ls"_s, pfad(), u"-u"_s, u"Max"_s, u"--hohe-kosten-erlauben"_s}, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    // The help text lists only the English spelling.
    l = starten({u"ls"_s, u"--help"_s});
    QVERIFY(l.aus.contains(u"--allow-high-cost"_s));

    // A hostile header asking for 1 GiB and 10 passes (its hash made to fit): refused without
    // deriving, so no child of this test ever grew near the derivation's gigabyte.
    QByteArray datei = testhilfe::lesen(pfad());
    // These eight bytes overwrite the cost field at offset 12, the same field
    // kennwortAendernBehaeltVerschluesselung compares. The check below expects the CLI to read
    // them as 1024 MiB and 10 passes.
    const char kosten[] = {10, 0, 0, 0, 0, 0, 0x10, 0};
    datei.replace(12, 8, QByteArray(kosten, 8));
    auto* k = reinterpret_cast<unsigned char*>(datei.data());
    // The 32-byte check value at offset 92 is recomputed as libsodium's generic hash over the
    // first 92 bytes. The header therefore passes its integrity check, and only the cost limit can
    // refuse it.
    crypto_generichash(k + 92, 32, k, 92, nullptr, 0);
    QVERIFY(testhilfe::schreiben(pfad(), datei));
    l = starten({u"ls"_s, pfad(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QCOMPARE(l.status, 1);
    QVERIFY2(l.fehler.contains(u"verlangt 1024 MiB und 10 Durchgänge"_s), qPrintable(l.fehler));
    // RUSAGE_CHILDREN gives the largest resident set among the waited-for children, in kilobytes
    // on Linux. The bound 512 * 1024 KiB is 512 MiB, well under the gigabyte the derivation would
    // need.
    rusage kinder{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &kinder), 0);
    QVERIFY2(kinder.ru_maxrss < 512 * 1024, qPrintable(QString::number(kinder.ru_maxrss)));
    // The refused file is left exactly as it was written.
    QCOMPARE(testhilfe::lesen(pfad()), datei);
}

void TestCliKrypto::schwacheKostenWarnung()
{
    // Below libsodium's interactive minimum the file is made, with a warning; convert names the
    // new encryption once.
    Lauf l =
        starten(QStringList{u"db-create"_s, pfad(), u"-u"_s, u"Max"_s, u"--verschluesseln"_s} + Billig, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    // The 1 MiB cost is reported as 1024 KiB.
    QVERIFY2(l.fehler.contains(u"Warnung: Die Schlüsselableitung mit 1024 KiB und 1 Durchgängen"_s),
             qPrintable(l.fehler));
    l = starten(QStringList{u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--verschluesseln"_s} + Billig, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    // convert must name format 2 and XChaCha20-Poly1305 without the word verschlüsselt doubled,
    // and it must still note the minimum.
    QVERIFY2(l.fehler.contains(u"Die Datei ist jetzt verschlüsselt (Format 2): XChaCha20-Poly1305"_s) &&
                 !l.fehler.contains(u"verschlüsselt (verschlüsselt"_s) && l.fehler.contains(u"Mindestmaß"_s),
             qPrintable(l.fehler));
}

// The input gives the old password and then the new one twice. After the change only the new
// password opens the file, and the file stays encrypted.
void TestCliKrypto::kennwortAendernBehaeltVerschluesselung()
{
    verschluesseltAnlegen();
    const QByteArray vorher = testhilfe::lesen(pfad());
    Lauf l = starten({u"passwd"_s, pfad(), u"-u"_s, u"Max"_s}, "Geheim\nNeu-Geheim-1\nNeu-Geheim-1\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    const QByteArray nachher = testhilfe::lesen(pfad());
    QVERIFY(verschluesselt(nachher));
    QVERIFY(nachher.mid(20, 16) != vorher.mid(20, 16)); // a new salt
    QCOMPARE(nachher.mid(12, 8), vorher.mid(12, 8));    // the same cost
    l = starten({u"ls"_s, pfad(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QCOMPARE(l.status, 1);
    l = starten({u"ls"_s, pfad(), u"-u"_s, u"Max"_s}, "Neu-Geheim-1\n");
    QCOMPARE(l.status, 0);
    QVERIFY(l.aus.contains(u"Amazon"_s));
}

// Every row must fail with status 2 before any file is written. The rows cover memory and pass
// counts out of range or not numeric, cost options without encryption, and convert with no
// direction or both.
void TestCliKrypto::falscheAufrufe_data()
{
    QTest::addColumn<QStringList>("argumente");
    const QString datei = u"k.passwort"_s;
    QTest::newRow("Speicher 0") << QStringList{u"db-create"_s,      datei, u"-u"_s, u"M"_s, u"--verschluesseln"_s,
                                               u"--kdf-speicher"_s, u"0"_s};
    QTest::newRow("Speicher 4097") << QStringList{u"db-create"_s,      datei,    u"-u"_s, u"M"_s, u"--verschluesseln"_s,
                                                  u"--kdf-speicher"_s, u"4097"_s};
    QTest::newRow("Speicher 1025") << QStringList{u"db-create"_s,      datei,    u"-u"_s, u"M"_s, u"--verschluesseln"_s,
                                                  u"--kdf-speicher"_s, u"1025"_s};
    QTest::newRow("Durchgänge 11") << QStringList{
        u"db-create"_s, datei, u"-u"_s, u"M"_s, u"--verschluesseln"_s, u"--kdf-durchgaenge"_s, u"11"_s};
    QTest::newRow("Durchgänge 101") << QStringList{
        u"db-create"_s, datei, u"-u"_s, u"M"_s, u"--verschluesseln"_s, u"--kdf-durchgaenge"_s, u"101"_s};
    QTest::newRow("Durchgänge keine Zahl") << QStringList{
        u"db-create"_s, datei, u"-u"_s, u"M"_s, u"--verschluesseln"_s, u"--kdf-durchgaenge"_s, u"drei"_s};
    QTest::newRow("Kosten ohne Verschlüsseln")
        << QStringList{u"db-create"_s, datei, u"-u"_s, u"M"_s, u"--kdf-speicher"_s, u"8"_s};
    QTest::newRow("convert ohne Richtung") << QStringList{u"convert"_s, datei, u"-u"_s, u"M"_s};
    QTest::newRow("convert beide Richtungen")
        << QStringList{u"convert"_s, datei, u"-u"_s, u"M"_s, u"--verschluesseln"_s, u"--entschluesseln"_s};
}

void TestCliKrypto::falscheAufrufe()
{
    QFETCH(QStringList, argumente);
    // Two password lines are supplied, so a missing input line is not what stops the run.
    const Lauf l = starten(argumente, "Geheim\nGeheim\n");
    QCOMPARE(l.status, 2);
    QVERIFY(!QFile::exists(pfad()));
}

QTEST_GUILESS_MAIN(TestCliKrypto)
#include "tst_cli_krypto.moc"
