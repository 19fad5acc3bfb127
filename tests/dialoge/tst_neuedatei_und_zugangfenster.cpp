// The windows of a new file and of changed access data (offscreen): their controls and limits,
// the masked password fields, the Enter order, closing as cancel, and that no caption is cut off,
// also with a larger font. With TRESORIA_SCREENSHOTS set, pictures of both windows are written
// there.
#include "beschriftung.h"
#include "fensterhilfe.h"
#include "skriptdialoge.h"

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

using testhilfe::bildSpeichern;
using testhilfe::finden;

// Members are built in declaration order. dir must come before einstellungen, which uses its path,
// and the model comes last because it holds the three objects before it. It is also destroyed
// first, before them.
struct NeueDateiAufbau
{
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen{dir.filePath(u"Tresoria.ini"_s)};
    testhilfe::SkriptDialoge dialoge;
    testhilfe::FesteUhr uhr;
    NeueDateiModell modell{einstellungen, dialoge, uhr};
};

// The new-file window on a.modell or the access-data window on zugang, shown.
std::unique_ptr<QDialog> fensterZeigen(bool neueDatei, NeueDateiAufbau& a, ZugangModell& zugang)
{
    // Both windows are QDialog subclasses, and the caller owns the one returned.
    std::unique_ptr<QDialog> fenster;
    if (neueDatei)
        fenster = std::make_unique<gui::NeueDateiFenster>(a.modell);
    else
        fenster = std::make_unique<gui::ZugangFenster>(zugang);
    // The window is shown but exposure is not awaited; each caller waits itself.
    fenster->show();
    return fenster;
}

// The control of the window that has (or gets, once the window is active) the keyboard focus.
QString fokusName(const QWidget& fenster)
{
    // Without a focus widget the name is empty, which fails any comparison with a control name.
    const QWidget* w = fenster.focusWidget();
    return w ? w->objectName() : QString();
}

void enterDruecken(QWidget& fenster)
{
    QWidget* w = fenster.focusWidget();
    // A failed QVERIFY only returns from this helper; the failure is recorded and the calling test
    // goes on.
    QVERIFY(w);
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

class TestNeueDateiUndZugangfenster : public QObject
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
    void nichtsAbgeschnitten_data();
    void nichtsAbgeschnitten();
};

void TestNeueDateiUndZugangfenster::felderUndGrenzen_data()
{
    QTest::addColumn<bool>("neueDatei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("grenze");
    QTest::addColumn<bool>("maskiert");
    QTest::addColumn<bool>("nurLesen");
    // 32767 is QLineEdit's default maximum, so the read-only path fields have no limit of their
    // own. Labels allow 50 characters, and names and passwords 30.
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

void TestNeueDateiUndZugangfenster::felderUndGrenzen()
{
    QFETCH(bool, neueDatei);
    QFETCH(QString, name);
    QFETCH(int, grenze);
    QFETCH(bool, maskiert);
    QFETCH(bool, nurLesen);
    NeueDateiAufbau a;
    // ZugangModell is built for every row because fensterZeigen takes both models.
    ZugangModell zugang(a.dialoge);
    const std::unique_ptr<QDialog> fenster = fensterZeigen(neueDatei, a, zugang);
    QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    auto* feld = finden<QLineEdit>(*fenster, name);
    QVERIFY(feld);
    QCOMPARE(feld->maxLength(), grenze);
    // Any echo mode other than Normal counts as masked.
    QCOMPARE(feld->echoMode() != QLineEdit::Normal, maskiert);
    QCOMPARE(feld->isReadOnly(), nurLesen);
}

void TestNeueDateiUndZugangfenster::kennwortfelderZeigenSterne_data()
{
    QTest::addColumn<bool>("neueDatei");
    QTest::addColumn<QString>("name");
    QTest::addRow("neue Datei: Master-Passwort") << true << u"txt_Kennwort_0"_s;
    QTest::addRow("neue Datei: Bestätigung") << true << u"txt_Kennwort_1"_s;
    QTest::addRow("Zugang: altes Passwort") << false << u"txt_KennwortAlt"_s;
    QTest::addRow("Zugang: neues Passwort") << false << u"txt_Kennwort_0"_s;
    QTest::addRow("Zugang: Bestätigung") << false << u"txt_Kennwort_1"_s;
}

void TestNeueDateiUndZugangfenster::kennwortfelderZeigenSterne()
{
    QFETCH(bool, neueDatei);
    QFETCH(QString, name);
    NeueDateiAufbau a;
    ZugangModell zugang(a.dialoge);
    const std::unique_ptr<QDialog> fenster = fensterZeigen(neueDatei, a, zugang);
    QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    auto* feld = finden<QLineEdit>(*fenster, name);
    QVERIFY(feld);
    QTest::keyClicks(feld, u"Ab c1!"_s);
    // All six characters, the space included, are shown as asterisks, while the model receives the
    // plain text.
    QCOMPARE(feld->displayText(), u"******"_s);
    // Picks the model field behind the control: the name decides between the models' fields, and
    // the suffix 0 or 1 gives the index into txt_Kennwort.
    const QString imModell = neueDatei ? (name.endsWith(u'0') ? a.modell.txt_Kennwort[0] : a.modell.txt_Kennwort[1])
                             : name == u"txt_KennwortAlt"_s ? zugang.txt_KennwortAlt
                             : name.endsWith(u'0')          ? zugang.txt_Kennwort[0]
                                                            : zugang.txt_Kennwort[1];
    QCOMPARE(imModell, u"Ab c1!"_s);
}

void TestNeueDateiUndZugangfenster::neueDateiOrtWaehlen()
{
    NeueDateiAufbau a;
    // Scripts the answer of the save-location dialog that cmd_DateiSuchen opens.
    a.dialoge.speicherortWaehlen(a.dir.filePath(u"neu.passwort"_s));
    gui::NeueDateiFenster fenster(a.modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    // Focus starts on the search button, before any location is known.
    QCOMPARE(fokusName(fenster), u"cmd_DateiSuchen"_s);
    finden<QPushButton>(fenster, u"cmd_DateiSuchen"_s)->click();
    QVERIFY2(a.dialoge.erledigt(), qPrintable(a.dialoge.bericht()));
    // The chosen path is split into the directory, with native separators, and the file name.
    QCOMPARE(finden<QLineEdit>(fenster, u"txt_DateiPfad"_s)->text(), QDir::toNativeSeparators(a.dir.path()));
    QCOMPARE(finden<QLineEdit>(fenster, u"txt_DateiName"_s)->text(), u"neu.passwort"_s);
    auto* bezeichnung = finden<QLineEdit>(fenster, u"txt_Bezeichnung"_s);
    QVERIFY(bezeichnung->text().startsWith(u"Passwörter "_s));
    // Selected whole, so typing replaces the proposal.
    QCOMPARE(bezeichnung->selectedText(), bezeichnung->text());
    // After choosing a location, focus moves to the proposed label.
    QCOMPARE(fokusName(fenster), u"txt_Bezeichnung"_s);
    QTest::keyClicks(bezeichnung, u"Buero"_s);
    // Typed text replaces the selected proposal and reaches the model.
    QCOMPARE(a.modell.txt_Bezeichnung, u"Buero"_s);
}

void TestNeueDateiUndZugangfenster::neueDateiEnterBisZumKnopf()
{
    NeueDateiAufbau a;
    a.dialoge.speicherortWaehlen(a.dir.filePath(u"neu.passwort"_s));
    gui::NeueDateiFenster fenster(a.modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    finden<QPushButton>(fenster, u"cmd_DateiSuchen"_s)->click();
    // keyClicks fills the name without moving focus, which stays on txt_Bezeichnung.
    QTest::keyClicks(finden<QLineEdit>(fenster, u"txt_Name"_s), u"Max"_s);
    QStringList weg;
    for (int i = 0; i < 4; ++i) {
        enterDruecken(fenster);
        weg << fokusName(fenster);
    }
    // Each Enter moves focus to the next field until the create button, and the window stays open.
    QCOMPARE(weg, (QStringList{u"txt_Name"_s, u"txt_Kennwort_0"_s, u"txt_Kennwort_1"_s, u"cmd_Okay"_s}));
    QVERIFY(fenster.isVisible());
    // A further Enter presses "Passwortdatei anlegen": the empty password is asked about.
    a.dialoge.erwarten(u"ist ihre Datei ungeschützt"_s, plattform::Antwort::Nein);
    enterDruecken(fenster);
    QVERIFY2(a.dialoge.erledigt(), qPrintable(a.dialoge.bericht()));
    // Answering Nein returns focus to the first password field and leaves the dialog open.
    QCOMPARE(fokusName(fenster), u"txt_Kennwort_0"_s);
    QVERIFY(!a.modell.geschlossen());
}

void TestNeueDateiUndZugangfenster::zugangEnterBisZumKnopf()
{
    testhilfe::SkriptDialoge dialoge;
    ZugangModell modell(dialoge);
    modell.bezeichnungSetzen(u"Haus"_s);
    modell.nameSetzen(u"Max"_s);
    // The window reads fokus when it is built, so it must be set before the window exists.
    modell.fokus = ZugangModell::Fokus::Bezeichnung;
    gui::ZugangFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(finden<QLineEdit>(fenster, u"txt_Bezeichnung"_s)->text(), u"Haus"_s);
    QCOMPARE(finden<QLineEdit>(fenster, u"txt_Name"_s)->text(), u"Max"_s);
    QCOMPARE(fokusName(fenster), u"txt_Bezeichnung"_s);
    QStringList weg;
    // One Enter more than for a new file, because of the old-password field.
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
    // Answering Ja accepts the data and hides the window.
    QVERIFY(modell.angenommen());
    QVERIFY(!fenster.isVisible());
}

void TestNeueDateiUndZugangfenster::schliessenGiltAlsAbbruch_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<bool>("escape");
    for (const QString& f : {u"neue Datei"_s, u"Zugang"_s}) {
        QTest::addRow("%s: Schließfeld", qPrintable(f)) << f << false;
        QTest::addRow("%s: Escape", qPrintable(f)) << f << true;
    }
}

void TestNeueDateiUndZugangfenster::schliessenGiltAlsAbbruch()
{
    // Through the Qt side of the port: the register finds each window for its model.
    QFETCH(QString, fenster);
    QFETCH(bool, escape);
    NeueDateiAufbau a;
    // The real Qt dialogs are used here, not the scripted ones, so zeigen opens the actual window
    // for each model.
    plattform::QtDialoge dialoge;
    NeueDateiModell neu(a.einstellungen, dialoge, a.uhr);
    ZugangModell zugang(dialoge);
    // Each model has a field filled before closing, and the close must still leave angenommen
    // false.
    zugang.kennwortAltSetzen(u"alt"_s);
    neu.nameSetzen(u"Max"_s);
    QString klasse;
    // escape chooses between the Escape key and the close box, and klasse receives the class of
    // the window that was closed.
    testhilfe::modalesSchliessen(this, escape, klasse);
    if (fenster == u"neue Datei") {
        dialoge.zeigen(neu);
        QCOMPARE(klasse, u"gui::NeueDateiFenster"_s);
        QVERIFY(neu.geschlossen() && !neu.angenommen());
    } else {
        dialoge.zeigen(zugang);
        QCOMPARE(klasse, u"gui::ZugangFenster"_s);
        QVERIFY(zugang.geschlossen() && !zugang.angenommen());
    }
}

void TestNeueDateiUndZugangfenster::nichtsAbgeschnitten_data()
{
    testhilfe::schriftfaktorZeilen();
}

void TestNeueDateiUndZugangfenster::nichtsAbgeschnitten()
{
    QFETCH(double, faktor);
    const testhilfe::Schriftfaktor groesser(faktor);
    // Pictures taken with the larger font get the suffix "_gross".
    const QString endung = faktor > 1 ? u"_gross"_s : QString();

    NeueDateiAufbau a;
    // A long file name puts the widest text into the path and name fields.
    a.dialoge.speicherortWaehlen(a.dir.filePath(u"Passwortdatei mit langem Namen.passwort"_s));
    gui::NeueDateiFenster neu(a.modell);
    neu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&neu));
    // Clicking fills the path, name and label fields before the window is checked for cut-off
    // captions.
    finden<QPushButton>(neu, u"cmd_DateiSuchen"_s)->click();
    QCOMPARE(testhilfe::abgeschnitten(neu), QString());
    bildSpeichern(neu, u"neuedateifenster"_s + endung);

    ZugangModell zugang(a.dialoge);
    // Both fields get long contents before the window is built and checked.
    zugang.bezeichnungSetzen(u"Passwörter 12.12.2026"_s);
    zugang.nameSetzen(u"Max Mustermann"_s);
    gui::ZugangFenster zugangFenster(zugang);
    zugangFenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zugangFenster));
    QCOMPARE(testhilfe::abgeschnitten(zugangFenster), QString());
    bildSpeichern(zugangFenster, u"zugangfenster"_s + endung);
}

QTEST_MAIN(TestNeueDateiUndZugangfenster)
#include "tst_neuedatei_und_zugangfenster.moc"
