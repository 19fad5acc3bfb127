// The Qt side of the window ports without an X server (offscreen, as under Wayland): the hotkey
// registration fails cleanly with identifier 0, the virtual-key codes map to X keysyms, the
// topmost switch keeps a window shown in place and carries the flag into its native window, and
// every activated window is reported.
#include "gui/aktivierung.h"
#include "gui/qtfenster.h"
#include "gui/x11hotkey.h"
#include "plattform/hotkey.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWindow>

#include <vector>

namespace {
// Counts how often a window is hidden (a re-created native window is hidden and shown again).
struct Versteckzaehler : QObject
{
    explicit Versteckzaehler(QWidget& w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        anzahl += e->type() == QEvent::Hide;
        return false;
    }
    int anzahl = 0;
};
} // namespace

class TestFensterplattform : public QObject
{
    Q_OBJECT

private slots:
    void tastensymbole_data();
    void tastensymbole();
    void ohneX11KeinHotkey();
    void obenHaltenOhneVerstecken();
    void obenHaltenVorDemErstenZeigen();
    void aktivierungWirdGemeldet();
};

void TestFensterplattform::tastensymbole_data()
{
    QTest::addColumn<int>("taste");
    QTest::addColumn<uint>("symbol");
    QTest::addRow("F1") << 112 << 0xffbeu;
    QTest::addRow("F12") << 123 << 0xffc9u;
    QTest::addRow("F24") << 135 << 0xffd5u;
    QTest::addRow("Buchstabe als Kleinbuchstabe") << int('A') << uint('a');
    QTest::addRow("Z") << int('Z') << uint('z');
    QTest::addRow("Ziffer") << int('7') << uint('7');
    QTest::addRow("Leertaste") << 32 << 0x20u;
    QTest::addRow("unter F1") << 111 << 0u;
    QTest::addRow("über F24") << 136 << 0u;
    QTest::addRow("Kleinbuchstabe ist kein Tastencode") << int('a') << 0u;
    QTest::addRow("null") << 0 << 0u;
}

void TestFensterplattform::tastensymbole()
{
    QFETCH(int, taste);
    QFETCH(uint, symbol);
    QCOMPARE(gui::x11Tastensymbol(taste), symbol);
}

void TestFensterplattform::ohneX11KeinHotkey()
{
    gui::X11Hotkeys x11;
    plattform::Hotkeys hotkeys(x11);
    QCOMPARE(hotkeys.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt), 0);
    QCOMPARE(hotkeys.hotkeysammlung(), std::nullopt);
    QVERIFY(!hotkeys.umgeleitet());
    // Switching the menu item off again is harmless.
    hotkeys.hotkeyEntfernen(0);
    QCOMPARE(hotkeys.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt), 0);
    QCOMPARE(hotkeys.zaehler(), 2);
}

void TestFensterplattform::obenHaltenOhneVerstecken()
{
    QWidget fenster;
    fenster.setGeometry(140, 120, 300, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    const QRect lage = fenster.geometry();
    const WId nativ = fenster.winId();
    gui::QtFenster port(fenster);
    Versteckzaehler versteckt(fenster);

    for (const bool oben : {true, false, true}) {
        port.obenHalten(oben);
        QCOMPARE(versteckt.anzahl, 0);
        QCOMPARE(fenster.windowFlags().testFlag(Qt::WindowStaysOnTopHint), oben);
        QCOMPARE(fenster.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), oben);
        // Same native window, still shown, same place and size.
        QCOMPARE(fenster.winId(), nativ);
        QVERIFY(fenster.isVisible());
        QCOMPARE(fenster.geometry(), lage);
    }
    // Hidden and shown again, the window keeps the state.
    fenster.hide();
    fenster.show();
    QVERIFY(fenster.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestFensterplattform::obenHaltenVorDemErstenZeigen()
{
    QWidget fenster;
    gui::QtFenster port(fenster);
    port.obenHalten(true);
    QVERIFY(!fenster.isVisible()); // not shown by the switch
    fenster.show();
    QVERIFY(fenster.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    port.obenHalten(false);
    QVERIFY(!fenster.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestFensterplattform::aktivierungWirdGemeldet()
{
    std::vector<QWidget*> gemeldet;
    gui::Aktivierungsmelder melder([&](QWidget& w) { gemeldet.push_back(&w); });
    QWidget hauptfenster;
    hauptfenster.show();
    hauptfenster.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &hauptfenster);
    QDialog dialog(&hauptfenster);
    dialog.show();
    dialog.activateWindow();
    // (isActiveWindow() is true for a dialog already while its main window is active.)
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    // Each window once, as it became the active one; not the main window again while the dialog
    // is active, and no child widget.
    QCOMPARE(gemeldet, (std::vector<QWidget*>{&hauptfenster, &dialog}));
    dialog.close();
    hauptfenster.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &hauptfenster);
    QCOMPARE(gemeldet.back(), &hauptfenster);
}

QTEST_MAIN(TestFensterplattform)
#include "tst_fensterplattform.moc"
