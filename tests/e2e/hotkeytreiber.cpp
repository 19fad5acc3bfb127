// A small program for the hotkey desktop test: one window ("Hotkey-Treiber" and the name given
// as the first argument) with the hotkey module on X11, driven by lines on standard input:
//   registrieren      registers Alt+F1, answers "id N"
//   entfernen         removes the last registration, answers "entfernt N"
//   oben 1 | oben 0   switches the window's topmost state, answers "oben 1|0"
//   minimieren        minimises the window, answers "minimiert"
// Every window activation the module brings about is reported as "fokus".
#include "gui/aktivierung.h"
#include "gui/qtfenster.h"
#include "gui/x11hotkey.h"
#include "plattform/hotkey.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void melden(const std::string& zeile)
{
    std::cout << zeile << std::endl;
}

// Passes everything on to the X11 side and reports the focus requests.
class Protokoll final : public plattform::HotkeyPlattform
{
public:
    bool empfaengerAnlegen() override { return m_x11.empfaengerAnlegen(); }
    void empfaengerEntfernen() override { m_x11.empfaengerEntfernen(); }
    plattform::HotkeyProzedur prozedurErsetzen(plattform::HotkeyProzedur p) override
    {
        return m_x11.prozedurErsetzen(std::move(p));
    }
    bool greifen(int id, int modifikatoren, int taste) override { return m_x11.greifen(id, modifikatoren, taste); }
    bool loslassen(int id) override { return m_x11.loslassen(id); }
    void fokussieren(QObject& fenster) override
    {
        melden("fokus");
        m_x11.fokussieren(fenster);
    }

private:
    gui::X11Hotkeys m_x11;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Hotkey-Treiber ") +
                           (argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()));
    fenster.setGeometry(100, 100, 320, 200);
    gui::QtFenster fensterPort(fenster);

    Protokoll plattform;
    plattform::Hotkeys hotkeys(plattform);
    gui::Aktivierungsmelder melder([&](QWidget& w) { hotkeys.aktivesFensterSetzen(&w); });
    hotkeys.aktivesFensterSetzen(&fenster);
    int id = 0;

    QSocketNotifier eingabe(0, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, &app, [&] {
        std::string zeile;
        if (!std::getline(std::cin, zeile)) {
            eingabe.setEnabled(false);
            app.quit();
            return;
        }
        if (zeile == "registrieren") {
            id = hotkeys.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
            melden("id " + std::to_string(id));
        } else if (zeile == "entfernen") {
            hotkeys.hotkeyEntfernen(id);
            melden("entfernt " + std::to_string(id));
        } else if (zeile == "oben 1" || zeile == "oben 0") {
            fensterPort.obenHalten(zeile == "oben 1");
            melden(zeile);
        } else if (zeile == "minimieren") {
            fenster.showMinimized();
            melden("minimiert");
        }
    });
    fenster.show();
    melden("bereit");
    return app.exec();
}
