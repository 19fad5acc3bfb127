// The work after the main window's first picture runs once: after the window's first paint, before
// a dialog shown first, or after its interval.
#include "gui/startablauf.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts its paints, to tell whether it had been painted when the work ran.
template <typename Widget> class Gezaehlt final : public Widget
{
public:
    using Widget::Widget;
    int gezeichnet = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++gezeichnet;
        Widget::paintEvent(e);
    }
};
using Fenster = Gezaehlt<QLabel>;

} // namespace

class TestStartablauf : public QObject
{
    Q_OBJECT

private slots:
    void nachlaufFolgtDemErstenBild_data();
    void nachlaufFolgtDemErstenBild();
    void nachlaufLaeuftNurEinmal();
};

void TestStartablauf::nachlaufFolgtDemErstenBild_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("fristMs");
    QTest::addColumn<bool>("nachDemZeichnen"); // the window had been painted when the work ran
    QTest::addRow("gezeigtes Fenster: nach seinem ersten Zeichnen") << u"zeigen"_s << 60000 << true;
    QTest::addRow("Dialog vor dem Fenster: bevor der Dialog erscheint") << u"dialog"_s << 60000 << false;
    QTest::addRow("nie gezeigtes Fenster: nach der Frist") << u"verborgen"_s << 1000 << false;
}

void TestStartablauf::nachlaufFolgtDemErstenBild()
{
    QFETCH(QString, fall);
    QFETCH(int, fristMs);
    QFETCH(bool, nachDemZeichnen);
    Fenster fenster(u"Übersicht"_s);
    app::Nachlauf nachlauf(fenster, fristMs);
    int gelaufen = 0;
    int gezeichnetBeimLauf = -1;
    int dialogGezeichnetBeimLauf = -1;
    Gezaehlt<QDialog> dialog;
    nachlauf.anhaengen([&] {
        ++gelaufen;
        gezeichnetBeimLauf = fenster.gezeichnet;
        dialogGezeichnetBeimLauf = dialog.gezeichnet;
    });
    QCOMPARE(gelaufen, 0);

    if (fall == u"zeigen"_s) {
        fenster.show();
        QCOMPARE(gelaufen, 0); // not before the paint
        QTRY_COMPARE_WITH_TIMEOUT(gelaufen, 1, 10000);
    } else if (fall == u"dialog"_s) {
        dialog.show();
        QCOMPARE(gelaufen, 1);
        QCOMPARE(dialogGezeichnetBeimLauf, 0);
    } else {
        QTest::qWait(50);
        QCOMPARE(gelaufen, 0);
        QTRY_COMPARE_WITH_TIMEOUT(gelaufen, 1, 5000);
    }
    QCOMPARE(gezeichnetBeimLauf > 0, nachDemZeichnen);
    QVERIFY(nachlauf.erledigt());
}

void TestStartablauf::nachlaufLaeuftNurEinmal()
{
    Fenster fenster(u"Übersicht"_s);
    app::Nachlauf nachlauf(fenster, 100);
    int erste = 0;
    int spaetere = 0;
    nachlauf.anhaengen([&] { ++erste; });
    nachlauf.jetzt();
    fenster.show();
    QTest::qWait(200);
    nachlauf.jetzt();
    QCOMPARE(erste, 1);
    // Work added afterwards runs at once.
    nachlauf.anhaengen([&] { ++spaetere; });
    QCOMPARE(spaetere, 1);
}

QTEST_MAIN(TestStartablauf)
#include "tst_startablauf.moc"
