// One row of a window's controls laid out from the widths their texts need: design places kept
// where they fit, captions grown from their anchor, neighbours pushed and pulled, never touching.
#include "app/zeilenanordnung.h"

#include <QTest>

using app::Anker;

class TestZeilenanordnung : public QObject
{
    Q_OBJECT

private slots:
    void zeile_data();
    void zeile();
};

namespace {
// A control as left, design width, need and anchor (0 left, 1 right, 2 centre).
QList<int> platz(int links, int breite, int bedarf, int anker)
{
    return {links, breite, bedarf, anker};
}
} // namespace

void TestZeilenanordnung::zeile_data()
{
    QTest::addColumn<QList<int>>("plaetze"); // four numbers per control, see platz()
    QTest::addColumn<int>("ende");
    QTest::addColumn<QList<int>>("erwartet"); // left and width per control
    QTest::addColumn<int>("noetig");          // the least room for the row

    // Rows start at 2 and keep 3 apart (a caption's design place ends 3 before its value).
    QTest::addRow("alles passt: jeder bleibt an seinem Platz")
        << (platz(8, 107, 100, 1) + platz(118, 169, 150, 0)) << 440 << QList<int>{8, 107, 118, 169} << 253;
    QTest::addRow("breitere Beschriftung wächst nach links, ihr Wert bleibt")
        << (platz(8, 107, 112, 1) + platz(118, 169, 150, 0)) << 440 << QList<int>{3, 112, 118, 169} << 265;
    QTest::addRow("Beschriftung stößt an den Anfang und schiebt ihren Wert nach rechts")
        << (platz(8, 107, 130, 1) + platz(118, 169, 150, 0)) << 440 << QList<int>{2, 130, 135, 169} << 283;
    QTest::addRow("Überschrift wächst nach beiden Seiten")
        << (platz(34, 67, 87, 2) + platz(176, 74, 74, 2)) << 440 << QList<int>{24, 87, 176, 74} << 164;
    QTest::addRow("breiter Wert schiebt die Folgenden nach rechts")
        << (platz(32, 81, 85, 1) + platz(118, 169, 200, 0) + platz(292, 14, 14, 1) + platz(312, 69, 48, 0)) << 440
        << QList<int>{28, 85, 118, 200, 321, 14, 338, 69} << 356;
    QTest::addRow("am Ende der Zeile rückt der Letzte nach links")
        << (platz(10, 100, 100, 0) + platz(308, 124, 150, 2)) << 440 << QList<int>{10, 100, 290, 150} << 253;
    QTest::addRow("nur schmal passt es: die Entwurfsbreiten weichen dem Text")
        << (platz(10, 200, 100, 0) + platz(220, 200, 150, 0)) << 400 << QList<int>{10, 100, 220, 150} << 253;
    QTest::addRow("passt gar nicht: der Letzte endet am Rand")
        << (platz(10, 100, 250, 0) + platz(220, 100, 200, 0)) << 400 << QList<int>{2, 250, 255, 145} << 453;
}

void TestZeilenanordnung::zeile()
{
    QFETCH(QList<int>, plaetze);
    QFETCH(int, ende);
    QFETCH(QList<int>, erwartet);
    QFETCH(int, noetig);
    std::vector<app::Platz> zeile;
    for (qsizetype i = 0; i + 3 < plaetze.size(); i += 4)
        zeile.push_back({plaetze[i], plaetze[i + 1], plaetze[i + 2], Anker(plaetze[i + 3])});

    const std::vector<app::Spanne> spannen = app::zeileAnordnen(zeile, 2, ende, 3);
    QList<int> ergebnis;
    for (const app::Spanne& s : spannen)
        ergebnis << s.links << s.breite;
    QCOMPARE(ergebnis, erwartet);
    QCOMPARE(app::zeilenBreite(zeile, 3), noetig);
}

QTEST_APPLESS_MAIN(TestZeilenanordnung)
#include "tst_zeilenanordnung.moc"
