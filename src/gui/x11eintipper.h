// The desktop side of "Eintrag eintippen" on X11: key events through the XTEST extension, as a
// keyboard would send them. Each character is looked up in the current keyboard mapping (without
// or with Shift); a character the layout lacks (an umlaut in a US layout, € or a character on
// AltGr) is put on a keycode that carries nothing for as long as the typing lasts, and every such
// keycode gets its old mapping back at the end, also after an abort. The window that has the
// focus is the window manager's active window (_NET_ACTIVE_WINDOW, else the X input focus); the
// last active window of another program is recorded as it changes. A window counts as the
// program's own when it is one of its windows or its _NET_WM_PID is this process.
// Not on X11, or built without xcb-xtest, nothing can be typed (moeglich() is false).
#pragma once

#include "plattform/eintipper.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace gui {

class X11Eintipper final : public plattform::Eintipper, private QAbstractNativeEventFilter
{
public:
    X11Eintipper();
    ~X11Eintipper() override;
    X11Eintipper(const X11Eintipper&) = delete;
    X11Eintipper& operator=(const X11Eintipper&) = delete;

    bool moeglich() override;
    std::uint64_t letztesFremdesFenster() override { return m_letztesFremdes; }
    void aktivieren(std::uint64_t fenster) override;
    std::uint64_t fokusFenster() override;
    bool eigenesFenster(std::uint64_t fenster) override;
    QString fensterTitel(std::uint64_t fenster) override;
    bool beginnen() override;
    bool zeichen(char32_t zeichen) override;
    bool taste(plattform::Sondertaste taste) override;
    void beenden() override;
    void warten(int millisekunden) override;

private:
    bool nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr* ergebnis) override;
    void aktivesFensterMerken();
    // Presses and releases the key code, with Shift held where umschalt says.
    bool druecken(std::uint8_t tastencode, bool umschalt);
    // The key code and Shift for a keysym: from the mapping, else a spare key code mapped to it.
    bool tasteFuer(std::uint32_t symbol, std::uint8_t& tastencode, bool& umschalt);

    bool m_filter = false;
    std::uint64_t m_letztesFremdes = 0;
    // The keyboard mapping read by beginnen: keysyms_per_keycode columns from m_ersterCode on.
    std::vector<std::uint32_t> m_abbildung;
    int m_spalten = 0;
    std::uint8_t m_ersterCode = 0;
    std::uint8_t m_umschaltCode = 0;
    // Spare key codes put on a character, with the keysyms they had before.
    std::map<std::uint8_t, std::vector<std::uint32_t>> m_umgestellt;
    // The characters' keysyms with their spare key codes (wiped at the end).
    std::vector<std::pair<std::uint32_t, std::uint8_t>> m_ersatz;
};

} // namespace gui
