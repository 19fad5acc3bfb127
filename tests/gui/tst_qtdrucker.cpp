// The PDF side of the Qt printer: the pages it paints (one page for a short list, more pages for a
// long one). What the pages read is checked with pdftotext in the desktop test
// (tests/e2e/drucken.sh); writing the file is the print flow's (tests/app/tst_drucken.cpp).
#include "gui/qtdrucker.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using plattform::Druckdokument;
using plattform::Druckzeile;

namespace {

Druckdokument dokument(int zeilen)
{
    Druckdokument d{u"Passwörter"_s, {}};
    d.zeilen.push_back({u"  Überschrift"_s, 10, true, 16711680, false});
    for (int i = 0; i < zeilen; ++i)
        d.zeilen.push_back({u" Benutzername: nutzer%1"_s.arg(i), 8, false, 0, false});
    d.zeilen.push_back({u"  (Stand vom 01.Jan.2020)"_s, 6, false, 0, true});
    d.zeilen.push_back({QString(), 6, false, 0, true});
    d.zeilen.push_back({u" 12.12.2026 / 09:05 Fußzeile"_s, 4, false, 0, false});
    return d;
}

int seitenIn(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression(u"/Type\\s*/Page(?!s)"_s)));
}

} // namespace

class TestQtDrucker : public QObject
{
    Q_OBJECT

private slots:
    void seiten_data();
    void seiten();
};

void TestQtDrucker::seiten_data()
{
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<bool>("mehrereSeiten");
    QTest::addRow("kurze Liste auf einer Seite") << 3 << false;
    QTest::addRow("lange Liste bricht auf weitere Seiten um") << 400 << true;
}

void TestQtDrucker::seiten()
{
    QFETCH(int, zeilen);
    QFETCH(bool, mehrereSeiten);
    gui::QtDrucker drucker;
    QByteArray pdf;
    const plattform::DruckErgebnis e = drucker.pdfErzeugen(dokument(zeilen), pdf);
    QVERIFY2(e.ok, qPrintable(e.fehler));
    QVERIFY(pdf.startsWith("%PDF-"));
    const int seiten = seitenIn(pdf);
    if (mehrereSeiten)
        QVERIFY2(seiten > 1, qPrintable(QString::number(seiten)));
    else
        QCOMPARE(seiten, 1);
}

QTEST_MAIN(TestQtDrucker)
#include "tst_qtdrucker.moc"
