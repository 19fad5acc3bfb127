// The list model: consistent for the views (QAbstractItemModelTester), sorted placing with the
// right notifications, and marking, current row, colour and bold following the rows.
#include "sitzung/listenmodell.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using sitzung::ListenModell;
using sitzung::Zeile;

namespace {
// The date text is read with the German format, and its numeric value is stored in datum for date
// sorting.
Zeile zeile(const QString& bezeichnung, const QString& datum = u"05.12.2026"_s)
{
    Zeile z{bezeichnung, {}, {}, {}, {}, {}, {}, {}, datum};
    z.datum = passwortdatei::datumsWert(
        *passwortdatei::DatumsFormat(QLocale(QLocale::German, QLocale::Germany)).lesen(datum));
    return z;
}
} // namespace

class TestListenModell : public QObject
{
    Q_OBJECT

private slots:
    void modellTester();
    void hinzufuegenMeldetGenauEineZeile();
    void sortierenNimmtMarkierungUndFarbeMit();
    void markierteEntfernen();
    void ersetzenWirdGenauZurueckgesetzt();
    void hoverZeileMeldetAlteUndNeueZeile();
    void laengsteZeilen();
};

// QAbstractItemModelTester checks every signal and index the model emits during these calls and
// fails the test on any inconsistency. The calls cover setting, adding, sorting by column 8,
// removing one row, replacing and clearing.
void TestListenModell::modellTester()
{
    ListenModell m(QLocale(QLocale::German, QLocale::Germany));
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.zeilenSetzen({zeile(u"c"_s), zeile(u"a"_s), zeile(u"b"_s)});
    m.hinzufuegen(zeile(u"aa"_s));
    m.sort(8, Qt::DescendingOrder);
    m.entfernen(1);
    m.zeileErsetzen(0, zeile(u"z"_s));
    m.leeren();
}

void TestListenModell::hinzufuegenMeldetGenauEineZeile()
{
    ListenModell m(QLocale(QLocale::German, QLocale::Germany));
    m.zeilenSetzen({zeile(u"Anton"_s), zeile(u"Zoo"_s)});
    QSignalSpy eingefuegt(&m, &QAbstractItemModel::rowsInserted);
    // Mitte sorts between Anton and Zoo, so it lands at row 1.
    QCOMPARE(m.hinzufuegen(zeile(u"Mitte"_s)), 1);
    QCOMPARE(eingefuegt.size(), 1);
    // rowsInserted carries parent, first and last. Exactly one signal with first row 1 shows that
    // the model reported the single row at its sorted place rather than resetting.
    QCOMPARE(eingefuegt.at(0).at(1).toInt(), 1);
    QCOMPARE(m.data(m.index(1, 0), Qt::DisplayRole).toString(), u"Mitte"_s);
}

void TestListenModell::sortierenNimmtMarkierungUndFarbeMit()
{
    ListenModell m(QLocale(QLocale::German, QLocale::Germany));
    m.zeilenSetzen({zeile(u"a"_s, u"03.12.2026"_s), zeile(u"b"_s, u"01.12.2026"_s), zeile(u"c"_s, u"02.12.2026"_s)});
    // Making a row current also marks it. After sorting, row 2 is marked and the count is 1,
    // although no mark was set directly.
    m.aktuelleZeileSetzen(0); // "a"
    m.farbeSetzen(0, 255);
    m.fettSetzen(2, true); // "c"
    // Sorting by date orders b (01.), c (02.), a (03.). Current row, mark and colour move with "a"
    // from 0 to 2, and bold moves with "c" from 2 to 1.
    m.sort(sitzung::Eintragsliste::DatumsSpalte, Qt::AscendingOrder);
    QCOMPARE(m.zelle(0, 0), u"b"_s);
    QCOMPARE(m.zelle(2, 0), u"a"_s);
    QCOMPARE(m.aktuelleZeile(), 2);
    QVERIFY(m.markiert(2));
    QCOMPARE(m.markierteAnzahl(), 1);
    QCOMPARE(m.farbe(2), 255);
    QVERIFY(m.fett(1));
    // FarbeRolle exposes through data() the same colour that farbe() returns.
    QCOMPARE(m.data(m.index(2, 0), ListenModell::FarbeRolle).toInt(), 255);
}

void TestListenModell::ersetzenWirdGenauZurueckgesetzt()
{
    // Rows with equal labels: a replaced row that is taken back stands where it stood, with its
    // colour and mark, and the current row is the one it was.
    sitzung::ListenModell m(QLocale(QLocale::German, QLocale::Germany));
    // The three "b" rows have equal labels and differ only in their date text. They are the case
    // where a sorted reinsert could land at another place among its equals.
    m.zeilenSetzen({zeile(u"b"_s, u"1"_s), zeile(u"b"_s, u"2"_s), zeile(u"b"_s, u"3"_s), zeile(u"d"_s)});
    m.farbeSetzen(0, 255);
    m.markierungUebernehmen({0, 3}, 3);
    std::vector<Zeile> vorher = m.zeilen();
    // "c" sorts after the three b rows and before "d"; with "b" row 0 gone, that is index 2.
    const int jetzt = m.zeileErsetzen(0, zeile(u"c"_s));
    QCOMPARE(jetzt, 2);
    // zeileZuruecksetzen takes the row's current index, its old index and its old content. It puts
    // the row back at exactly index 0, not just anywhere among the equal b rows.
    m.zeileZuruecksetzen(jetzt, 0, vorher[0]);
    QVERIFY(m.zeilen() == vorher);
    QCOMPARE(m.farbe(0), 255);
    QVERIFY(m.markiert(0) && m.markiert(3) && !m.markiert(1));
    QCOMPARE(m.markierteAnzahl(), 2);
    QCOMPARE(m.aktuelleZeile(), 3);
}

void TestListenModell::markierteEntfernen()
{
    ListenModell m;
    m.zeilenSetzen({zeile(u"a"_s), zeile(u"b"_s), zeile(u"c"_s), zeile(u"d"_s)});
    // This marks rows 0 and 2 and makes 2 the current row.
    m.markierungUebernehmen({0, 2}, 2);
    QCOMPARE(m.markierteAnzahl(), 2);
    // Both marked rows go, leaving b and d. The marks are cleared, and since the current row was
    // removed, the current row becomes -1.
    m.markierteEntfernen();
    QCOMPARE(m.anzahl(), 2);
    QCOMPARE(m.zelle(0, 0), u"b"_s);
    QCOMPARE(m.zelle(1, 0), u"d"_s);
    QCOMPARE(m.markierteAnzahl(), 0);
    QCOMPARE(m.aktuelleZeile(), -1);
}

void TestListenModell::hoverZeileMeldetAlteUndNeueZeile()
{
    ListenModell m;
    m.zeilenSetzen({zeile(u"a"_s), zeile(u"b"_s), zeile(u"c"_s)});
    m.hoverSetzen(true);
    QSignalSpy geaendert(&m, &QAbstractItemModel::dataChanged);
    // The lambda collects the dataChanged notices received since its last call and then clears the
    // spy, so each QCOMPARE sees only the notices of the step before it.
    auto gemeldet = [&geaendert] {
        // Each notice as "first row-last row:first column-last column".
        QStringList s;
        for (const QList<QVariant>& a : std::as_const(geaendert)) {
            const auto von = a.at(0).toModelIndex(), bis = a.at(1).toModelIndex();
            s << u"%1-%2:%3-%4"_s.arg(von.row()).arg(bis.row()).arg(von.column()).arg(bis.column());
        }
        geaendert.clear();
        return s.join(u' ');
    };
    m.hoverZeileSetzen(1);
    // With no previous hover row, only the new row 1 is reported, across all nine columns 0 to 8.
    QCOMPARE(gemeldet(), u"1-1:0-8"_s);
    m.hoverZeileSetzen(2);
    // Moving the hover reports the old row 1 and then the new row 2, each as its own notice.
    QCOMPARE(gemeldet(), u"1-1:0-8 2-2:0-8"_s);
    QVERIFY(m.data(m.index(2, 5), ListenModell::HoverRolle).toBool());
    QVERIFY(!m.data(m.index(1, 5), ListenModell::HoverRolle).toBool());
    m.hoverSetzen(false);
    // Switching hover off reports the last hover row once and resets the row to -1.
    QCOMPARE(gemeldet(), u"2-2:0-8"_s);
    QCOMPARE(m.hoverZeile(), -1);
    m.leeren();
    m.hoverSetzen(true);
    // Switching hover on again after leeren does not pick a row by itself.
    QCOMPARE(m.hoverZeile(), -1);
}

void TestListenModell::laengsteZeilen()
{
    ListenModell m(QLocale(QLocale::German, QLocale::Germany));
    m.zeilenSetzen({zeile(u"bb"_s), zeile(u"dddd"_s), zeile(u"a"_s), zeile(u"cc"_s), zeile(u"eeeee"_s)});
    // Sorted: a, bb, cc, dddd, eeeee. The most characters first; equally long ones in list order.
    QCOMPARE(m.laengsteZeilen(0, 3), (std::vector<int>{4, 3, 1}));
    // A count above the row count returns all five rows. A count of 0, or column 9, which lies
    // beyond the nine columns, returns an empty vector.
    QCOMPARE(m.laengsteZeilen(0, 10), (std::vector<int>{4, 3, 1, 2, 0}));
    QCOMPARE(m.laengsteZeilen(0, 0), std::vector<int>{});
    QCOMPARE(m.laengsteZeilen(9, 3), std::vector<int>{});
}

QTEST_GUILESS_MAIN(TestListenModell)
#include "tst_listenmodell.moc"
