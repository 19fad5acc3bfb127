// The windows of a new file, of changed access data and the about box (offscreen): their
// controls and limits, the masked password fields, the Enter order, closing as cancel, the
// about box's texts on every activation, and that no caption is cut off, also with a larger
// font. With TRESORIA_SCREENSHOTS set, pictures of the three windows are written there.
#include "beschriftung.h"
#include "skriptdialoge.h"

#include "gui/app/copyrightfenster.h"
#include "gui/dialoge/neuedateifenster.h"
#include "gui/dialoge/zugangfenster.h"
#include "gui/qtdialoge.h"
#include "gui/titelband.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using dialoge::NeueDateiModell;
using dialoge::ZugangModell;

namespace {

// Bundles what a NeueDateiModell needs. Member order matters because each member is built from
// those declared above it: the settings file lies inside the temporary directory, and the model
// takes the settings, the scripted dialogs and the fixed clock. Destruction runs in reverse, so
// the model goes first and the directory, with its settings file, is removed last.
struct NeueDateiAufbau
{
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen{dir.filePath(u"Tresoria.ini"_s)};
    testhilfe::SkriptDialoge dialoge;
    testhilfe::FesteUhr uhr;
    NeueDateiModell modell{einstellungen, dialoge, uhr};
};

// Searches all descendants, not only direct children, so controls inside nested layouts are found.
// On no match it logs the name and returns null.
template <class W> W* finden(const QWidget& fenster, const QString& name)
{
    auto* w = fenster.findChild<W*>(name);
    if (!w)
        qWarning("control %s missing", qPrintable(name));
    return w;
}

// The control of the window that has (or gets, once the window is active) the keyboard focus.
QString fokusName(const QWidget& fenster)
{
    // Gives an empty name when no child holds focus, so a comparison with an expected control
    // fails rather than touching a null pointer.
    const QWidget* w = fenster.focusWidget();
    return w ? w->objectName() : QString();
}

void bildSpeichern(QWidget& fenster, const QString& name)
{
    // Without the variable nothing is written, so ordinary runs leave no files behind.
    const QString ordner = qEnvironmentVariable("TRESORIA_SCREENSHOTS");
    if (ordner.isEmpty())
        return;
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    QDir().mkpath(ordner);
    // grab renders the widget into a pixmap without a real screen, which is why it works
    // offscreen. A failed save fails the test.
    QVERIFY(fenster.grab().save(QDir(ordner).filePath(name + u".png"_s)));
}

void enterDruecken(QWidget& fenster)
{
    // Return goes to the focused control itself, so what is tested is that control's own key
    // handling: moving focus on, or pressing the button.
    QWidget* w = fenster.focusWidget();
    // A QVERIFY inside a helper only leaves the helper; the test is still marked failed.
    QVERIFY(w);
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

class TestNeueDateiZugangCopyrightfenster : public QObject
{
    Q_OBJECT

private slots:
    void felderUndGrenzen_data();
    void felderUndGrenzen();
    void kennwortfelderZeigenSterne_data();
    void kennwortfelderZeigenSterne();
    void neueDateiOrtWaehlen();
    void neueDateiEnterBisZumKnopf();
    void zugangEnterBisZumKnopf();
    void schliessenGiltAlsAbbruch_data();
    void schliessenGiltAlsAbbruch();
    void copyrightBeiJederAktivierung();
    void nichtsAbgeschnitten_data();
    void nichtsAbgeschnitten();
};

// One row per line edit of both windows, giving the expected maximum length, masking and read-only
// state. 32767 is QLineEdit's default maxLength, so those rows check that no limit was set. Path
// and file name are read-only; neueDateiOrtWaehlen shows them being filled by choosing a location.
void TestNeueDateiZugangCopyrightfenster::felderUndGrenzen_data()
{
    QTest::addColumn<bool>("neueDatei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("grenze");
    QTest::addColumn<bool>("maskiert");
    QTest::addColumn<bool>("nurLesen");
    QTest::addRow("neue Datei: Verzeichnis") << true << u"txt_DateiPfad"_s << 32767 << false << true;
    QTest::addRow("neue Datei: Dateiname") << true << u"txt_DateiName"_s << 32767 << false << true;
    QTest::addRow("neue Datei: Bezeichnung") << true << u"txt_Bezeichnung"_s << 50 << false << false;
    QTest::addRow("neue Datei: Benutzername") << true << u"txt_Name"_s << 30 << false << false;
    QTest::addRow("neue Datei: Master-Passwort") << true << u"txt_Kennwort_0"_s << 30 << true << false;
    QTest::addRow("neue Datei: Bestätigung") << true << u"txt_Kennwort_1"_s << 30 << true << false;
    QTest::addRow("Zugang: Bezeichnung") << false << u"txt_Bezeichnung"_s << 50 << false << false;
    QTest::addRow("Zugang: Benutzername") << false << u"txt_Name"_s << 30 << false << false;
    QTest::addRow("Zugang: altes Passwort") << false << u"txt_KennwortAlt"_s << 30 << true << false;
    QTest::addRow("Zugang: neues Passwort") << false << u"txt_Kennwort_0"_s << 30 << true << false;
    QTest::addRow("Zugang: Bestätigung") << false << u"txt_Kennwort_1"_s << 30 << true << false;
}

void TestNeueDateiZugangCopyrightfenster::felderUndGrenzen()
{
    QFETCH(bool, neueDatei);
    QFETCH(QString, name);
    QFETCH(int, grenze);
    QFETCH(bool, maskiert);
    QFETCH(bool, nurLesen);
    // The setup is built even for the access window, because ZugangModell takes its scripted
    // dialogs.
    NeueDateiAufbau a;
    ZugangModell zugang(a.dialoge);
    // Held as the common base QDialog so one code path shows either window; the unique_ptr deletes
    // it when the row ends.
    std::unique_ptr<QDialog> fenster;
    if (neueDatei)
        fenster = std::make_unique<gui::NeueDateiFenster>(a.modell);
    else
        fenster = std::make_unique<gui::ZugangFenster>(zugang);
    fenster->show();
    // Waiting for exposure lets whatever the window does when shown finish before its controls are
    // inspected.
    QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    auto* feld = finden<QLineEdit>(*fenster, name);
    QVERIFY(feld);
    QCOMPARE(feld->maxLength(), grenze);
    // Every echo mode other than Normal counts as masked.
    QCOMPARE(feld->echoMode() != QLineEdit::Normal, maskiert);
    QCOMPARE(feld->isReadOnly(), nurLesen);
}

void TestNeueDateiZugangCopyrightfenster::kennwortfelderZeigenSterne_data()
{
    QTest::addColumn<bool>("neueDatei");
    QTest::addColumn<QString>("name");
    QTest::addRow("neue Datei: Master-Passwort") << true << u"txt_Kennwort_0"_s;
    QTest::addRow("neue Datei: Bestätigung") << true << u"txt_Kennwort_1"_s;
    QTest::addRow("Zugang: altes Passwort") << false << u"txt_KennwortAlt"_s;
    QTest::addRow("Zugang: neues Passwort") << false << u"txt_Kennwort_0"_s;
    QTest::addRow("Zugang: Bestätigung") << false << u"txt_Kennwort_1"_s;
}

void TestNeueDateiZugangCopyrightfenster::kennwortfelderZeigenSterne()
{
    QFETCH(bool, neueDatei);
    QFETCH(QString, name);
    NeueDateiAufbau a;
    ZugangModell zugang(a.dialoge);
    std::unique_ptr<QDialog> fenster;
    if (neueDatei)
        fenster = std::make_unique<gui::NeueDateiFenster>(a.modell);
    else
        fenster = std::make_unique<gui::ZugangFenster>(zugang);
    fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    auto* feld = finden<QLineEdit>(*fenster, name);
    QVERIFY(feld);
    // Six characters, including a space and punctuation, must give six asterisks, so every
    // character is hidden.
    QTest::keyClicks(feld, u"Ab c1!"_s);
    QCOMPARE(feld->displayText(), u"******"_s);
    // Maps the field name back to the model member it feeds. In the access window the old-password
    // name is tested first, then the suffix 0 or 1 picks the txt_Kennwort entry. Comparing with
    // the typed text shows that the model gets the real text, not the mask.
    const QString imModell = neueDatei ? (name.endsWith(u'0') ? a.modell.txt_Kennwort[0] : a.modell.txt_Kennwort[1])
                             : name == u"txt_KennwortAlt"_s ? zugang.txt_KennwortAlt
                             : name.endsWith(u'0')          ? zugang.txt_Kennwort[0]
                                                            : zugang.txt_Kennwort[1];
    QCOMPARE(imModell, u"Ab c1!"_s);
}

void TestNeueDateiZugangCopyrightfenster::neueDateiOrtWaehlen()
{
    NeueDateiAufbau a;
    // Queues the path that the scripted dialogs return when the window asks for a save location.
    a.dialoge.speicherortWaehlen(a.dir.filePath(u"neu.passwort"_s));
    gui::NeueDateiFenster fenster(a.modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(fokusName(fenster), u"cmd_DateiSuchen"_s);
    finden<QPushButton>(fenster, u"cmd_DateiSuchen"_s)->click();
    // erledigt confirms that the queued answer was used; if not, bericht says what went wrong.
    QVERIFY2(a.dialoge.erledigt(), qPrintable(a.dialoge.bericht()));
    // The path field gets the directory in native separators, and the name field gets the bare
    // file name.
    QCOMPARE(finden<QLineEdit>(fenster, u"txt_DateiPfad"_s)->text(), QDir::toNativeSeparators(a.dir.path()));
    QCOMPARE(finden<QLineEdit>(fenster, u"txt_DateiName"_s)->text(), u"neu.passwort"_s);
    auto* bezeichnung = finden<QLineEdit>(fenster, u"txt_Bezeichnung"_s);
    QVERIFY(bezeichnung->text().startsWith(u"Passwörter "_s));
    // Selected whole, so typing replaces the proposal.
    QCOMPARE(bezeichnung->selectedText(), bezeichnung->text());
    QCOMPARE(fokusName(fenster), u"txt_Bezeichnung"_s);
    // Because the proposal is selected, the typed text replaces it, and the model holds exactly
    // the new word.
    QTest::keyClicks(bezeichnung, u"Buero"_s);
    QCOMPARE(a.modell.txt_Bezeichnung, u"Buero"_s);
}

void TestNeueDateiZugangCopyrightfenster::neueDateiEnterBisZumKnopf()
{
    NeueDateiAufbau a;
    a.dialoge.speicherortWaehlen(a.dir.filePath(u"neu.passwort"_s));
    gui::NeueDateiFenster fenster(a.modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    // Choosing the location moves focus to the label field, as neueDateiOrtWaehlen shows. The walk
    // below starts there.
    finden<QPushButton>(fenster, u"cmd_DateiSuchen"_s)->click();
    // keyClicks sends keys straight to the name field without moving focus, so focus stays on the
    // label field and the first Enter lands on txt_Name.
    QTest::keyClicks(finden<QLineEdit>(fenster, u"txt_Name"_s), u"Max"_s);
    QStringList weg;
    // Enter in a field only moves focus on, which is why the window is still visible after four
    // presses.
    for (int i = 0; i < 4; ++i) {
        enterDruecken(fenster);
        weg << fokusName(fenster);
    }
    QCOMPARE(weg, (QStringList{u"txt_Name"_s, u"txt_Kennwort_0"_s, u"txt_Kennwort_1"_s, u"cmd_Okay"_s}));
    QVERIFY(fenster.isVisible());
    // A further Enter presses "Passwortdatei anlegen": the empty password is asked about.
    a.dialoge.erwarten(u"ist ihre Datei ungeschützt"_s, plattform::Antwort::Nein);
    enterDruecken(fenster);
    QVERIFY2(a.dialoge.erledigt(), qPrintable(a.dialoge.bericht()));
    QCOMPARE(fokusName(fenster), u"txt_Kennwort_0"_s);
    QVERIFY(!a.modell.geschlossen());
}

void TestNeueDateiZugangCopyrightfenster::zugangEnterBisZumKnopf()
{
    testhilfe::SkriptDialoge dialoge;
    ZugangModell modell(dialoge);
    modell.bezeichnungSetzen(u"Haus"_s);
    modell.nameSetzen(u"Max"_s);
    // The model's fokus picks the control that has focus when the window opens.
    modell.fokus = ZugangModell::Fokus::Bezeichnung;
    gui::ZugangFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(finden<QLineEdit>(fenster, u"txt_Bezeichnung"_s)->text(), u"Haus"_s);
    QCOMPARE(finden<QLineEdit>(fenster, u"txt_Name"_s)->text(), u"Max"_s);
    QCOMPARE(fokusName(fenster), u"txt_Bezeichnung"_s);
    QStringList weg;
    // Five presses, not four, because the access window has the extra old-password field.
    for (int i = 0; i < 5; ++i) {
        enterDruecken(fenster);
        weg << fokusName(fenster);
    }
    QCOMPARE(weg, (QStringList{u"txt_Name"_s, u"txt_KennwortAlt"_s, u"txt_Kennwort_0"_s, u"txt_Kennwort_1"_s,
                               u"cmd_Okay"_s}));
    // A further Enter presses "Übernehmen".
    dialoge.erwarten(u"ist ihre Passwortdatei ungeschützt"_s, plattform::Antwort::Ja);
    enterDruecken(fenster);
    QVERIFY2(dialoge.erledigt(), qPrintable(dialoge.bericht()));
    QVERIFY(modell.angenommen());
    QVERIFY(!fenster.isVisible());
}

// Six rows: each of the three windows is closed once with the title-bar close and once with
// Escape.
void TestNeueDateiZugangCopyrightfenster::schliessenGiltAlsAbbruch_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<bool>("escape");
    for (const QString& f : {u"neue Datei"_s, u"Zugang"_s, u"Copyright"_s}) {
        QTest::addRow("%s: Schließfeld", qPrintable(f)) << f << false;
        QTest::addRow("%s: Escape", qPrintable(f)) << f << true;
    }
}

void TestNeueDateiZugangCopyrightfenster::schliessenGiltAlsAbbruch()
{
    // Through the Qt side of the port: the register finds each window for its model.
    QFETCH(QString, fenster);
    QFETCH(bool, escape);
    NeueDateiAufbau a;
    // QtDialoge picks the real window class for a model, so the test records which class appeared.
    plattform::QtDialoge dialoge;
    NeueDateiModell neu(a.einstellungen, dialoge, a.uhr);
    ZugangModell zugang(dialoge);
    app::CopyrightModell copyright(a.uhr);
    // Data is entered first, so the windows are closed with input present, and closing must still
    // count as cancel.
    zugang.kennwortAltSetzen(u"alt"_s);
    neu.nameSetzen(u"Max"_s);
    QString klasse;
    // zeigen runs the window modally and blocks. The close must therefore come from a zero timer,
    // which fires inside the modal event loop. If no modal widget is active, klasse stays empty
    // and the comparison below fails.
    QTimer::singleShot(0, this, [&klasse, escape] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        klasse = QString::fromLatin1(w->metaObject()->className());
        if (escape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
        if (QApplication::activeModalWidget() == w)
            w->close(); // the test failed: do not hang
    });
    if (fenster == u"neue Datei") {
        dialoge.zeigen(neu);
        QCOMPARE(klasse, u"gui::NeueDateiFenster"_s);
        // Closed but not accepted: closing counts as cancel.
        QVERIFY(neu.geschlossen() && !neu.angenommen());
    } else if (fenster == u"Zugang") {
        dialoge.zeigen(zugang);
        QCOMPARE(klasse, u"gui::ZugangFenster"_s);
        QVERIFY(zugang.geschlossen() && !zugang.angenommen());
    } else {
        dialoge.zeigen(copyright);
        QCOMPARE(klasse, u"gui::CopyrightFenster"_s);
        QVERIFY(copyright.geschlossen());
    }
}

void TestNeueDateiZugangCopyrightfenster::copyrightBeiJederAktivierung()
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
    // The version text starts with a space.
    QVERIFY(modell.roLabel.startsWith(u" Version "_s));
    QCOMPARE(finden<QLabel>(fenster, u"roLabel1_0"_s)->text(), u"https://tresoria.example"_s);
    QCOMPARE(finden<QLabel>(fenster, u"roLabel1_1"_s)->text(), u"info@tresoria.example"_s);
    // The first link label is shown underlined.
    QVERIFY(finden<QLabel>(fenster, u"roLabel1_0"_s)->font().underline());
    QVERIFY(!finden<QLabel>(fenster, u"ImageLogo"_s)->pixmap().isNull());
    QCOMPARE(finden<QPushButton>(fenster, u"cmdOK"_s)->text(), u"Okay"_s);
    QCOMPARE(finden<QLabel>(fenster, u"txt_Copyright"_s)->text(), u"Copyright © 2003–2026 Tresoria"_s);

    // The next year, shown again: the notice follows the clock.
    uhr.zeit = QDateTime(QDate(2027, 3, 1), QTime(8, 0));
    fenster.hide();
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(finden<QLabel>(fenster, u"txt_Copyright"_s)->text(), u"Copyright © 2003–2027 Tresoria"_s);

    // OK both closes the model and hides the window.
    finden<QPushButton>(fenster, u"cmdOK"_s)->click();
    QVERIFY(modell.geschlossen());
    QVERIFY(!fenster.isVisible());
}

void TestNeueDateiZugangCopyrightfenster::nichtsAbgeschnitten_data()
{
    QTest::addColumn<double>("faktor");
    QTest::addRow("normale Schrift") << 1.0;
    // 1.6 enlarges the application font by 60 percent.
    QTest::addRow("große Schrift") << 1.6;
}

void TestNeueDateiZugangCopyrightfenster::nichtsAbgeschnitten()
{
    QFETCH(double, faktor);
    const QFont vorher = QApplication::font();
    // Restores the original font however the function ends, including early returns from failed
    // checks, so later rows and tests start from the normal font.
    const auto zurueck = qScopeGuard([&vorher] { QApplication::setFont(vorher); });
    QFont schrift = vorher;
    schrift.setPointSizeF(vorher.pointSizeF() * faktor);
    QApplication::setFont(schrift);
    // The suffix keeps the screenshots of the two rows apart.
    const QString endung = faktor > 1 ? u"_gross"_s : QString();

    NeueDateiAufbau a;
    // A long file name makes the filled path and name fields as wide as they get.
    a.dialoge.speicherortWaehlen(a.dir.filePath(u"Passwortdatei mit langem Namen.passwort"_s));
    gui::NeueDateiFenster neu(a.modell);
    neu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&neu));
    finden<QPushButton>(neu, u"cmd_DateiSuchen"_s)->click();
    // abgeschnitten lists the captions that do not fit; an empty list means every caption shows in
    // full.
    QCOMPARE(testhilfe::abgeschnitten(neu), QStringList());
    bildSpeichern(neu, u"neuedateifenster"_s + endung);

    // Reuses the scripted dialogs of the setup; the window is only shown and measured.
    ZugangModell zugang(a.dialoge);
    zugang.bezeichnungSetzen(u"Passwörter 12.12.2026"_s);
    zugang.nameSetzen(u"Max Mustermann"_s);
    gui::ZugangFenster zugangFenster(zugang);
    zugangFenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zugangFenster));
    QCOMPARE(testhilfe::abgeschnitten(zugangFenster), QStringList());
    bildSpeichern(zugangFenster, u"zugangfenster"_s + endung);

    app::CopyrightModell copyright(a.uhr);
    gui::CopyrightFenster copyrightFenster(copyright);
    copyrightFenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&copyrightFenster));
    QCOMPARE(testhilfe::abgeschnitten(copyrightFenster), QStringList());
    bildSpeichern(copyrightFenster, u"copyrightfenster"_s + endung);
}

QTEST_MAIN(TestNeueDateiZugangCopyrightfenster)
#include "tst_neuedatei_zugang_copyrightfenster.moc"
