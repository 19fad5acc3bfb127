// The chooser of the typing hotkey (offscreen): the filter field keeps the keyboard and narrows the
// list, Up and Down move, Enter takes the current entry, Enter with nothing left does nothing,
// Escape and the close box cancel; no caption is cut off.
#include "beschriftung.h"
#include "fensterhilfe.h"

#include "gui/dialoge/eintragswahlfenster.h"
#include "gui/qtdialoge.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using dialoge::EintragswahlModell;
using testhilfe::finden;

class TestEintragswahlfenster : public QObject
{
    Q_OBJECT

private slots:
    void filternUndWaehlen_data();
    void filternUndWaehlen();
    void schliessfeldGiltAlsAbbruch();
    void nichtsAbgeschnitten_data();
    void nichtsAbgeschnitten();
};

namespace {
// Three entries contain "bank" and only "Mail" does not; the expected indexes refer to this list.
const QStringList Eintraege = {u"Bank (max)"_s, u"Bank (erika)"_s, u"Bankdepot"_s, u"Mail"_s};
}

void TestEintragswahlfenster::filternUndWaehlen_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QList<int>>("tasten"); // after the text
    QTest::addColumn<int>("sichtbar");
    QTest::addColumn<int>("gewaehlt"); // -1: none, the window stays open or was cancelled

    // With an empty filter all four entries are listed, and Enter takes the one at index 0.
    QTest::addRow("Enter nimmt den ersten") << QString() << QList<int>{Qt::Key_Return} << 4 << 0;
    // The chosen index refers to the full list, not the filtered one: the single remaining entry
    // is Bank (erika), index 1.
    QTest::addRow("Filter, ohne Rücksicht auf Groß und klein") << u"ERIKA"_s << QList<int>{Qt::Key_Return} << 1 << 1;
    // Two Downs from the first of the three matches reach Bankdepot; Key_Enter acts like
    // Key_Return.
    QTest::addRow("Pfeil abwärts") << u"bank"_s << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << 3 << 2;
    // The third Down stays on the last match, so the Up lands on index 1.
    QTest::addRow("über das Ende hinaus bleibt es beim letzten")
        << u"bank"_s << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << 3 << 1;
    // With no match Enter chooses nothing and the window stays open.
    QTest::addRow("nichts passt: Enter tut nichts") << u"zzz"_s << QList<int>{Qt::Key_Return} << 0 << -1;
    QTest::addRow("Escape bricht ab") << u"mail"_s << QList<int>{Qt::Key_Escape} << 1 << -1;
}

void TestEintragswahlfenster::filternUndWaehlen()
{
    QFETCH(QString, getippt);
    QFETCH(QList<int>, tasten);
    QFETCH(int, sichtbar);
    QFETCH(int, gewaehlt);
    EintragswahlModell modell(Eintraege);
    gui::EintragswahlFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    auto* filter = finden<QLineEdit>(fenster, u"Text_Filter"_s);
    auto* liste = finden<QListWidget>(fenster, u"Liste_Eintraege"_s);
    QVERIFY(filter && liste);
    // The filter field has the keyboard from the start, and every key below is sent to it,
    // including the arrow keys that move the list.
    QCOMPARE(QApplication::focusWidget(), filter);
    QTest::keyClicks(filter, getippt);
    QCOMPARE(liste->count(), sichtbar);
    for (int taste : tasten)
        QTest::keyClick(filter, Qt::Key(taste));
    QCOMPARE(modell.gewaehlt().value_or(-1), gewaehlt);
    // The window is still visible only when nothing was chosen and the last key was not Escape,
    // which is the "zzz" row.
    QCOMPARE(fenster.isVisible(), gewaehlt < 0 && tasten.last() != Qt::Key_Escape);
}

void TestEintragswahlfenster::schliessfeldGiltAlsAbbruch()
{
    plattform::QtDialoge dialoge;
    EintragswahlModell modell(Eintraege);
    QString klasse;
    // false closes the modal window through its close box instead of Escape, and the class name of
    // the closed window is written to klasse. It is arranged before zeigen because the window must
    // be closed while zeigen is still running.
    testhilfe::modalesSchliessen(this, false, klasse);
    dialoge.zeigen(modell);
    QCOMPARE(klasse, u"gui::EintragswahlFenster"_s);
    QVERIFY(modell.geschlossen());
    QVERIFY(!modell.gewaehlt());
}

void TestEintragswahlfenster::nichtsAbgeschnitten_data()
{
    // Adds the rows of the faktor column, one per font scale.
    testhilfe::schriftfaktorZeilen();
}

void TestEintragswahlfenster::nichtsAbgeschnitten()
{
    QFETCH(double, faktor);
    // The larger font stays in effect while groesser lives, so for the whole test.
    const testhilfe::Schriftfaktor groesser(faktor);
    EintragswahlModell modell(Eintraege);
    gui::EintragswahlFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    // abgeschnitten returns an empty string when no caption is cut off.
    QCOMPARE(testhilfe::abgeschnitten(fenster), QString());
    testhilfe::bildSpeichern(fenster, faktor > 1 ? u"eintragswahl_gross"_s : u"eintragswahl"_s);
}

QTEST_MAIN(TestEintragswahlfenster)
#include "tst_eintragswahlfenster.moc"
