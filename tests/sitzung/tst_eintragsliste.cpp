// The entry table: sorted placing, sorting by text and date columns, removing, finding.
#include "sitzung/eintragsliste.h"

#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using sitzung::Eintragsliste;
using sitzung::Zeile;

namespace {
// The label goes into the first cell, the optional category into the second and the date text into
// the last. The numeric datum is the parsed value, or NaN when the German date format cannot read
// the text. Passing {} for the date gives an empty text rather than the default, so such rows get
// NaN.
Zeile zeile(const QString& bezeichnung, const QString& datum = u"05.Dez.2026"_s, const QString& kategorie = {})
{
    Zeile z{bezeichnung, kategorie, {}, {}, {}, {}, {}, {}, datum};
    if (const auto tag = passwortdatei::DatumsFormat(QLocale(QLocale::German, QLocale::Germany)).lesen(datum))
        z.datum = passwortdatei::datumsWert(*tag);
    else
        z.datum = std::nan("");
    return z;
}

// Reads one cell from every row in the list's current order; column 0 is the label.
QStringList spalte(const Eintragsliste& liste, int s = 0)
{
    QStringList werte;
    for (const Zeile& z : liste.zeilen())
        werte << z[s];
    return werte;
}
} // namespace

class TestEintragsliste : public QObject
{
    Q_OBJECT

private slots:
    void ladenSortiertStabil();
    void geordneteDateiUndAngehaengteZeilen();
    void hinzufuegenAnDerSortiertenStelle();
    void sortierenNachDatum();
    void absteigendUndErsetzen();
    void entfernenMehrerer();
    void finden_data();
    void finden();
};

void TestEintragsliste::ladenSortiertStabil()
{
    Eintragsliste liste(QLocale(QLocale::German, QLocale::Germany));
    // Both amazon rows carry {} as their date, so only their labels and the categories 1 and 2
    // tell them apart.
    liste.setzen({zeile(u"zebra"_s), zeile(u"Äpfel"_s), zeile(u"amazon"_s, {}, u"1"_s), zeile(u"Eintrag 10"_s),
                  zeile(u"Amazon"_s, {}, u"2"_s), zeile(u"Eintrag 2"_s), zeile(u"Bank"_s)});
    // Case-insensitive, umlauts with their base letter, numbers by value; equal rows keep order.
    QCOMPARE(spalte(liste), (QStringList{u"amazon"_s, u"Amazon"_s, u"Äpfel"_s, u"Bank"_s, u"Eintrag 2"_s,
                                         u"Eintrag 10"_s, u"zebra"_s}));
    // Because the two amazon rows compare equal, their categories 1 and 2 show that setzen kept
    // their input order.
    QCOMPARE(spalte(liste, 1).mid(0, 2), (QStringList{u"1"_s, u"2"_s}));
}

void TestEintragsliste::geordneteDateiUndAngehaengteZeilen()
{
    Eintragsliste liste(QLocale(QLocale::German, QLocale::Germany));
    // Many rows out of order are sorted as a whole, numbers by value.
    std::vector<Zeile> zeilen;
    QStringList erwartet;
    // The 150 rows are given in reverse. "Eintrag 10" can only follow "Eintrag 9" if the numbers
    // are compared by value.
    for (int i = 150; i >= 1; --i)
        zeilen.push_back(zeile(u"Eintrag %1"_s.arg(i)));
    for (int i = 1; i <= 150; ++i)
        erwartet << u"Eintrag %1"_s.arg(i);
    liste.setzen(std::move(zeilen));
    QCOMPARE(spalte(liste), erwartet);
    // A file in order with a few rows a change appended: each takes its place after the rows
    // equal to it, the others keep theirs, and the order returned names each row's file index.
    zeilen = liste.zeilen();
    zeilen.push_back(zeile(u"eintrag 7"_s, {}, u"neu"_s));
    zeilen.push_back(zeile(u"Aal"_s));
    zeilen.push_back(zeile(u"Eintrag 149"_s, {}, u"neu"_s));
    // Each entry of the returned vector holds, for that position in the list, the index the row
    // had in the vector passed to setzen.
    const std::vector<std::size_t> reihenfolge = liste.setzen(std::move(zeilen));
    // The expected list is built in steps. "Eintrag 149" goes in after its equal at 148, "eintrag
    // 7" goes in after "Eintrag 7" at 6, and prepending Aal shifts everything by one. The new rows
    // end up at 151 and 8.
    erwartet.insert(149, u"Eintrag 149"_s);
    erwartet.insert(7, u"eintrag 7"_s);
    erwartet.prepend(u"Aal"_s);
    QCOMPARE(spalte(liste), erwartet);
    QCOMPARE(liste.zeile(8)[1], u"neu"_s);
    QCOMPARE(liste.zeile(151)[1], u"neu"_s);
    // Aal was the 152nd row passed, hence index 151. "eintrag 7" came at 150, and "Eintrag 7" kept
    // its old index 6.
    QCOMPARE(reihenfolge.front(), std::size_t(151));
    QCOMPARE(reihenfolge[8], std::size_t(150));
    QCOMPARE(reihenfolge[7], std::size_t(6));
    // The same in descending order.
    liste.sortieren(0, Qt::DescendingOrder);
    zeilen = liste.zeilen();
    zeilen.push_back(zeile(u"Zebra"_s));
    liste.setzen(std::move(zeilen));
    QCOMPARE(liste.zeile(0)[0], u"Zebra"_s);
    QCOMPARE(liste.zeile(liste.anzahl() - 1)[0], u"Aal"_s);
}

void TestEintragsliste::hinzufuegenAnDerSortiertenStelle()
{
    Eintragsliste liste(QLocale(QLocale::German, QLocale::Germany));
    liste.setzen({zeile(u"Anton"_s), zeile(u"Bank"_s), zeile(u"Zoo"_s)});
    // hinzufuegen returns the index where the row landed. Mitte falls between Bank at 1 and Zoo,
    // and "bank" compares equal to "Bank" regardless of case, so it goes right after it.
    QCOMPARE(liste.hinzufuegen(zeile(u"Mitte"_s)), 2);
    QCOMPARE(liste.hinzufuegen(zeile(u"bank"_s)), 2); // after the equal one
    QCOMPARE(liste.hinzufuegen(zeile(u"Aal"_s)), 0);
    QCOMPARE(spalte(liste), (QStringList{u"Aal"_s, u"Anton"_s, u"Bank"_s, u"bank"_s, u"Mitte"_s, u"Zoo"_s}));
    // The find of the list then marks the first of two equal labels.
    QCOMPARE(liste.finden(u"bank"_s, 1), 2);
}

void TestEintragsliste::sortierenNachDatum()
{
    Eintragsliste liste(QLocale(QLocale::German, QLocale::Germany));
    liste.setzen({zeile(u"a"_s, u"05.Dez.2026"_s), zeile(u"b"_s, u"01.Mai.2027"_s), zeile(u"c"_s, u"31.12.2025"_s),
                  zeile(u"d"_s, QString()), zeile(u"e"_s, u"06.12.2026"_s)});
    // The empty date reads as NaN and sorts first. Both the month-name form and the all-digit form
    // are read, which gives c (2025), a, e and b (2027).
    liste.sortieren(Eintragsliste::DatumsSpalte, Qt::AscendingOrder);
    QCOMPARE(spalte(liste), (QStringList{u"d"_s, u"c"_s, u"a"_s, u"e"_s, u"b"_s}));
    // f, dated early 2026, goes after d and c, so it lands at index 2.
    QCOMPARE(liste.hinzufuegen(zeile(u"f"_s, u"01.Jan.2026"_s)), 2);
}

void TestEintragsliste::absteigendUndErsetzen()
{
    // This list has no locale given, unlike the ones above.
    Eintragsliste liste;
    liste.setzen({zeile(u"a"_s), zeile(u"b"_s), zeile(u"c"_s)});
    liste.sortieren(0, Qt::DescendingOrder);
    QCOMPARE(spalte(liste), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
    // ersetzen removes the row at index 2 ("a") and places "d" where the descending order wants
    // it, returning 0.
    QCOMPARE(liste.ersetzen(2, zeile(u"d"_s)), 0);
    QCOMPARE(spalte(liste), (QStringList{u"d"_s, u"c"_s, u"b"_s}));
}

void TestEintragsliste::entfernenMehrerer()
{
    Eintragsliste liste;
    liste.setzen({zeile(u"a"_s), zeile(u"b"_s), zeile(u"c"_s), zeile(u"d"_s)});
    // The indices refer to positions before any removal, and the duplicate 3 removes only one row.
    // So b and d go, and the order of the vector does not matter.
    liste.entfernen(std::vector<int>{3, 1, 3});
    QCOMPARE(spalte(liste), (QStringList{u"a"_s, u"c"_s}));
    liste.entfernen(0);
    QCOMPARE(spalte(liste), QStringList{u"c"_s});
}

// Column 0 searches every column, 1 only the label and 2 only the category. The search ignores
// case, matches parts of cells and returns the first matching row, or -1.
void TestEintragsliste::finden_data()
{
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<int>("spalte");
    QTest::addColumn<int>("zeile");
    QTest::addRow("Teil der Bezeichnung ohne Rücksicht auf Schreibweise") << u"BAN"_s << 1 << 1;
    QTest::addRow("nur in der Kategorie gesucht") << u"geld"_s << 2 << 0;
    QTest::addRow("Kategoriebegriff nicht in der Bezeichnung") << u"geld"_s << 1 << -1;
    // "e" occurs only in the category "Geld", which both rows share, so the upper row 0 wins.
    QTest::addRow("alle Spalten, obere Zeile gewinnt") << u"e"_s << 0 << 0;
    QTest::addRow("nichts gefunden") << u"xyz"_s << 0 << -1;
}

void TestEintragsliste::finden()
{
    QFETCH(QString, begriff);
    QFETCH(int, spalte);
    QFETCH(int, zeile);
    Eintragsliste liste;
    // ::zeile reaches the helper, because the int named zeile from QFETCH hides it inside this
    // function.
    liste.setzen({::zeile(u"Arzt"_s, {}, u"Geld"_s), ::zeile(u"Bank"_s, {}, u"Geld"_s)});
    QCOMPARE(liste.finden(begriff, spalte), zeile);
}

QTEST_GUILESS_MAIN(TestEintragsliste)
#include "tst_eintragsliste.moc"
