// The program tresoria started as a process: what it answers without opening a window.
#include "version.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestProgramm : public QObject
{
    Q_OBJECT

private slots:
    void versionOhneAnzeige_data();
    void versionOhneAnzeige();
};

void TestProgramm::versionOhneAnzeige_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addRow("--version") << u"--version"_s;
    QTest::addRow("-V") << u"-V"_s;
}

// No display and no platform plugin named: creating the application object would fail with a
// message on the error output, so an answer on the standard output alone shows that no window was
// going to be opened. A temporary home keeps any settings or lock away from the user's.
void TestProgramm::versionOhneAnzeige()
{
    QFETCH(QString, argument);
    QTemporaryDir heim;
    QVERIFY(heim.isValid());
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        umgebung.remove(name);
    umgebung.insert(u"HOME"_s, heim.path());
    umgebung.insert(u"XDG_CONFIG_HOME"_s, heim.filePath(u"config"_s));
    umgebung.insert(u"XDG_RUNTIME_DIR"_s, heim.path());
    umgebung.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);

    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.start(QStringLiteral(TRESORIA_PROGRAMM), {argument});
    QVERIFY(p.waitForStarted());
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             u"tresoria "_s + QLatin1StringView(tresoria::VersionText) + u'\n');
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    QCOMPARE(QLatin1StringView(tresoria::VersionText),
             u"%1.%2.%3"_s.arg(tresoria::VersionHaupt).arg(tresoria::VersionNeben).arg(tresoria::VersionRevision));
    QVERIFY(QDir(heim.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

QTEST_GUILESS_MAIN(TestProgramm)
#include "tst_programm.moc"
