// The port through which "Eintrag eintippen" types into another program's window: key events as
// the desktop delivers them from a keyboard, never the clipboard. The flow (app/eintippen) decides
// when and what; the desktop side (on X11 gui/x11eintipper, through XTEST) only reports which
// window has the focus and sends keys. Windows are named by an opaque number, 0 for none.
#pragma once

#include <QString>

#include <cstdint>

namespace plattform {

enum class Sondertaste { Tab, Enter };

class Eintipper
{
public:
    virtual ~Eintipper() = default;
    // Whether this desktop lets the program type into other programs' windows at all.
    virtual bool moeglich() = 0;
    // The window of another program that was active last (0: none known).
    virtual std::uint64_t letztesFremdesFenster() = 0;
    // Asks the desktop to give the window the focus.
    virtual void aktivieren(std::uint64_t fenster) = 0;
    // The window that has the focus now (0: none).
    virtual std::uint64_t fokusFenster() = 0;
    // The window's title as the desktop shows it (bounded; empty when it has none).
    virtual QString fensterTitel(std::uint64_t fenster) = 0;
    // Whether the window belongs to this process.
    virtual bool eigenesFenster(std::uint64_t fenster) = 0;
    // Before the first key: reads the keyboard's layout; false when nothing can be typed.
    virtual bool beginnen() = 0;
    // One character (a Unicode code point) or key, pressed and released; false when the desktop
    // cannot type it.
    virtual bool zeichen(char32_t zeichen) = 0;
    virtual bool taste(Sondertaste taste) = 0;
    // After the last key, also after an abort: puts back whatever beginnen and the keys changed.
    virtual void beenden() = 0;
    // Waits without handling the program's events (nothing of the program runs meanwhile).
    virtual void warten(int millisekunden) = 0;
};

} // namespace plattform
