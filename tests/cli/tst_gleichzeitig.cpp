// Several tresoria-cli processes changing password files at the same moment: on one file every
// change that a process reports as done is in the file afterwards, two files in one folder never
// get each other's content, and of two processes creating the same file exactly one succeeds.
#include "dateibauer.h"

#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

class TestGleichzeitig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void gleichzeitigesHinzufuegen();
    void gleichzeitigesAnlegen();

private:
    // Starts tresoria-cli with the master password on its input; the caller waits.
    std::unique_ptr<QProcess> starten(const QStringList& argumente, const QByteArray& eingabe);
    QString pfad(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestGleichzeitig::init()
{
    QVERIFY(m_dir.isValid());
}

std::unique_ptr<QProcess> TestGleichzeitig::starten(const QStringList& argumente, const QByteArray& eingabe)
{
    auto p = std::make_unique<QProcess>();
    p->setWorkingDirectory(m_dir.path());
    p->start(QStringLiteral(TRESORIA_CLI), argumente);
    if (p->waitForStarted()) {
        p->write(eingabe);
        p->waitForBytesWritten();
    }
    p->closeWriteChannel();
    return p;
}

void TestGleichzeitig::gleichzeitigesHinzufuegen()
{
    // One file that two processes add to, and two files in the same folder saved at the same time.
    const QString gemeinsam = pfad(u"gemeinsam.passwort"_s);
    const QString b = pfad(u"b.passwort"_s);
    const QString c = pfad(u"c.passwort"_s);
    testhilfe::KopfDaten kopfB;
    kopfB.name = "Berta";
    kopfB.kennwort = "B-geheim";
    kopfB.datenbankId = 1001;
    testhilfe::KopfDaten kopfC;
    kopfC.name = "Carl";
    kopfC.kennwort = "C-geheim";
    kopfC.datenbankId = 2002;
    QVERIFY(testhilfe::schreiben(gemeinsam, testhilfe::datei({}, {})));
    QVERIFY(testhilfe::schreiben(b, testhilfe::datei(kopfB, {})));
    QVERIFY(testhilfe::schreiben(c, testhilfe::datei(kopfC, {})));

    QStringList gemeldet; // labels whose add reported success
    int gemeldetB = 0, gemeldetC = 0;
    constexpr int Runden = 100;
    for (int runde = 0; runde < Runden; ++runde) {
        const QString eins = u"Runde %1 erster"_s.arg(runde);
        const QString zwei = u"Runde %1 zweiter"_s.arg(runde);
        auto p1 = starten({u"add"_s, gemeinsam, u"-u"_s, u"max"_s, u"--label"_s, eins}, "Geheim\n");
        auto p2 = starten({u"add"_s, gemeinsam, u"-u"_s, u"max"_s, u"--label"_s, zwei}, "Geheim\n");
        auto pb = starten({u"add"_s, b, u"-u"_s, u"berta"_s, u"--label"_s, u"B %1"_s.arg(runde)}, "B-geheim\n");
        auto pc = starten({u"add"_s, c, u"-u"_s, u"carl"_s, u"--label"_s, u"C %1"_s.arg(runde)}, "C-geheim\n");
        for (QProcess* p : {p1.get(), p2.get(), pb.get(), pc.get()})
            QVERIFY(p->waitForFinished(60000));
        for (auto [p, bezeichnung] : {std::pair{p1.get(), eins}, std::pair{p2.get(), zwei}}) {
            const QString fehler = QString::fromUtf8(p->readAllStandardError());
            QVERIFY2(p->exitStatus() == QProcess::NormalExit, qPrintable(fehler));
            if (p->exitCode() == 0)
                gemeldet << bezeichnung;
            else // the only acceptable failure: the other process held the file too long
                QVERIFY2(fehler.contains(u"wird gerade von einem anderen Programm"_s), qPrintable(fehler));
        }
        gemeldetB += pb->exitCode() == 0 ? 1 : 0;
        gemeldetC += pc->exitCode() == 0 ? 1 : 0;
    }

    const Ladung l = OffeneDatei(gemeinsam).laden();
    QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
    QStringList imFile;
    for (const Zeile& z : l.zeilen)
        imFile << z[0];
    for (const QString& bezeichnung : std::as_const(gemeldet))
        QVERIFY2(imFile.contains(bezeichnung), qPrintable(bezeichnung + u" fehlt"_s));
    QCOMPARE(imFile.size(), gemeldet.size());
    QVERIFY(gemeldet.size() >= Runden); // at least one per round got through

    // Each of the two files still opens with its own access data and holds only its own entries.
    for (const auto& [datei, name, kennwort, praefix, anzahl] :
         {std::tuple{b, u"berta"_s, u"B-geheim"_s, u"B "_s, gemeldetB},
          std::tuple{c, u"carl"_s, u"C-geheim"_s, u"C "_s, gemeldetC}}) {
        const Ladung d = OffeneDatei(datei).laden();
        QVERIFY(d.ergebnis.ok() && d.fehlerfrei);
        QVERIFY(zugangPruefen(d.kopf, name, kennwort));
        QCOMPARE(int(d.zeilen.size()), anzahl);
        for (const Zeile& z : d.zeilen)
            QVERIFY(z[0].startsWith(praefix));
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(m_dir.path()).entryList({u"*.tresoria-*"_s}, QDir::Files | QDir::Hidden), QStringList());
}

void TestGleichzeitig::gleichzeitigesAnlegen()
{
    for (int runde = 0; runde < 20; ++runde) {
        const QString datei = pfad(u"neu%1.passwort"_s.arg(runde));
        auto p1 = starten({u"db-create"_s, datei, u"-u"_s, u"Erster"_s}, "eins\n");
        auto p2 = starten({u"db-create"_s, datei, u"-u"_s, u"Zweiter"_s}, "zwei\n");
        QVERIFY(p1->waitForFinished(60000) && p2->waitForFinished(60000));
        QCOMPARE((p1->exitCode() == 0) + (p2->exitCode() == 0), 1);
        const KopfErgebnis k = OffeneDatei(datei).kopfLesen();
        QVERIFY(k.ergebnis.ok());
        QVERIFY(zugangPruefen(k.kopf, p1->exitCode() == 0 ? u"Erster"_s : u"Zweiter"_s,
                              p1->exitCode() == 0 ? u"eins"_s : u"zwei"_s));
    }
}

QTEST_GUILESS_MAIN(TestGleichzeitig)
#include "tst_gleichzeitig.moc"
