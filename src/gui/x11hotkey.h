// The desktop side of the global hotkey module on X11: a key grab on the root window for each
// registered combination (in every state of CapsLock and NumLock), and a native event filter that
// turns the grabbed key presses into hotkey messages while the module routes them. Bringing a
// window forward un-minimises, raises and activates it and asks the window manager to activate it
// (_NET_ACTIVE_WINDOW as a pager would, with the time of the key press, so that no focus-stealing
// rule holds it back). Not on X11 (a Wayland session, offscreen) there is no receiver: every
// registration fails with identifier 0.
#pragma once

#include "plattform/hotkey.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <map>

namespace gui {

// The X keysym of a virtual-key code (F1..F24, letters, digits, space); 0 for any other code.
std::uint32_t x11Tastensymbol(int taste);

class X11Hotkeys final : public plattform::HotkeyPlattform, private QAbstractNativeEventFilter
{
public:
    X11Hotkeys() = default;
    ~X11Hotkeys() override;
    X11Hotkeys(const X11Hotkeys&) = delete;
    X11Hotkeys& operator=(const X11Hotkeys&) = delete;

    bool empfaengerAnlegen() override;
    void empfaengerEntfernen() override;
    plattform::HotkeyProzedur prozedurErsetzen(plattform::HotkeyProzedur prozedur) override;
    bool greifen(int id, int modifikatoren, int taste) override;
    bool loslassen(int id) override;
    void fokussieren(QObject& fenster) override;

private:
    struct Griff
    {
        std::uint8_t tastencode;
        std::uint16_t modifikatoren; // X modifier mask, without the lock keys
    };
    bool nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr* ergebnis) override;
    void griffLoesen(const Griff& griff) const;

    bool m_empfaenger = false;
    std::map<int, Griff> m_griffe;
    [[maybe_unused]] std::uint16_t m_sperrmasken[2] = {0, 0}; // CapsLock, NumLock (X11 only)
    plattform::HotkeyProzedur m_prozedur;
    [[maybe_unused]] std::uint32_t m_zeit = 0; // X time of the last hotkey press (X11 only)
};

} // namespace gui
