// tresoria-cli on encrypted files, driven as a process with piped input: creating, using,
// converting and re-keying them, and the refusals of wrong passwords, damage and bad options.
// Keys are derived at 1 MiB and one pass, so the runs stay fast.
#include "cliaufruf.h"
#include "dateibauer.h"

#include "passwortdatei/container.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Lauf = testhilfe::CliLauf;

const QStringList Billig{u"--kdf-speicher"_s, u"1"_s, u"--kdf-durchgaenge"_s, u"1"_s};

bool verschluesselt(const QByteArray& datei)
{
    return passwortdatei::container::istContainer(datei.constData(), datei.size());
}

} // namespace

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
    void falscheAufrufe_data();
    void falscheAufrufe();

private:
    Lauf starten(const QStringList& argumente, const QByteArray& eingabe = {}) const;
    QString pfad() const { return m_dir.filePath(u"k.passwort"_s); }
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
    QVERIFY2(l.aus.contains(u"Argon2id"_s) && l.aus.contains(u"1 Durchgänge"_s) && l.aus.contains(u"1 MiB"_s),
             qPrintable(l.aus));
    QVERIFY(!l.aus.contains(u"Tresor"_s));
    l = starten({u"db-info"_s, pfad(), u"-u"_s, u"Max"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QVERIFY2(l.aus.contains(u"Tresor"_s) && l.aus.contains(u"ja (verschlüsselt)"_s) &&
                 l.aus.contains(u"Anzahl Einträge:           2"_s),
             qPrintable(l.aus));
}

void TestCliKrypto::falschesKennwortUndBeschaedigteDatei_data()
{
    QTest::addColumn<int>("kippen"); // byte to flip, -1 none
    QTest::addColumn<QByteArray>("kennwort");
    QTest::addColumn<QString>("meldung");
    const QString verweigert = u"Zugang verweigert"_s;
    QTest::newRow("falsches Kennwort") << -1 << QByteArray("geheim") << verweigert;
    QTest::newRow("Salz verändert") << 25 << QByteArray("Geheim") << verweigert;
    QTest::newRow("Chiffrat verändert") << 500 << QByteArray("Geheim") << verweigert;
    QTest::newRow("Version verändert") << 8 << QByteArray("Geheim") << u"Formatversion"_s;
}

void TestCliKrypto::falschesKennwortUndBeschaedigteDatei()
{
    QFETCH(int, kippen);
    QFETCH(QByteArray, kennwort);
    QFETCH(QString, meldung);
    verschluesseltAnlegen();
    QByteArray datei = testhilfe::lesen(pfad());
    if (kippen >= 0) {
        datei[kippen] = char(datei[kippen] ^ 1);
        QVERIFY(testhilfe::schreiben(pfad(), datei));
    }
    const Lauf l = starten({u"add"_s, pfad(), u"-u"_s, u"Max"_s, u"--label"_s, u"Neu"_s}, kennwort + "\n");
    QCOMPARE(l.status, 1);
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(pfad()), datei);
}

void TestCliKrypto::umwandelnHinUndZurueck()
{
    const QByteArray klar = testhilfe::datei({}, {});
    QVERIFY(testhilfe::schreiben(pfad(), klar));
    Lauf l = starten(QStringList{u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--verschluesseln"_s} + Billig, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    QVERIFY(verschluesselt(testhilfe::lesen(pfad())));

    // Piped, the way back needs --ja; without it nothing changes.
    const QByteArray vorher = testhilfe::lesen(pfad());
    l = starten({u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--entschluesseln"_s}, "Geheim\n");
    QCOMPARE(l.status, 2);
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
    l = starten({u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--entschluesseln"_s, u"--ja"_s}, "Geheim\n");
    QVERIFY2(l.status == 0, qPrintable(l.fehler));
    QCOMPARE(testhilfe::lesen(pfad()), klar);
    l = starten({u"convert"_s, pfad(), u"-u"_s, u"Max"_s, u"--entschluesseln"_s, u"--ja"_s}, "Geheim\n");
    QCOMPARE(l.status, 1);
}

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

void TestCliKrypto::falscheAufrufe_data()
{
    QTest::addColumn<QStringList>("argumente");
    const QString datei = u"k.passwort"_s;
    QTest::newRow("Speicher 0") << QStringList{u"db-create"_s,      datei, u"-u"_s, u"M"_s, u"--verschluesseln"_s,
                                               u"--kdf-speicher"_s, u"0"_s};
    QTest::newRow("Speicher 4097") << QStringList{u"db-create"_s,      datei,    u"-u"_s, u"M"_s, u"--verschluesseln"_s,
                                                  u"--kdf-speicher"_s, u"4097"_s};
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
    const Lauf l = starten(argumente, "Geheim\nGeheim\n");
    QCOMPARE(l.status, 2);
    QVERIFY(!QFile::exists(pfad()));
}

QTEST_GUILESS_MAIN(TestCliKrypto)
#include "tst_cli_krypto.moc"
