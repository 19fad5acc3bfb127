// The search dialog's model: what a search, a cancel and the close box hand back, and what the
// next opening keeps.
#include "dialoge/suchmodell.h"
#include "skriptdialoge.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using dialoge::SuchModell;

// Runs the search model through the scripted port, with no window at all.
class TestSuchModell : public QObject
{
    Q_OBJECT

private slots:
    // abbruchText must be exactly one character with code 0. The window tests compare the cancel
    // result against QString(QChar(0)), which relies on this.
    void abbruchTextIstEinNullzeichen();
    void ergebnis_data();
    void ergebnis();
    void naechsteSucheBehaeltBegriffNichtSpalte();
};

void TestSuchModell::abbruchTextIstEinNullzeichen()
{
    QCOMPARE(SuchModell::abbruchText().size(), 1);
    QCOMPARE(SuchModell::abbruchText().at(0).unicode(), 0);
}

// Schliessfeld presses no button: the script just returns, so only the close that follows it ends
// the dialog.
enum class Aktion { Suchen, Abbrechen, Schliessfeld };
Q_DECLARE_METATYPE(Aktion)

void TestSuchModell::ergebnis_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<int>("option"); // -1: none chosen
    QTest::addColumn<Aktion>("aktion");
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<int>("spalte");

    // Taken once, so every cancel row expects the same text as the model's own abbruchText().
    const QString abbruch = SuchModell::abbruchText();
    QTest::addRow("Suchen in allen Spalten") << u"Bank"_s << -1 << Aktion::Suchen << u"Bank"_s << 0;
    QTest::addRow("Suchen in Kategorie") << u"Bank"_s << 2 << Aktion::Suchen << u"Bank"_s << 2;
    QTest::addRow("Suchen in sonstiges") << u"x"_s << 8 << Aktion::Suchen << u"x"_s << 8;
    // An empty term with Suchen comes back as an empty string, not as the cancel character.
    QTest::addRow("Suchen mit leerem Feld ist kein Abbruch") << QString() << 1 << Aktion::Suchen << QString() << 1;
    // Spaces are not trimmed from the search term.
    QTest::addRow("Suchen nach Leerzeichen") << u"  "_s << -1 << Aktion::Suchen << u"  "_s << 0;
    // Options 0 to 8 are valid (row "Suchen in sonstiges" uses 8). A 9 is ignored, and the column
    // stays at its default of 0.
    QTest::addRow("Option außerhalb wird übergangen") << u"a"_s << 9 << Aktion::Suchen << u"a"_s << 0;
    QTest::addRow("mehr als 40 Zeichen werden abgeschnitten")
        << QString(45, u'x') << -1 << Aktion::Suchen << QString(40, u'x') << 0;
    // Cancelling replaces the term with the cancel text, but the column chosen before, 3, is still
    // reported.
    QTest::addRow("Abbrechen") << u"Bank"_s << 3 << Aktion::Abbrechen << abbruch << 3;
    QTest::addRow("Schließfeld gilt als Abbruch") << u"Bank"_s << -1 << Aktion::Schliessfeld << abbruch << 0;
}

void TestSuchModell::ergebnis()
{
    QFETCH(QString, getippt);
    QFETCH(int, option);
    QFETCH(Aktion, aktion);
    QFETCH(QString, begriff);
    QFETCH(int, spalte);

    // Shown through the port as the main window's search does: the close that follows a button
    // must not change what the button decided.
    testhilfe::SkriptDialoge dialoge;
    // The script is queued before zeigen and runs on the model while it is shown. With an option
    // of −1, the default column 0 is left as it is.
    dialoge.skript<SuchModell>([&](SuchModell& m) {
        m.textSetzen(getippt);
        if (option >= 0)
            m.optionGewaehlt(option);
        if (aktion == Aktion::Suchen)
            m.cmdOkay();
        else if (aktion == Aktion::Abbrechen)
            m.cmdAbbruch();
    });
    SuchModell modell;
    modell.oeffnen();
    dialoge.zeigen(modell);
    QVERIFY2(dialoge.erledigt(), qPrintable(dialoge.bericht()));
    QVERIFY(modell.geschlossen());
    QCOMPARE(modell.ergebnis(), begriff);
    QCOMPARE(modell.ergebnisSpalte(), spalte);
}

// The two scripts are used in order, one for each zeigen.
void TestSuchModell::naechsteSucheBehaeltBegriffNichtSpalte()
{
    testhilfe::SkriptDialoge dialoge;
    SuchModell modell;
    dialoge.skript<SuchModell>([](SuchModell& m) {
        m.textSetzen(u"Bank"_s);
        m.optionGewaehlt(2);
        m.cmdOkay();
    });
    QString begriffBeimOeffnen;
    // The start values are the opposite of what is expected, so if the second script never runs,
    // all three checks fail.
    int spalteBeimOeffnen = -1;
    bool geschlossenBeimOeffnen = true;
    dialoge.skript<SuchModell>([&](SuchModell& m) {
        begriffBeimOeffnen = m.Text1;
        spalteBeimOeffnen = m.spalte;
        geschlossenBeimOeffnen = m.geschlossen();
        m.cmdAbbruch();
    });
    modell.oeffnen();
    dialoge.zeigen(modell);
    QCOMPARE(modell.ergebnisSpalte(), 2);
    modell.oeffnen();
    dialoge.zeigen(modell);
    QVERIFY2(dialoge.erledigt(), qPrintable(dialoge.bericht()));
    QCOMPARE(begriffBeimOeffnen, u"Bank"_s);
    // The second opening keeps the term "Bank" but resets the column from 2 to 0, and starts not
    // closed.
    QCOMPARE(spalteBeimOeffnen, 0);
    QVERIFY(!geschlossenBeimOeffnen);
    QCOMPARE(modell.ergebnis(), QString(QChar(0)));

    // The window resets the choice each time it becomes active, also within one opening.
    modell.optionGewaehlt(5);
    // aktivieren resets only the column: a 5 becomes 0 while Text1 stays "Bank".
    modell.aktivieren();
    QCOMPARE(modell.spalte, 0);
    QCOMPARE(modell.Text1, u"Bank"_s);
}

// No QApplication is needed, because only the model is exercised.
QTEST_APPLESS_MAIN(TestSuchModell)
#include "tst_suchmodell.moc"
