// The start-up helpers around the main window: the work after the first picture runs once, after
// the window's first paint, before a dialog shown first, or after its interval; what the second
// thread prepares (the font database, the image plugins) serves the main thread unchanged.
#include "gui/startablauf.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QImageWriter>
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
    void vorlaufGibtDieselbeSchrift();
    void bildformateNachDemVorlauf();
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

void TestStartablauf::vorlaufGibtDieselbeSchrift()
{
    QFont schrift = QApplication::font();
    schrift.setFamilies({u"Gibt es nicht"_s, u"Liberation Sans"_s, schrift.family()});
    schrift.setPointSize(8);
    {
        app::FontconfigVorlauf fontconfig;
        app::Vorlauf vorlauf(schrift, &fontconfig);
        // The main thread uses fonts while the other threads read the configuration and fill the
        // database.
        const QFontInfo waehrenddessen(schrift);
        vorlauf.warten();
        fontconfig.warten();
        QCOMPARE(QFontInfo(schrift).family(), waehrenddessen.family());
    }
    QVERIFY(!QFontDatabase::families().isEmpty());
}

// The plugins the other thread loaded serve the main thread: an image written and read back
// through the JPEG plugin.
void TestStartablauf::bildformateNachDemVorlauf()
{
    app::Vorlauf(QApplication::font(), nullptr).warten();
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        QSKIP("kein JPEG-Plugin installiert");
    QImage bild(8, 8, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    QByteArray daten;
    QBuffer puffer(&daten);
    QVERIFY(puffer.open(QIODevice::WriteOnly));
    QVERIFY(bild.save(&puffer, "JPEG"));
    puffer.close();
    QVERIFY(puffer.open(QIODevice::ReadOnly));
    QImageReader leser(&puffer);
    QCOMPARE(leser.format(), QByteArray("jpeg"));
    const QImage gelesen = leser.read();
    QCOMPARE(gelesen.size(), bild.size());
    QVERIFY(qAbs(qGreen(gelesen.pixel(4, 4)) - qGreen(bild.pixel(4, 4))) < 16);
}

QTEST_MAIN(TestStartablauf)
#include "tst_startablauf.moc"
