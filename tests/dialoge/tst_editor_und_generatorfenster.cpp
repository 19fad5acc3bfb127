// The entry editor and the password generator windows (offscreen): their controls, the Enter key,
// closing, the generator opened from the editor and without waiting, and that no caption is cut
// off. With TRESORIA_SCREENSHOTS set, pictures of both windows are written there.
#include "beschriftung.h"
#include "fensterhilfe.h"
#include "skriptdialoge.h"
#include "skriptzufall.h"

#include "gui/dialoge/editorfenster.h"
#include "gui/dialoge/generatorfenster.h"
#include "gui/dialoge/staerkebalken.h"
#include "gui/qtdialoge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using dialoge::EditorModell;
using dialoge::GeneratorModell;

namespace {

using testhilfe::bildSpeichern;
using testhilfe::finden;

// An editor model with its surroundings; the web-address check accepts hosts ending in ".de".
struct Aufbau
{
    // Real dialogs, when given, replace the scripted ones; the other tests pass none and check
    // what the scripted dialogs saw. The empty arguments after the check are passed through to the
    // model unused by these tests.
    explicit Aufbau(plattform::Dialoge* echteDialoge = nullptr)
        : modell(einstellungen, echteDialoge ? *echteDialoge : dialoge, zufall, zeilen,
                 [](QStringView a) { return a.endsWith(u".de"); }, nullptr, {})
    {
        modell.titel = u"Eintrag hinzufügen"_s;
        modell.Check_New_sichtbar = true;
        // The date is an arbitrary string; the window must show it verbatim in txt_Datum.
        modell.txt_Datum = u"12.Dez.2026"_s;
    }
    // The members are built in declaration order. The settings file lies in the temporary
    // directory, and the model comes last because it refers to all the members before it.
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen{dir.filePath(u"Tresoria.ini"_s)};
    testhilfe::SkriptDialoge dialoge;
    // The generator test expects these twelve scripted values to produce "0123456789AB" with
    // digits and capitals ticked.
    testhilfe::SkriptZufall zufall{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    std::vector<passwortdatei::Zeile> zeilen;
    EditorModell modell;
};

// The named control that has the keyboard focus (a combo box's field counts as the box).
QString fokusName()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return {};
    // An editable combo box gives focus to its inner line edit. Reporting the parent's name lets
    // the focus path name the box itself.
    if (auto* box = qobject_cast<QComboBox*>(w->parentWidget()))
        return box->objectName();
    return w->objectName();
}

} // namespace

class TestEditorUndGeneratorfenster : public QObject
{
    Q_OBJECT

private slots:
    void editorSteuerelemente();
    void editorSpiegeltEingaben();
    void enterWandertDurchDieFelder();
    void enterInNotizenSpeichert();
    void schliessenGiltAlsAbbruch_data();
    void schliessenGiltAlsAbbruch();
    void generatorSteuerelemente_data();
    void generatorSteuerelemente();
    void generatorAusDemEditorUebernehmen();
    void generatorNebenherSchliessen_data();
    void generatorNebenherSchliessen();
    void generatorNachWarnungBedienbar();
    void keineBeschriftungAbgeschnitten();
};

void TestEditorUndGeneratorfenster::editorSteuerelemente()
{
    Aufbau a;
    gui::EditorFenster fenster(a.modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(fenster.windowTitle(), u"Eintrag hinzufügen"_s);
    // Eingabe_0 to Eingabe_5 are line edits limited to 50 characters; Eingabe_5 exists but is
    // hidden.
    for (int i = 0; i < 6; ++i) {
        auto* feld = finden<QLineEdit>(fenster, u"Eingabe_%1"_s.arg(i));
        QVERIFY(feld);
        QCOMPARE(feld->maxLength(), 50);
        QCOMPARE(feld->isVisible(), i != 5);
    }
    QVERIFY(finden<QPlainTextEdit>(fenster, u"Eingabe_6"_s));
    QCOMPARE(finden<QLabel>(fenster, u"txt_Datum"_s)->text(), u"12.Dez.2026"_s);
    QCOMPARE(finden<QCheckBox>(fenster, u"Check_New"_s)->text(), u"weitere Eingaben vornehmen"_s);
    QVERIFY(finden<QCheckBox>(fenster, u"Check_New"_s)->isVisible());
    QCOMPARE(finden<QCheckBox>(fenster, u"Check_Passwort"_s)->text(), u"Passwort als Klartext starten"_s);
    QCOMPARE(finden<QPushButton>(fenster, u"cmd_Save"_s)->text(), u"Angaben speichern"_s);
    QCOMPARE(finden<QPushButton>(fenster, u"cmd_Abbruch"_s)->text(), u"Abbruch"_s);
    QCOMPARE(finden<QToolButton>(fenster, u"cmd_Generator"_s)->toolTip(), u"Passwort erzeugen"_s);
    QCOMPARE(finden<QToolButton>(fenster, u"cmd_http"_s)->toolTip(), u"„http://www.“ an Anfang setzen"_s);
    QVERIFY(!finden<QToolButton>(fenster, u"cmd_Codieren"_s)->icon().isNull());
    QVERIFY(finden<QLabel>(fenster, u"Image_Status"_s));
    auto* kategorie = finden<QComboBox>(fenster, u"Combo_Kategorie"_s);
    QVERIFY(kategorie->isEditable());
    // The category box comes with 38 entries, the first being "ab 18".
    QCOMPARE(kategorie->count(), 38);
    QCOMPARE(kategorie->itemText(0), u"ab 18"_s);
    QVERIFY(finden<QComboBox>(fenster, u"Combo_Email"_s)->isEditable());
    QStringList beschriftungen;
    for (QLabel* l : fenster.findChildren<QLabel*>())
        beschriftungen << l->text();
    for (const QString& b :
         {u"letzte Bearbeitung"_s, u"Bezeichnung"_s, u"Kategorie"_s, u"Benutzername"_s, u"Passwort"_s,
          u"Kundennummer"_s, u"Emailadresse"_s, u"Webseite"_s, u"sonstiges (max150 Zeichen)"_s})
        QVERIFY2(beschriftungen.contains(b), qPrintable(b));
    // Editing hides the box for further entries.
    Aufbau b;
    // A model with Check_New_sichtbar false stands for editing an entry, and needs a second Aufbau
    // with its own directory.
    b.modell.Check_New_sichtbar = false;
    gui::EditorFenster bearbeiten(b.modell);
    bearbeiten.show();
    QVERIFY(!finden<QCheckBox>(bearbeiten, u"Check_New"_s)->isVisible());
}

void TestEditorUndGeneratorfenster::editorSpiegeltEingaben()
{
    Aufbau a;
    gui::EditorFenster fenster(a.modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    auto* passwort = finden<QLineEdit>(fenster, u"Eingabe_2"_s);
    auto* staerkeWort = finden<QLabel>(fenster, u"Staerke_Wort"_s);
    auto* staerkeBalken = finden<QProgressBar>(fenster, u"Staerke_Balken"_s);
    // Before any typing, the strength word is empty and the bar is hidden.
    QVERIFY(staerkeWort->text().isEmpty());
    QVERIFY(!staerkeBalken->isVisible());
    QTest::keyClicks(passwort, u"Geheim"_s);
    QCOMPARE(passwort->displayText(), u"******"_s);
    QCOMPARE(a.modell.Eingabe[2], u"Geheim"_s);
    // The strength follows the typing, with the guesses as tooltip.
    QCOMPARE(staerkeWort->text(), u"sehr schwach"_s);
    QVERIFY(staerkeBalken->isVisible());
    QCOMPARE(staerkeBalken->value(), 1);
    QVERIFY(staerkeWort->toolTip().startsWith(u"Geschätzt "_s));
    // Extending the password to a long mixed phrase must raise the bar to at least 4.
    QTest::keyClicks(passwort, u"-Zaunkoenig!Wolke7%Trompete"_s);
    QVERIFY(staerkeBalken->value() >= 4);
    passwort->selectAll();
    QTest::keyClick(passwort, Qt::Key_Delete);
    QVERIFY(staerkeWort->text().isEmpty());
    QVERIFY(!staerkeBalken->isVisible());
    QTest::keyClicks(passwort, u"Geheim"_s);
    // cmd_Codieren switches the password between clear and masked display on each click.
    QTest::mouseClick(finden<QToolButton>(fenster, u"cmd_Codieren"_s), Qt::LeftButton);
    QCOMPARE(passwort->displayText(), u"Geheim"_s);
    QTest::mouseClick(finden<QToolButton>(fenster, u"cmd_Codieren"_s), Qt::LeftButton);
    QCOMPARE(passwort->displayText(), u"******"_s);

    auto* kategorie = finden<QComboBox>(fenster, u"Combo_Kategorie"_s);
    const QColor normal = kategorie->lineEdit()->palette().color(QPalette::Base);
    kategorie->lineEdit()->clear();
    QTest::keyClicks(kategorie->lineEdit(), u"Sport & Fitness"_s);
    // The model follows each keystroke in the category field.
    QCOMPARE(a.modell.Combo_Kategorie, u"Sport & Fitness"_s);
    QCOMPARE(kategorie->lineEdit()->palette().color(QPalette::Base), normal);
    QTest::keyClicks(kategorie->lineEdit(), u"!"_s);
    // Appending "!" turns the field's base colour to pure red, while "Sport & Fitness" keeps the
    // normal colour. Removing the "!" restores the normal colour.
    QCOMPARE(kategorie->lineEdit()->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::keyClick(kategorie->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(kategorie->lineEdit()->palette().color(QPalette::Base), normal);

    auto* web = finden<QLineEdit>(fenster, u"Eingabe_4"_s);
    auto* marke = finden<QLabel>(fenster, u"Image_Status"_s);
    QVERIFY(marke->pixmap().isNull());
    QTest::keyClicks(web, u"www.beispiel.de"_s);
    // The check in Aufbau accepts hosts ending in ".de", so the mark says okay. One more letter
    // makes the ending ".dex" and turns it invalid.
    QCOMPARE(marke->toolTip(), u"Eingabe Okay"_s);
    QVERIFY(!marke->pixmap().isNull());
    QTest::keyClicks(web, u"x"_s);
    QCOMPARE(marke->toolTip(), u"Eingabe ungültig"_s);
    web->selectAll();
    QTest::keyClick(web, Qt::Key_Delete);
    QVERIFY(marke->pixmap().isNull());
    QVERIFY(marke->toolTip().isEmpty());
    QTest::keyClicks(web, u"beispiel.de"_s);
    QTest::mouseClick(finden<QToolButton>(fenster, u"cmd_http"_s), Qt::LeftButton);
    QCOMPARE(web->text(), u"http://www.beispiel.de"_s);
    QCOMPARE(web->cursorPosition(), web->text().size());

    auto* notizen = finden<QPlainTextEdit>(fenster, u"Eingabe_6"_s);
    // 160 characters are inserted but only 150 are kept, in both the field and the model.
    notizen->insertPlainText(u"n"_s.repeated(160));
    QCOMPARE(notizen->toPlainText().size(), 150);
    QCOMPARE(a.modell.Eingabe[6].size(), 150);

    QTest::mouseClick(finden<QCheckBox>(fenster, u"Check_Passwort"_s), Qt::LeftButton);
    // Ticking the box writes "1" under Setup/Check_Passwort in the temporary settings file right
    // away.
    QCOMPARE(a.einstellungen.lesen(u"Setup", u"Check_Passwort", {}), u"1"_s);
}

void TestEditorUndGeneratorfenster::enterWandertDurchDieFelder()
{
    Aufbau a;
    gui::EditorFenster fenster(a.modell);
    fenster.show();
    fenster.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    QCOMPARE(fokusName(), u"Eingabe_0"_s);
    QStringList weg;
    // Seven presses of Enter starting from Eingabe_0 visit every visible field; the hidden
    // Eingabe_5 is skipped between Eingabe_4 and Eingabe_6.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        weg << fokusName();
    }
    QCOMPARE(weg, (QStringList{u"Combo_Kategorie"_s, u"Eingabe_1"_s, u"Eingabe_2"_s, u"Eingabe_3"_s, u"Combo_Email"_s,
                               u"Eingabe_4"_s, u"Eingabe_6"_s}));
    // Enter in the single-line fields only moves the focus; it neither closes nor saves the
    // window.
    QVERIFY(fenster.isVisible());
    QVERIFY(!a.modell.geschlossen());
    // Tab goes the same way.
    finden<QLineEdit>(fenster, u"Eingabe_0"_s)->setFocus();
    weg.clear();
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        weg << fokusName();
    }
    QCOMPARE(weg, (QStringList{u"Combo_Kategorie"_s, u"Eingabe_1"_s, u"Eingabe_2"_s, u"Eingabe_3"_s, u"Combo_Email"_s,
                               u"Eingabe_4"_s, u"Eingabe_6"_s}));
}

void TestEditorUndGeneratorfenster::enterInNotizenSpeichert()
{
    plattform::QtDialoge dialoge;
    Aufbau a(&dialoge);
    int ergebnis = -1;
    QString notizen;
    // zeigen runs the dialog modally, so the zero timer fires inside its event loop once the
    // editor is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto* fenster = qobject_cast<gui::EditorFenster*>(QApplication::activeModalWidget());
        if (!fenster)
            return;
        connect(fenster, &QDialog::finished, this, [&ergebnis](int r) { ergebnis = r; });
        QTest::keyClicks(fenster->findChild<QLineEdit*>(u"Eingabe_0"_s), u"  Bank  "_s);
        auto* feld = fenster->findChild<QPlainTextEdit*>(u"Eingabe_6"_s);
        feld->setFocus();
        QTest::keyClicks(feld, u"Zeile"_s);
        // Enter in the notes accepts the dialog rather than adding a line break: the text stays
        // "Zeile" and the result is Accepted.
        QTest::keyClick(feld, Qt::Key_Return);
        notizen = feld->toPlainText();
        if (QApplication::activeModalWidget() == fenster)
            fenster->close(); // the test failed: do not hang
    });
    dialoge.zeigen(a.modell);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(notizen, u"Zeile"_s);
    QVERIFY(a.modell.gespeichert());
    // The spaces around "Bank" are trimmed when the entry is saved.
    QCOMPARE(a.modell.Eingabe[0], u"Bank"_s);
    QCOMPARE(a.modell.Eingabe[6], u"Zeile"_s);
}

void TestEditorUndGeneratorfenster::schliessenGiltAlsAbbruch_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addRow("Schließfeld") << u"schließen"_s;
    QTest::addRow("Escape") << u"escape"_s;
    QTest::addRow("Abbruch") << u"abbruch"_s;
}

// Each route ends the dialog with the typed text unsaved. For "schließen" no key is sent, so the
// close() below is the route itself.
void TestEditorUndGeneratorfenster::schliessenGiltAlsAbbruch()
{
    QFETCH(QString, weg);
    plattform::QtDialoge dialoge;
    Aufbau a(&dialoge);
    bool gesehen = false;
    QTimer::singleShot(0, this, [&] {
        auto* fenster = qobject_cast<gui::EditorFenster*>(QApplication::activeModalWidget());
        gesehen = fenster != nullptr;
        if (!fenster)
            return;
        QTest::keyClicks(fenster->findChild<QLineEdit*>(u"Eingabe_0"_s), u"Bank"_s);
        if (weg == u"escape")
            QTest::keyClick(fenster, Qt::Key_Escape);
        else if (weg == u"abbruch")
            QTest::mouseClick(fenster->findChild<QPushButton*>(u"cmd_Abbruch"_s), Qt::LeftButton);
        if (QApplication::activeModalWidget() == fenster)
            fenster->close();
    });
    dialoge.zeigen(a.modell);
    QVERIFY(gesehen);
    QVERIFY(a.modell.geschlossen());
    QVERIFY(!a.modell.gespeichert());
}

void TestEditorUndGeneratorfenster::generatorSteuerelemente_data()
{
    QTest::addColumn<bool>("mitUebernehmen");
    QTest::addRow("aus dem Editor") << true;
    QTest::addRow("aus dem Menü") << false;
}

void TestEditorUndGeneratorfenster::generatorSteuerelemente()
{
    QFETCH(bool, mitUebernehmen);
    testhilfe::SkriptDialoge dialoge;
    testhilfe::SkriptZufall zufall({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // The third argument decides whether the Übernehmen button is shown.
    GeneratorModell modell(dialoge, zufall, mitUebernehmen);
    gui::GeneratorFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(fenster.windowTitle(), u"Passwort Generator"_s);
    const QString texte[] = {u"Zahlen"_s, u"Kleinbuchstaben"_s, u"alle Zeichen"_s, u"Großbuchstaben"_s};
    for (int i = 0; i < 4; ++i) {
        auto* box = finden<QCheckBox>(fenster, u"Check_%1"_s.arg(i));
        QVERIFY(box);
        QCOMPARE(box->text(), texte[i]);
        // Digits (Check_0) and capitals (Check_3) are ticked at the start.
        QCOMPARE(box->isChecked(), i == 0 || i == 3);
    }
    QCOMPARE(finden<QPushButton>(fenster, u"cmd_Erzeugen"_s)->text(), u"Erzeugen"_s);
    QCOMPARE(finden<QPushButton>(fenster, u"cmd_Okay"_s)->text(), u"Übernehmen"_s);
    QCOMPARE(finden<QPushButton>(fenster, u"cmd_Okay"_s)->isVisible(), mitUebernehmen);
    QCOMPARE(finden<QToolButton>(fenster, u"cmd_Abbruch"_s)->toolTip(), u"Schließen"_s);
    auto* passwort = finden<QLineEdit>(fenster, u"txt_Passwort"_s);
    QVERIFY(QFontInfo(passwort->font()).fixedPitch());

    auto* laenge = finden<QScrollBar>(fenster, u"HScroll"_s);
    auto* laengeText = finden<QLabel>(fenster, u"txt_Laenge"_s);
    QCOMPARE(laenge->minimum(), 1);
    QCOMPARE(laenge->maximum(), 50);
    QCOMPARE(laenge->value(), 4);
    QCOMPARE(laengeText->text(), u"4"_s);
    // While the thumb is dragged the label follows each value.
    laenge->setSliderDown(true);
    laenge->setSliderPosition(11);
    QCOMPARE(laengeText->text(), u"11"_s);
    laenge->setSliderPosition(12);
    laenge->setSliderDown(false);
    QCOMPARE(laengeText->text(), u"12"_s);
    auto* staerkeWort = finden<QLabel>(fenster, u"Staerke_Wort"_s);
    QVERIFY(staerkeWort->text().isEmpty());
    QTest::mouseClick(finden<QPushButton>(fenster, u"cmd_Erzeugen"_s), Qt::LeftButton);
    // With length 12, digits and capitals, the scripted random values 0 to 11 select these twelve
    // characters in order.
    QCOMPARE(passwort->text(), u"0123456789AB"_s);
    // The generated password's strength (a run of digits, then two letters in order: weak).
    QCOMPARE(staerkeWort->text(), u"schwach"_s);
    QVERIFY(!finden<gui::StaerkeBalken>(fenster, u"Staerke"_s)->toolTip().isEmpty());

    // Ticking "alle Zeichen" disables the other three boxes, and unticking it enables them again.
    QTest::mouseClick(finden<QCheckBox>(fenster, u"Check_2"_s), Qt::LeftButton);
    for (int i : {0, 1, 3})
        QVERIFY(!finden<QCheckBox>(fenster, u"Check_%1"_s.arg(i))->isEnabled());
    QVERIFY(finden<QCheckBox>(fenster, u"Check_2"_s)->isEnabled());
    QTest::mouseClick(finden<QCheckBox>(fenster, u"Check_2"_s), Qt::LeftButton);
    for (int i : {0, 1, 3})
        QVERIFY(finden<QCheckBox>(fenster, u"Check_%1"_s.arg(i))->isEnabled());
    bildSpeichern(fenster, mitUebernehmen ? u"generator-editor"_s : u"generator-menue"_s);
}

void TestEditorUndGeneratorfenster::generatorAusDemEditorUebernehmen()
{
    // Both windows through the Qt side of the port: the editor opens the generator over itself.
    plattform::QtDialoge dialoge;
    Aufbau a(&dialoge);
    a.modell.eingabeSetzen(2, u"Abc123def456"_s);
    QString laenge, editorPasswort;
    // The inner timer is queued before the click. The click opens the generator modally, so the
    // timer fires inside the generator's loop, and the click returns only after the generator has
    // closed.
    QTimer::singleShot(0, this, [&] {
        auto* editor = qobject_cast<gui::EditorFenster*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        QTimer::singleShot(0, this, [&] {
            auto* generator = qobject_cast<gui::GeneratorFenster*>(QApplication::activeModalWidget());
            if (!generator)
                return;
            laenge = generator->findChild<QLabel*>(u"txt_Laenge"_s)->text();
            QTest::mouseClick(generator->findChild<QPushButton*>(u"cmd_Erzeugen"_s), Qt::LeftButton);
            QTest::mouseClick(generator->findChild<QPushButton*>(u"cmd_Okay"_s), Qt::LeftButton);
            if (QApplication::activeModalWidget() == generator)
                generator->close();
        });
        QTest::mouseClick(editor->findChild<QToolButton*>(u"cmd_Generator"_s), Qt::LeftButton);
        editorPasswort = editor->findChild<QLineEdit*>(u"Eingabe_2"_s)->text();
        editor->close();
    });
    dialoge.zeigen(a.modell);
    // The expected 12 is the length of the password set just before the editor opened, so the
    // generator starts from the current password's length.
    QCOMPARE(laenge, u"12"_s);
    QCOMPARE(editorPasswort, u"0123456789AB"_s);
    // Übernehmen writes the generated password into both the editor field and the model.
    QCOMPARE(a.modell.Eingabe[2], u"0123456789AB"_s);
}

void TestEditorUndGeneratorfenster::generatorNebenherSchliessen_data()
{
    QTest::addColumn<bool>("mitKnopf");
    QTest::addRow("mit dem Schließen-Knopf") << true;
    QTest::addRow("mit dem Schließfeld") << false;
}

void TestEditorUndGeneratorfenster::generatorNebenherSchliessen()
{
    QFETCH(bool, mitKnopf);
    plattform::QtDialoge dialoge;
    testhilfe::SkriptZufall zufall({0});
    // The window receives the only strong reference. The weak pointer tells whether the model
    // still lives once the window is gone.
    auto modell = std::make_shared<GeneratorModell>(dialoge, zufall, false);
    const std::weak_ptr<GeneratorModell> beobachter = modell;
    dialoge.nebenherZeigen(std::move(modell));
    GeneratorModell* m = beobachter.lock().get();
    QVERIFY(m);
    QPointer<gui::GeneratorFenster> fenster;
    // The window shown without waiting is not returned, so it is looked up among the top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* g = qobject_cast<gui::GeneratorFenster*>(w))
            fenster = g;
    }
    QVERIFY(fenster);
    QVERIFY(fenster->isVisible());
    QVERIFY(!fenster->isModal());
    QVERIFY(!fenster->findChild<QPushButton*>(u"cmd_Okay"_s)->isVisible());
    QTest::mouseClick(fenster->findChild<QPushButton*>(u"cmd_Erzeugen"_s), Qt::LeftButton);
    if (mitKnopf)
        QTest::mouseClick(fenster->findChild<QToolButton*>(u"cmd_Abbruch"_s), Qt::LeftButton);
    else
        fenster->close();
    // The window goes, and with it the model it kept.
    QTRY_VERIFY(fenster.isNull());
    QVERIFY(beobachter.expired());
    // The next opening makes a fresh window.
    dialoge.nebenherZeigen(std::make_shared<GeneratorModell>(dialoge, zufall, false));
    bool neu = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* g = qobject_cast<gui::GeneratorFenster*>(w); g && g->isVisible()) {
            neu = true;
            g->close();
        }
    }
    QVERIFY(neu);
}

void TestEditorUndGeneratorfenster::generatorNachWarnungBedienbar()
{
    // The generator beside the main window, as the menu opens it; no character class ticked.
    QWidget hauptfenster;
    hauptfenster.resize(400, 300);
    hauptfenster.show();
    QVERIFY(QTest::qWaitForWindowActive(&hauptfenster));
    // The dialogs are given the main window, as the menu path has it; the generator is then shown
    // beside it, not modal.
    plattform::QtDialoge dialoge(&hauptfenster);
    testhilfe::SkriptZufall zufall({0});
    auto modell = std::make_shared<GeneratorModell>(dialoge, zufall, false);
    modell->Check = {false, false, false, false};
    dialoge.nebenherZeigen(modell);
    QPointer<gui::GeneratorFenster> fenster;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* g = qobject_cast<gui::GeneratorFenster*>(w); g && g->isVisible())
            fenster = g;
    }
    QVERIFY(fenster);
    // Dropping the local reference leaves the window's own copy as the model's only owner.
    modell.reset();
    // (isActiveWindow() is true for a dialog already while its main window is active.)
    fenster->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), fenster.data());

    // The warning stands over the generator, so the window manager gives the generator the
    // keyboard back when it closes (the desktop test presses Escape then); Escape still closes it.
    QString klasse;
    QWidget* ueber = nullptr;
    // This timer records the parent of the warning box once it is up, to prove that the warning
    // stands over the generator.
    QTimer::singleShot(0, this, [&ueber] {
        if (QWidget* box = QApplication::activeModalWidget())
            ueber = box->parentWidget();
    });
    // The helper is armed before the click; the test then expects klasse to name QMessageBox.
    testhilfe::modalesSchliessen(this, true, klasse);
    // With no character class ticked, Erzeugen shows a warning and does not generate.
    QTest::mouseClick(fenster->findChild<QPushButton*>(u"cmd_Erzeugen"_s), Qt::LeftButton);
    QCOMPARE(klasse, u"QMessageBox"_s);
    QCOMPARE(ueber, fenster.data());
    QVERIFY(fenster->isVisible());
    // Escape goes to the focused child if there is one, otherwise to the window, so that it
    // reaches the dialog either way.
    QTest::keyClick(fenster->focusWidget() ? fenster->focusWidget() : fenster.data(), Qt::Key_Escape);
    QTRY_VERIFY(fenster.isNull() || !fenster->isVisible());
}

void TestEditorUndGeneratorfenster::keineBeschriftungAbgeschnitten()
{
    Aufbau a;
    // Long texts in every field test the labels and fields at their real widths. abgeschnitten
    // returns an empty string when no caption is clipped.
    a.modell.Combo_Kategorie = u"Nachschlagwerke"_s;
    a.modell.eingabeSetzen(0, u"Girokonto Sparkasse"_s);
    a.modell.eingabeSetzen(1, u"max.mustermann"_s);
    a.modell.eingabeSetzen(2, u"Geheim123"_s);
    a.modell.webseiteGeaendert(u"www.sparkasse.de"_s);
    a.modell.emailAuswahl = {u"max@example.de"_s};
    a.modell.Combo_Email = u"max@example.de"_s;
    a.modell.eingabeSetzen(6, u"PIN im Tresor"_s);
    gui::EditorFenster editor(a.modell);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(testhilfe::abgeschnitten(editor), QString());
    bildSpeichern(editor, u"editor"_s);

    testhilfe::SkriptDialoge dialoge;
    testhilfe::SkriptZufall zufall({0});
    GeneratorModell modell(dialoge, zufall, true);
    // At the maximum length of 50, the generated password must still fit inside its field's width.
    modell.laengeSetzen(50);
    gui::GeneratorFenster generator(modell);
    generator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&generator));
    QCOMPARE(testhilfe::abgeschnitten(generator), QString());
    QTest::mouseClick(generator.findChild<QPushButton*>(u"cmd_Erzeugen"_s), Qt::LeftButton);
    // A password of the full length shows whole.
    auto* passwort = generator.findChild<QLineEdit*>(u"txt_Passwort"_s);
    QVERIFY(passwort->width() > passwort->fontMetrics().horizontalAdvance(passwort->text()));
    bildSpeichern(generator, u"generator"_s);
}

// The widgets need a full QApplication, so QTEST_MAIN is used instead of the app-less form.
QTEST_MAIN(TestEditorUndGeneratorfenster)
#include "tst_editor_und_generatorfenster.moc"
