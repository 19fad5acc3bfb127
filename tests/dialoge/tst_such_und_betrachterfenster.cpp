// The search dialog and the entry viewer windows (offscreen): their controls mirror the models,
// every button reaches the model, the close box cancels, and no caption is cut off at the normal
// or a larger font. With TRESORIA_SCREENSHOTS set, pictures of both windows are saved there.
#include "beschriftung.h"
#include "fensterhilfe.h"
#include "skriptdialoge.h"

#include "gui/dialoge/betrachterfenster.h"
#include "gui/dialoge/suchfenster.h"
#include "gui/qtdialoge.h"
#include "gui/titelband.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using dialoge::BetrachterModell;
using dialoge::SuchModell;

namespace {

using testhilfe::bildSpeichern;
using testhilfe::finden;

// Bundles the scripted dialogs, a clipboard that records what is copied, and an opener that
// records the addresses it gets, and builds the viewer model on them. The members must stay in
// this order, because `modell` is initialised with references to the three declared above it and
// members initialise in declaration order.
struct BetrachterUmgebung
{
    testhilfe::SkriptDialoge dialoge;
    // Each copy button's text lands in `texte`, in click order, so betrachterKnoepfe can compare
    // the whole sequence at once.
    testhilfe::MerkendeZwischenablage ablage;
    // Collects every address the web button hands over in `adressen`; betrachterKnoepfe expects
    // exactly one.
    testhilfe::MerkenderOeffner oeffner;
    BetrachterModell modell{dialoge, ablage, oeffner};

    BetrachterUmgebung()
    {
        // betrachterSpiegeltModell expects the window title to be this text unchanged.
        modell.titel = u"letzte Änderung am 12.Dez.2026"_s;
        modell.Info = {u"Hausbank"_s, u"Geld"_s,        u"max.mustermann"_s, u"Geheim 1!"_s,
                       u"K-4711"_s,   u"www.bank.de"_s, u"max@bank.de"_s,    u"Zeile 1\r\nZeile 2"_s};
    }
};

} // namespace

// Each private slot runs as one test; a slot ending in _data supplies rows to the test of the same
// name.
class TestSuchUndBetrachterfenster : public QObject
{
    Q_OBJECT

private slots:
    void suchfensterSpiegeltModell();
    void suchenMitEnter();
    void spaltenMitPfeiltasten_data();
    void spaltenMitPfeiltasten();
    void betrachterSpiegeltModell();
    void betrachterKnoepfe();
    void schliessfeldGiltAlsAbbruch();
    void nichtsAbgeschnitten_data();
    void nichtsAbgeschnitten();
};

void TestSuchUndBetrachterfenster::suchfensterSpiegeltModell()
{
    SuchModell modell;
    modell.Text1 = u"Bank"_s;
    // A column other than 0 is set here so that the option loop below really tests something: it
    // expects Option1_0 checked, not Option1_3.
    modell.spalte = 3;
    // Expected to set the stays-on-top flag; the viewer test sets it false and expects the flag to
    // be absent.
    modell.obenHalten = true;
    gui::SuchFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(fenster.windowTitle(), u"Eintrag suchen"_s);
    QVERIFY(fenster.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    auto* text = finden<QLineEdit>(fenster, u"Text1"_s);
    QVERIFY(text);
    QCOMPARE(text->text(), u"Bank"_s);
    // The field's input limit is the model's MaxLaenge. Typing 45 characters further down checks
    // that only 40 reach the model.
    QCOMPARE(text->maxLength(), SuchModell::MaxLaenge);
    // On opening, focus must be in the search field, so a user can type at once.
    QCOMPARE(fenster.focusWidget(), text);
    QCOMPARE(finden<QGroupBox>(fenster, u"Frame1"_s)->title(), u"Suchfeld..."_s);
    const QStringList texte = dialoge::suchSpaltenTexte();
    // Options are named Option1_0 up to SpaltenAnzahl − 1, and their captions come from
    // suchSpaltenTexte() in the same order.
    for (int i = 0; i < SuchModell::SpaltenAnzahl; ++i) {
        auto* option = finden<QRadioButton>(fenster, u"Option1_%1"_s.arg(i));
        QVERIFY(option);
        QCOMPARE(option->text(), texte.at(i));
        QCOMPARE(option->isChecked(), i == 0); // each opening starts with every column
    }
    QCOMPARE(finden<QPushButton>(fenster, u"cmd_Okay"_s)->text(), u"Suchen"_s);
    auto* abbruch = finden<QPushButton>(fenster, u"cmd_Abbruch"_s);
    // The cancel button shows only an icon, so its tooltip is the only readable caption it has.
    QVERIFY(abbruch->text().isEmpty());
    QVERIFY(!abbruch->icon().isNull());
    QCOMPARE(abbruch->toolTip(), u"Abbrechen"_s);

    text->clear();
    // 45 key presses against a limit of 40: the line edit drops the last five, and the model's
    // Text1 must hold the 40 that fit.
    QTest::keyClicks(text, QString(45, u'x'));
    QCOMPARE(modell.Text1, QString(40, u'x'));
    // Clicking an option is expected to write its index into the model straight away, without
    // pressing Suchen.
    QTest::mouseClick(finden<QRadioButton>(fenster, u"Option1_6"_s), Qt::LeftButton);
    QCOMPARE(modell.spalte, 6);
    QTest::mouseClick(abbruch, Qt::LeftButton);
    QVERIFY(!fenster.isVisible());
    QVERIFY(modell.geschlossen());
    // The cancel result is one character with code 0, not an empty string. An empty search term is
    // a valid search (see tst_suchmodell), so the two must stay apart.
    QCOMPARE(modell.ergebnis(), QString(QChar(0)));
}

// zeigen on QtDialoge runs the window modally and blocks. The key and mouse input is therefore
// queued beforehand on a zero-delay timer, which fires inside the modal event loop.
void TestSuchUndBetrachterfenster::suchenMitEnter()
{
    // Through the Qt side of the port, as the main window's search shows it.
    plattform::QtDialoge dialoge;
    SuchModell modell;
    // The search model is opened before it is shown, the same order as in the other port-based
    // search tests.
    modell.oeffnen();
    // Set only if the timer finds a SuchFenster as the active modal widget. If it finds none, the
    // lambda returns without touching anything, and the check after zeigen fails instead of
    // passing silently.
    bool gesehen = false;
    QTimer::singleShot(0, this, [&gesehen] {
        auto* fenster = qobject_cast<gui::SuchFenster*>(QApplication::activeModalWidget());
        gesehen = fenster != nullptr;
        if (!fenster)
            return;
        auto* text = fenster->findChild<QLineEdit*>(u"Text1"_s);
        // The column is chosen before typing. Return in the text field must then act like Suchen
        // and keep that column, giving "Bank" in column 2.
        QTest::mouseClick(fenster->findChild<QRadioButton*>(u"Option1_2"_s), Qt::LeftButton);
        QTest::keyClicks(text, u"Bank"_s);
        QTest::keyClick(text, Qt::Key_Return);
    });
    dialoge.zeigen(modell);
    QVERIFY(gesehen);
    QVERIFY(modell.geschlossen());
    QCOMPARE(modell.ergebnis(), u"Bank"_s);
    QCOMPARE(modell.ergebnisSpalte(), 2);
}

// Read together, the rows imply this layout: option 0 alone on top, a left column running 1, 2, 3
// downward, and a right column that starts with 5 beside 1.
void TestSuchUndBetrachterfenster::spaltenMitPfeiltasten_data()
{
    QTest::addColumn<int>("von");
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("nach");

    QTest::addRow("runter von allen Spalten zur ersten Spalte links") << 0 << int(Qt::Key_Down) << 1;
    QTest::addRow("hoch von Bezeichnung zurück zu allen Spalten") << 1 << int(Qt::Key_Up) << 0;
    // 5 heads the right column, so Up leaves the columns and goes to option 0 rather than to an
    // option above 5.
    QTest::addRow("hoch von Kundennummer zu allen Spalten") << 5 << int(Qt::Key_Up) << 0;
    QTest::addRow("rechts von Bezeichnung zu Kundennummer") << 1 << int(Qt::Key_Right) << 5;
    QTest::addRow("runter in der linken Spalte") << 2 << int(Qt::Key_Down) << 3;
}

void TestSuchUndBetrachterfenster::spaltenMitPfeiltasten()
{
    // Keyboard-only use: the arrow keys move through the options in the order a reader sees them.
    QFETCH(int, von);
    QFETCH(int, taste);
    QFETCH(int, nach);
    SuchModell modell;
    gui::SuchFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    auto* start = finden<QRadioButton>(fenster, u"Option1_%1"_s.arg(von));
    // A click rather than setChecked, so the model records the starting column, which the next
    // check confirms.
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(modell.spalte, von);
    // The key event is sent to the start option directly; giving it focus first matches how a
    // keyboard user would be positioned.
    start->setFocus();
    // The key is stored as an int in the data table and cast back to Qt::Key here.
    QTest::keyClick(start, Qt::Key(taste));
    // Both the checked option and the model's column must follow the arrow key, so keyboard
    // movement has to reach the model just as a click does.
    QVERIFY(finden<QRadioButton>(fenster, u"Option1_%1"_s.arg(nach))->isChecked());
    QCOMPARE(modell.spalte, nach);
}

void TestSuchUndBetrachterfenster::betrachterSpiegeltModell()
{
    BetrachterUmgebung u;
    // The counterpart of the search test: with obenHalten false, the viewer must not carry the
    // stays-on-top flag.
    u.modell.obenHalten = false;
    gui::BetrachterFenster fenster(u.modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(fenster.windowTitle(), u"letzte Änderung am 12.Dez.2026"_s);
    QVERIFY(!fenster.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Only 0 to 6 are single-line fields; index 7 is a plain-text edit and is checked separately
    // below.
    for (int i = 0; i < 7; ++i) {
        auto* feld = finden<QLineEdit>(fenster, u"Info_%1"_s.arg(i));
        QVERIFY(feld);
        QVERIFY(feld->isReadOnly());
        QCOMPARE(feld->text(), u.modell.Info[std::size_t(i)]);
    }
    auto* sonstiges = finden<QPlainTextEdit>(fenster, u"Info_7"_s);
    QVERIFY(sonstiges && sonstiges->isReadOnly());
    // The stored "\r\n" must show as one line break, giving exactly two blocks, with no visible CR
    // and no extra empty line.
    QCOMPARE(sonstiges->toPlainText(), u"Zeile 1\nZeile 2"_s);
    QCOMPARE(sonstiges->document()->blockCount(), 2);

    // The light yellow base colour is expected on the label (Info_0, also bold) and the category
    // (Info_1), and not on the fields from the user name on.
    const QColor gelb(255, 255, 192);
    auto* bezeichnung = finden<QLineEdit>(fenster, u"Info_0"_s);
    QVERIFY(bezeichnung->font().bold());
    QCOMPARE(bezeichnung->palette().color(QPalette::Base), gelb);
    QCOMPARE(finden<QLineEdit>(fenster, u"Info_1"_s)->palette().color(QPalette::Base), gelb);
    QVERIFY(!finden<QLineEdit>(fenster, u"Info_1"_s)->font().bold());
    QVERIFY(finden<QLineEdit>(fenster, u"Info_2"_s)->palette().color(QPalette::Base) != gelb);

    // Copy buttons beside the fields from the user name on, none for the label and category.
    QVERIFY(!fenster.findChild<QToolButton*>(u"roCommand_0"_s));
    QVERIFY(!fenster.findChild<QToolButton*>(u"roCommand_1"_s));
    // Six copy buttons, 2 to 7 inclusive, so the multi-line Info_7 has one too.
    for (int i = 2; i <= 7; ++i) {
        auto* knopf = finden<QToolButton>(fenster, u"roCommand_%1"_s.arg(i));
        QVERIFY(knopf);
        QCOMPARE(knopf->toolTip(), u"Text in die Zwischenablage kopieren"_s);
        QVERIFY(!knopf->icon().isNull());
    }
    QVERIFY(!finden<QToolButton>(fenster, u"cmd_Codieren"_s)->icon().isNull());
    QVERIFY(!finden<QToolButton>(fenster, u"cmd_Web"_s)->icon().isNull());
    QCOMPARE(finden<QPushButton>(fenster, u"cmd_Ende"_s)->text(), u"zurück"_s);
}

void TestSuchUndBetrachterfenster::betrachterKnoepfe()
{
    BetrachterUmgebung u;
    gui::BetrachterFenster fenster(u.modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    auto* passwort = finden<QLineEdit>(fenster, u"Info_3"_s);
    auto* codieren = finden<QToolButton>(fenster, u"cmd_Codieren"_s);
    QVERIFY(passwort && codieren);
    // One asterisk per character of "Geheim 1!".
    QCOMPARE(passwort->displayText(), u"*********"_s);

    // The masked password goes to the clipboard in plain text; each button copies its field.
    for (int i = 2; i <= 7; ++i)
        QTest::mouseClick(finden<QToolButton>(fenster, u"roCommand_%1"_s.arg(i)), Qt::LeftButton);
    // Clicked in order 2 to 7, the clipboard must receive Info[2..7] exactly as stored. That means
    // the password in plain text, and Info_7 with its original "\r\n", not the line break shown in
    // the viewer.
    QCOMPARE(u.ablage.texte, QStringList(u.modell.Info.begin() + 2, u.modell.Info.end()));

    // The button toggles passwortSichtbar and the display together; a second click brings the mask
    // back.
    QTest::mouseClick(codieren, Qt::LeftButton);
    QVERIFY(u.modell.passwortSichtbar);
    QCOMPARE(passwort->displayText(), u"Geheim 1!"_s);
    QTest::mouseClick(codieren, Qt::LeftButton);
    QVERIFY(!u.modell.passwortSichtbar);
    QCOMPARE(passwort->displayText(), u"*********"_s);

    QTest::mouseClick(finden<QToolButton>(fenster, u"cmd_Web"_s), Qt::LeftButton);
    QCOMPARE(u.oeffner.adressen.size(), 1u);
    QCOMPARE(u.oeffner.adressen.front(), QUrl(u"http://www.bank.de"_s));
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));

    // zurück closes the model without choosing Eintippen.
    QTest::mouseClick(finden<QPushButton>(fenster, u"cmd_Ende"_s), Qt::LeftButton);
    QVERIFY(u.modell.geschlossen());
    QVERIFY(!u.modell.eintippenGewaehlt());
    QVERIFY(!fenster.isVisible());

    // "Eintippen" closes the viewer and asks for the entry to be typed.
    BetrachterUmgebung zweite;
    gui::BetrachterFenster zweites(zweite.modell);
    zweites.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zweites));
    QTest::mouseClick(finden<QPushButton>(zweites, u"cmd_Eintippen"_s), Qt::LeftButton);
    QVERIFY(zweite.modell.geschlossen());
    QVERIFY(zweite.modell.eintippenGewaehlt());
    QVERIFY(!zweites.isVisible());
}

// modalesSchliessen is armed before each zeigen and writes the class name of the window it closed
// into `klasse`. The checks expect that class and a closed model.
void TestSuchUndBetrachterfenster::schliessfeldGiltAlsAbbruch()
{
    plattform::QtDialoge dialoge;
    SuchModell suche;
    suche.oeffnen();
    // A non-empty term, so a close box that wrongly counted as Suchen would return "Bank" instead
    // of the cancel character.
    suche.Text1 = u"Bank"_s;
    QString klasse;
    testhilfe::modalesSchliessen(this, false, klasse);
    dialoge.zeigen(suche);
    QCOMPARE(klasse, u"gui::SuchFenster"_s);
    QVERIFY(suche.geschlossen());
    QCOMPARE(suche.ergebnis(), QString(QChar(0)));

    BetrachterUmgebung u;
    // Cleared so the name left over from the search round cannot satisfy the viewer check.
    klasse.clear();
    testhilfe::modalesSchliessen(this, false, klasse);
    // Unlike the search model, the viewer model is shown without calling oeffnen first.
    dialoge.zeigen(u.modell);
    QCOMPARE(klasse, u"gui::BetrachterFenster"_s);
    QVERIFY(u.modell.geschlossen());
}

void TestSuchUndBetrachterfenster::nichtsAbgeschnitten_data()
{
    // Supplies the rows with the `faktor` column fetched in nichtsAbgeschnitten.
    testhilfe::schriftfaktorZeilen();
}

void TestSuchUndBetrachterfenster::nichtsAbgeschnitten()
{
    QFETCH(double, faktor);
    // Kept alive for the whole test, so both windows are built under the same font factor.
    const testhilfe::Schriftfaktor groesser(faktor);
    // Rows with a factor above 1 get the "_gross" suffix, so their pictures do not overwrite those
    // taken at the normal size.
    const QString endung = faktor > 1 ? u"_gross"_s : QString();

    SuchModell suche;
    suche.Text1 = u"Hausbank"_s;
    gui::SuchFenster suchfenster(suche);
    suchfenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&suchfenster));
    // abgeschnitten returns an empty string when no caption is cut off. Comparing against
    // QString() makes a failure print what it did return.
    QCOMPARE(testhilfe::abgeschnitten(suchfenster), QString());
    bildSpeichern(suchfenster, u"suchfenster"_s + endung);

    BetrachterUmgebung u;
    gui::BetrachterFenster betrachter(u.modell);
    betrachter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&betrachter));
    QCOMPARE(testhilfe::abgeschnitten(betrachter), QString());
    bildSpeichern(betrachter, u"betrachterfenster"_s + endung);
}

// QTEST_MAIN creates the QApplication that the widgets need; the model tests below get by without
// one.
QTEST_MAIN(TestSuchUndBetrachterfenster)
#include "tst_such_und_betrachterfenster.moc"
