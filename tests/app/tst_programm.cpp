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
    void antwortOhneAnzeige_data();
    void antwortOhneAnzeige();
};

void TestProgramm::antwortOhneAnzeige_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("anfang"); // of the answer on the standard output
    const QString version = u"tresoria "_s + QLatin1StringView(tresoria::VersionText) + u'\n';
    QTest::addRow("--version") << u"--version"_s << version;
    QTest::addRow("-V") << u"-V"_s << version;
    QTest::addRow("--help") << u"--help"_s << u"Aufruf: tresoria [DATEI.passwort]\n"_s;
    QTest::addRow("-h") << u"-h"_s << u"Aufruf: tresoria [DATEI.passwort]\n"_s;
}

// No display and no platform plugin named: creating the application object would fail with a
// message on the error output, so an answer on the standard output alone shows that no window was
// going to be opened. A temporary home keeps any settings or lock away from the user's.
void TestProgramm::antwortOhneAnzeige()
{
    QFETCH(QString, argument);
    QFETCH(QString, anfang);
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
    const QString aus = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(aus.startsWith(anfang), qPrintable(aus));
    if (anfang.startsWith(u"Aufruf"_s))
        QVERIFY(aus.contains(u"tresoria-cli --help"_s));
    else
        QCOMPARE(aus, anfang);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    QCOMPARE(QLatin1StringView(tresoria::VersionText),
             u"%1.%2.%3"_s.arg(tresoria::VersionHaupt).arg(tresoria::VersionNeben).arg(tresoria::VersionRevision));
    QVERIFY(QDir(heim.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

QTEST_GUILESS_MAIN(TestProgramm)
#include "tst_programm.moc"
