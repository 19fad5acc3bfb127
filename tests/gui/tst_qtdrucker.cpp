// The PDF side of the Qt printer: the pages it writes (one page for a short list, more pages for
// a long one) and a failing target that leaves nothing behind. What the pages read is checked
// with pdftotext in the desktop test (tests/e2e/drucken.sh).
#include "gui/qtdrucker.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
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

int seitenIn(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString inhalt = QString::fromLatin1(f.readAll());
    return int(inhalt.count(QRegularExpression(u"/Type\\s*/Page(?!s)"_s)));
}

} // namespace

class TestQtDrucker : public QObject
{
    Q_OBJECT

private slots:
    void seiten_data();
    void seiten();
    void ziel_nicht_schreibbar();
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
    QTemporaryDir dir;
    const QString pfad = dir.filePath(u"liste.pdf"_s);
    gui::QtDrucker drucker;
    const plattform::DruckErgebnis e = drucker.alsPdf(dokument(zeilen), pfad);
    QVERIFY2(e.ok, qPrintable(e.fehler));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    const int seiten = seitenIn(pfad);
    if (mehrereSeiten)
        QVERIFY2(seiten > 1, qPrintable(QString::number(seiten)));
    else
        QCOMPARE(seiten, 1);
}

void TestQtDrucker::ziel_nicht_schreibbar()
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(u"fehlt/liste.pdf"_s);
    gui::QtDrucker drucker;
    const plattform::DruckErgebnis e = drucker.alsPdf(dokument(3), pfad);
    QVERIFY(!e.ok);
    QVERIFY(!e.fehler.isEmpty());
    QVERIFY(!QFile::exists(pfad));
}

QTEST_MAIN(TestQtDrucker)
#include "tst_qtdrucker.moc"
