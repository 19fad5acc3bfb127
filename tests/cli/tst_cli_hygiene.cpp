// tresoria-cli's strength estimate (--staerke for generate and show) and the checks clip makes
// before it needs the desktop: a wrong field or time, and no display at all. The clipboard itself
// is tested under Xvfb (tests/e2e/ablage.sh).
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

const QStringList StaerkeWoerter = {u"sehr schwach"_s, u"schwach"_s, u"mittel"_s, u"stark"_s, u"sehr stark"_s};

} // namespace

class TestCliHygiene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void staerkeBeimErzeugen_data();
    void staerkeBeimErzeugen();
    void staerkeBeimZeigen();
    void clipPrueftVorDemDesktop_data();
    void clipPrueftVorDemDesktop();

private:
    Lauf starten(const QStringList& argumente, bool mitAnzeige = true) const;
    QString pfad() const { return m_dir.filePath(u"test.passwort"_s); }
    QTemporaryDir m_dir;
};

Lauf TestCliHygiene::starten(const QStringList& argumente, bool mitAnzeige) const
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(u"TRESORIA_EINSTELLUNGEN"_s, m_dir.filePath(u"Tresoria.ini"_s));
    if (mitAnzeige) {
        umgebung.insert(u"DISPLAY"_s, u":4711"_s); // answers nobody: clip must fail before it is reached
    } else {
        umgebung.remove(u"DISPLAY"_s);
        umgebung.remove(u"WAYLAND_DISPLAY"_s);
    }
    // The file's user name goes with every verb that opens it, its password on the input.
    return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir.path(),
                                 argumente.front() == u"generate"_s ? argumente
                                                                    : argumente + QStringList{u"-u"_s, u"Max"_s},
                                 "Geheim\n", umgebung);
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
    QTest::addColumn<bool>("mitAnzeige");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");
    QTest::addRow("ohne Anzeige") << QStringList{u"Bank"_s} << false << 1 << u"Keine grafische Sitzung"_s;
    QTest::addRow("unbekanntes Feld") << QStringList{u"Bank"_s, u"--field"_s, u"pin"_s} << true << 2
                                      << u"Unbekanntes Feld „pin“. Möglich sind: label, category"_s;
    QTest::addRow("negative Sekunden") << QStringList{u"Bank"_s, u"--sekunden"_s, u"-1"_s} << true << 2
                                       << u"--timeout erwartet"_s;
    QTest::addRow("Sekunden keine Zahl") << QStringList{u"Bank"_s, u"--sekunden"_s, u"bald"_s} << true << 2
                                         << u"--timeout erwartet"_s;
    QTest::addRow("leeres Feld") << QStringList{u"Bank"_s, u"--field"_s, u"url"_s} << true << 1
                                 << u"Das Feld url ist leer"_s;
    QTest::addRow("Anzeige antwortet nicht") << QStringList{u"Bank"_s} << true << 1 << u"nicht erreichbar"_s;
}

void TestCliHygiene::clipPrueftVorDemDesktop()
{
    QFETCH(QStringList, argumente);
    QFETCH(bool, mitAnzeige);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    const Lauf l = starten(QStringList{u"clip"_s, pfad()} + argumente, mitAnzeige);
    QCOMPARE(l.status, status);
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    QVERIFY(l.aus.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliHygiene)
#include "tst_cli_hygiene.moc"
