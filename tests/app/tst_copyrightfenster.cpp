// The about box (offscreen): its texts on every activation, closing with the close box or Escape,
// and that no caption is cut off, also with a larger font. With TRESORIA_SCREENSHOTS set, its
// picture is written there.
#include "beschriftung.h"
#include "fensterhilfe.h"
#include "skriptdialoge.h"

#include "app/copyrightmodell.h"
#include "gui/app/copyrightfenster.h"
#include "gui/qtdialoge.h"
#include "gui/titelband.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testhilfe::finden;

// Each slot builds its own model on a FesteUhr, so the year shown depends only on what the test
// sets on that clock.
class TestCopyrightfenster : public QObject
{
    Q_OBJECT

private slots:
    void copyrightBeiJederAktivierung();
    void schliessenGiltAlsAbbruch_data();
    void schliessenGiltAlsAbbruch();
    void nichtsAbgeschnitten_data();
    void nichtsAbgeschnitten();
};

// Widgets are found by object name, so renaming one in the window breaks these lookups. The
// version caption is compared with the model's own roLabel, not a fixed string, because that text
// is derived from the version numbers.
void TestCopyrightfenster::copyrightBeiJederAktivierung()
{
    testhilfe::FesteUhr uhr;
    app::CopyrightModell modell(uhr);
    gui::CopyrightFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(fenster.windowTitle(), u"Copyright"_s);
    QCOMPARE(finden<QLabel>(fenster, u"txt_Titel_0"_s)->text(), u"Passwörter"_s);
    QCOMPARE(finden<QLabel>(fenster, u"txt_Titel_1"_s)->text(), u"Passwörter"_s);
    QCOMPARE(finden<app::Titelband>(fenster, u"roLabel"_s)->text(), modell.roLabel);
    QVERIFY(modell.roLabel.startsWith(u" Version "_s));
    QCOMPARE(finden<QLabel>(fenster, u"roLabel1_0"_s)->text(), u"https://tresoria.example"_s);
    QCOMPARE(finden<QLabel>(fenster, u"roLabel1_1"_s)->text(), u"info@tresoria.example"_s);
    QVERIFY(finden<QLabel>(fenster, u"roLabel1_0"_s)->font().underline());
    // A null pixmap here would mean the label exists but no logo image was set on it.
    QVERIFY(!finden<QLabel>(fenster, u"ImageLogo"_s)->pixmap().isNull());
    QCOMPARE(finden<QPushButton>(fenster, u"cmdOK"_s)->text(), u"Okay"_s);
    QCOMPARE(finden<QLabel>(fenster, u"txt_Copyright"_s)->text(), u"Copyright © 2003–2026 Tresoria"_s);

    // The next year, shown again: the notice follows the clock.
    uhr.zeit = QDateTime(QDate(2027, 3, 1), QTime(8, 0));
    // Changing the clock alone leaves the caption as it was. Only showing the window again fills
    // the model's texts anew from the clock, so the hide is needed before the show.
    fenster.hide();
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(finden<QLabel>(fenster, u"txt_Copyright"_s)->text(), u"Copyright © 2003–2027 Tresoria"_s);

    // Okay closes both sides: the model reports itself closed and the window is hidden.
    finden<QPushButton>(fenster, u"cmdOK"_s)->click();
    QVERIFY(modell.geschlossen());
    QVERIFY(!fenster.isVisible());
}

void TestCopyrightfenster::schliessenGiltAlsAbbruch_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addRow("Schließfeld") << false;
    QTest::addRow("Escape") << true;
}

// This goes through QtDialoge::zeigen rather than building the window directly, so it also checks
// which window class the register picks for this model.
void TestCopyrightfenster::schliessenGiltAlsAbbruch()
{
    // Through the Qt side of the port: the register finds the window for its model.
    QFETCH(bool, escape);
    testhilfe::FesteUhr uhr;
    app::CopyrightModell copyright(uhr);
    plattform::QtDialoge dialoge;
    QString klasse;
    // This is armed before zeigen because zeigen runs the window modally and returns only after it
    // is closed. Afterwards klasse holds the class name of the window that was closed.
    testhilfe::modalesSchliessen(this, escape, klasse);
    dialoge.zeigen(copyright);
    QCOMPARE(klasse, u"gui::CopyrightFenster"_s);
    // The close box and Escape count as closing the model, just as Okay does.
    QVERIFY(copyright.geschlossen());
}

void TestCopyrightfenster::nichtsAbgeschnitten_data()
{
    // Adds one row per font factor, each with a double column named faktor that the test fetches.
    testhilfe::schriftfaktorZeilen();
}

void TestCopyrightfenster::nichtsAbgeschnitten()
{
    QFETCH(double, faktor);
    // This is built before the window, so its font factor applies when the window is laid out and
    // measured.
    const testhilfe::Schriftfaktor groesser(faktor);
    testhilfe::FesteUhr uhr;
    app::CopyrightModell copyright(uhr);
    gui::CopyrightFenster fenster(copyright);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    // An empty string means no caption was cut off. Otherwise the returned text shows up in the
    // failure output.
    QCOMPARE(testhilfe::abgeschnitten(fenster), QString());
    // Rows with a factor above 1 get the suffix _gross, so the two pictures do not overwrite each
    // other.
    testhilfe::bildSpeichern(fenster, u"copyrightfenster"_s + (faktor > 1 ? u"_gross"_s : QString()));
}

QTEST_MAIN(TestCopyrightfenster)
#include "tst_copyrightfenster.moc"
