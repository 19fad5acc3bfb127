// tresoria-cli's strength estimate (--staerke for generate and show) and the checks clip makes
// before it needs the desktop: a wrong field or time, no display at all or none that answers
// (X11 or Wayland), an empty field. The clipboard itself is tested under Xvfb (tests/e2e/ablage.sh)
// and sway (tests/e2e/wayland_clip.sh).
#include "cliaufruf.h"
#include "dateibauer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testhilfe::EintragDaten;

namespace {

using Lauf = testhilfe::CliLauf;

// The display clip is started with.
enum class Anzeige {
    Keine,
    X11Tot,     // DISPLAY names a server nobody answers for
    WaylandTot, // WAYLAND_DISPLAY names a socket nobody listens on
    Xvfb,       // a real X server, started for the test
};

const QStringList StaerkeWoerter = {u"sehr schwach"_s, u"schwach"_s, u"mittel"_s, u"stark"_s, u"sehr stark"_s};

} // namespace

Q_DECLARE_METATYPE(Anzeige)

class TestCliHygiene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void staerkeBeimErzeugen_data();
    void staerkeBeimErzeugen();
    void staerkeBeimZeigen();
    void clipPrueftVorDemDesktop_data();
    void clipPrueftVorDemDesktop();

private:
    Lauf starten(const QStringList& argumente, Anzeige anzeige = Anzeige::X11Tot,
                 const QByteArray& kennwort = "Geheim");
    QString pfad() const { return m_dir.filePath(u"test.passwort"_s); }
    // The display of an X server of its own, started on first use; empty where Xvfb is missing.
    QString xvfb();
    QTemporaryDir m_dir;
    QProcess m_xvfb;
    QString m_xvfbAnzeige;
};

QString TestCliHygiene::xvfb()
{
    if (m_xvfb.state() == QProcess::NotRunning && m_xvfbAnzeige.isEmpty()) {
        m_xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s});
        if (m_xvfb.waitForStarted() && m_xvfb.waitForReadyRead(10000))
            m_xvfbAnzeige = u":"_s + QString::fromLatin1(m_xvfb.readLine().trimmed());
    }
    return m_xvfbAnzeige;
}

void TestCliHygiene::cleanupTestCase()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished();
}

Lauf TestCliHygiene::starten(const QStringList& argumente, Anzeige anzeige, const QByteArray& kennwort)
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(u"TRESORIA_EINSTELLUNGEN"_s, m_dir.filePath(u"Tresoria.ini"_s));
    umgebung.remove(u"DISPLAY"_s);
    umgebung.remove(u"WAYLAND_DISPLAY"_s);
    if (anzeige == Anzeige::X11Tot)
        umgebung.insert(u"DISPLAY"_s, u":4711"_s);
    if (anzeige == Anzeige::WaylandTot) {
        umgebung.insert(u"XDG_RUNTIME_DIR"_s, m_dir.path());
        umgebung.insert(u"WAYLAND_DISPLAY"_s, u"wayland-4711"_s);
    }
    if (anzeige == Anzeige::Xvfb)
        umgebung.insert(u"DISPLAY"_s, xvfb());
    // The file's user name goes with every verb that opens it, its password on the input.
    return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir.path(),
                                 argumente.front() == u"generate"_s ? argumente
                                                                    : argumente + QStringList{u"-u"_s, u"Max"_s},
                                 kennwort + '\n', umgebung);
}

void TestCliHygiene::init()
{
    QVERIFY(m_dir.isValid());
    EintragDaten e;
    e.felder = {{0, "Bank"}, {2, "hans"}, {3, "hans"}, {6, "hans@bank.de"}};
    EintragDaten stark;
    stark.felder = {{0, "Stark"}, {3, "vX9#qL2!mR7$wT4&zK"}};
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {e, stark})));
}

void TestCliHygiene::staerkeBeimErzeugen_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("wort"); // empty: no estimate printed
    QTest::addRow("50 aus allen Zeichen")
        << QStringList{u"--all"_s, u"--length"_s, u"50"_s, u"--staerke"_s} << u"sehr stark"_s;
    QTest::addRow("eine Ziffer") << QStringList{u"--digits"_s, u"--length"_s, u"1"_s, u"--staerke"_s}
                                 << u"sehr schwach"_s;
    QTest::addRow("ohne --staerke") << QStringList{u"--all"_s, u"--length"_s, u"50"_s} << QString();
}

void TestCliHygiene::staerkeBeimErzeugen()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, wort);
    const Lauf l = starten(QStringList{u"generate"_s} + argumente);
    QCOMPARE(l.status, 0);
    const QStringList zeilen = l.aus.split(u'\n', Qt::SkipEmptyParts);
    if (wort.isEmpty()) {
        QCOMPARE(zeilen.size(), 1);
        return;
    }
    QCOMPARE(zeilen.size(), 2);
    QVERIFY2(zeilen[1].startsWith(u"Stärke: "_s + wort + u" (Geschätzt "_s), qPrintable(zeilen[1]));
}

void TestCliHygiene::staerkeBeimZeigen()
{
    // The entry's own user name as password is very weak; the estimate names no secret.
    Lauf l = starten({u"show"_s, pfad(), u"Bank"_s, u"--staerke"_s});
    QCOMPARE(l.status, 0);
    QVERIFY2(l.aus.contains(u"\nStärke:            sehr schwach (Geschätzt "_s), qPrintable(l.aus));
    l = starten({u"show"_s, pfad(), u"Stark"_s, u"--staerke"_s, u"--json"_s});
    QCOMPARE(l.status, 0);
    const QJsonObject o =
        QJsonDocument::fromJson(l.aus.toUtf8()).object().value(u"entries"_s).toArray().at(0).toObject();
    QCOMPARE(o.value(u"password"_s).toString(), u"PROTECTED"_s);
    QVERIFY2(StaerkeWoerter.contains(o.value(u"strength"_s).toString()), qPrintable(l.aus));
    QCOMPARE(o.value(u"strength"_s).toString(), StaerkeWoerter[o.value(u"strength_level"_s).toInt()]);
    QVERIFY(o.value(u"strength_level"_s).toInt() >= 3);
    l = starten({u"show"_s, pfad(), u"Bank"_s, u"--json"_s});
    QVERIFY(!l.aus.contains(u"strength"_s));
}

void TestCliHygiene::clipPrueftVorDemDesktop_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<Anzeige>("anzeige");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");
    // Where the clipboard cannot be reached, clip says so before the password is read: a wrong
    // password on the input would otherwise be refused first.
    QTest::addRow("ohne Anzeige") << QStringList{u"Bank"_s} << Anzeige::Keine << 1 << u"Keine grafische Sitzung"_s;
    QTest::addRow("unbekanntes Feld") << QStringList{u"Bank"_s, u"--field"_s, u"pin"_s} << Anzeige::X11Tot << 2
                                      << u"Unbekanntes Feld „pin“. Möglich sind: label, category"_s;
    QTest::addRow("negative Sekunden") << QStringList{u"Bank"_s, u"--sekunden"_s, u"-1"_s} << Anzeige::X11Tot << 2
                                       << u"--timeout erwartet"_s;
    QTest::addRow("Sekunden keine Zahl") << QStringList{u"Bank"_s, u"--sekunden"_s, u"bald"_s} << Anzeige::X11Tot << 2
                                         << u"--timeout erwartet"_s;
    QTest::addRow("leeres Feld") << QStringList{u"Bank"_s, u"--field"_s, u"url"_s} << Anzeige::Xvfb << 1
                                 << u"Das Feld url ist leer"_s;
    QTest::addRow("Anzeige antwortet nicht")
        << QStringList{u"Bank"_s} << Anzeige::X11Tot << 1 << u"(DISPLAY) ist nicht erreichbar"_s;
    QTest::addRow("Wayland antwortet nicht")
        << QStringList{u"Bank"_s} << Anzeige::WaylandTot << 1 << u"(WAYLAND_DISPLAY) ist nicht erreichbar"_s;
}

void TestCliHygiene::clipPrueftVorDemDesktop()
{
    QFETCH(QStringList, argumente);
    QFETCH(Anzeige, anzeige);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    if (anzeige == Anzeige::Xvfb && xvfb().isEmpty())
        QSKIP("Xvfb fehlt");
    const Lauf l =
        starten(QStringList{u"clip"_s, pfad()} + argumente, anzeige, anzeige == Anzeige::Xvfb ? "Geheim" : "Falsch");
    QCOMPARE(l.status, status);
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    QVERIFY(l.aus.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliHygiene)
#include "tst_cli_hygiene.moc"
