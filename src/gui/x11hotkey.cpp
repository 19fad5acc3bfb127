/*
 * Registers global hotkeys on X11 by grabbing a key on the root window in four variants, with and
 * without the CapsLock and NumLock bits, so that a combination fires whatever the lock state.
 * empfaengerAnlegen must run first: it installs the native event filter, and greifen refuses while
 * there is no receiver. The filter matches grabbed key presses against m_griffe, records their X
 * time and passes the id to the procedure. fokussieren later sends that time with its
 * _NET_ACTIVE_WINDOW request. Without xcb, every registration fails.
 */
#include "x11hotkey.h"

#include "x11.h"

#include <QCoreApplication>
#include <QWidget>

#ifdef TRESORIA_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <utility>

namespace gui {

// Maps the virtual-key code to the keysym the grab looks up: 113 (F2) gives 0xffbe + 1 = 0xffbf,
// 'Q' gives 'q', and '7' and space pass unchanged.
std::uint32_t x11Tastensymbol(int taste)
{
    if (taste >= 112 && taste <= 135) // F1..F24
        return 0xffbe + std::uint32_t(taste - 112);
    if (taste >= 'A' && taste <= 'Z') // the keysyms of the lower-case letters
        return std::uint32_t(taste - 'A' + 'a');
    if ((taste >= '0' && taste <= '9') || taste == ' ')
        return std::uint32_t(taste);
    return 0;
}

// m_prozedur is emptied before it is called, so the Zerstoert message goes out once and the member
// is already empty while the procedure runs; then every grab is released and the filter is
// removed.
X11Hotkeys::~X11Hotkeys()
{
    // The receiver goes with this object: whoever routes its messages hears of it.
    if (m_empfaenger && m_prozedur)
        std::exchange(m_prozedur, {})({plattform::HotkeyNachricht::Art::Zerstoert, 0});
    for (const auto& [id, griff] : m_griffe)
        griffLoesen(griff);
    if (m_empfaenger && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// A second call returns true without installing the filter again; the call fails while there is no
// X connection, no root window or no application object.
bool X11Hotkeys::empfaengerAnlegen()
{
    if (m_empfaenger)
        return true;
    if (!x11::verbindung() || !x11::wurzel() || !QCoreApplication::instance())
        return false;
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_empfaenger = true;
    return true;
}

// Only the filter is removed; grabs stay held and listed in m_griffe, and greifen refuses new ones
// until empfaengerAnlegen runs again.
void X11Hotkeys::empfaengerEntfernen()
{
    if (!m_empfaenger)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    m_empfaenger = false;
}

// Returns the procedure installed before; the new one receives every later message.
plattform::HotkeyProzedur X11Hotkeys::prozedurErsetzen(plattform::HotkeyProzedur prozedur)
{
    return std::exchange(m_prozedur, std::move(prozedur));
}

#ifdef TRESORIA_XCB

namespace {

constexpr std::uint32_t NumLockSymbol = 0xff7f;

// The key code that produces the keysym in any column of the keyboard mapping (0: none).
std::uint8_t tastencodeVon(xcb_connection_t* c, std::uint32_t symbol)
{
    // The whole mapping from min_keycode to max_keycode is read; scanning stops at the first key
    // code that lists the symbol in any column, so a keysym found on several keys yields the
    // lowest code.
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int anzahl = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* abbildung = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(anzahl)), nullptr);
    if (!abbildung)
        return 0;
    const xcb_keysym_t* symbole = xcb_get_keyboard_mapping_keysyms(abbildung);
    const int proCode = abbildung->keysyms_per_keycode;
    std::uint8_t code = 0;
    for (int i = 0; i < anzahl && !code; ++i)
        for (int s = 0; s < proCode; ++s)
            if (symbole[i * proCode + s] == symbol) {
                code = std::uint8_t(setup->min_keycode + i);
                break;
            }
    std::free(abbildung);
    return code;
}

// The modifier bit NumLock is on (usually Mod2).
std::uint16_t numLockMaske(xcb_connection_t* c)
{
    // Falls back to Mod2 when the modifier map cannot be read or NumLock is on no key; otherwise
    // the row holding NumLock gives the bit, e.g. row 4 (Shift, Lock, Control, Mod1, Mod2) gives 1
    // << 4.
    const std::uint8_t numLock = tastencodeVon(c, NumLockSymbol);
    std::uint16_t maske = XCB_MOD_MASK_2;
    xcb_get_modifier_mapping_reply_t* m = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!m)
        return maske;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(m);
    for (int mod = 0; mod < 8 && numLock; ++mod)
        for (int k = 0; k < m->keycodes_per_modifier; ++k)
            if (codes[mod * m->keycodes_per_modifier + k] == numLock)
                maske = std::uint16_t(1u << mod);
    std::free(m);
    return maske;
}

// Alt is taken as Mod1; Shift, Control and Mod1 are the only bits this ever sets.
std::uint16_t xModifikatoren(int modifikatoren)
{
    std::uint16_t m = 0;
    if (modifikatoren & plattform::hotkeymodifikator::Alt)
        m |= XCB_MOD_MASK_1;
    if (modifikatoren & plattform::hotkeymodifikator::Strg)
        m |= XCB_MOD_MASK_CONTROL;
    if (modifikatoren & plattform::hotkeymodifikator::Umschalt)
        m |= XCB_MOD_MASK_SHIFT;
    return m;
}

} // namespace

bool X11Hotkeys::greifen(int id, int modifikatoren, int taste)
{
    xcb_connection_t* c = x11::verbindung();
    const std::uint32_t symbol = x11Tastensymbol(taste);
    // A duplicate id, an unsupported key or a missing receiver is refused before the server is
    // asked anything.
    if (!m_empfaenger || !c || !symbol || m_griffe.contains(id))
        return false;
    const Griff griff{tastencodeVon(c, symbol), xModifikatoren(modifikatoren)};
    if (!griff.tastencode)
        return false;
    // A combination this program holds already cannot be registered twice.
    for (const auto& [andere, g] : m_griffe)
        if (g.tastencode == griff.tastencode && g.modifikatoren == griff.modifikatoren)
            return false;
    // Refreshed on each registration and shared with griffLoesen and the filter.
    m_sperrmasken[0] = XCB_MOD_MASK_LOCK;
    m_sperrmasken[1] = numLockMaske(c);
    // The key reaches the grab whatever CapsLock and NumLock are; pointer_mode/keyboard_mode
    // asynchronous: nothing freezes while the program handles it. Events are reported on the root
    // window (owner_events 0), also when one of the program's own windows has the focus.
    xcb_void_cookie_t anfragen[4];
    for (unsigned v = 0; v < 4; ++v) {
        // v runs through the four lock states: 0 none, 1 CapsLock, 2 NumLock, 3 both. With NumLock
        // on Mod2, Ctrl+Alt grabs Control|Mod1 alone, with Lock, with Mod2 and with both.
        const std::uint16_t sperren = (v & 1 ? m_sperrmasken[0] : 0) | (v & 2 ? m_sperrmasken[1] : 0);
        anfragen[v] = xcb_grab_key_checked(c, 0, x11::wurzel(), griff.modifikatoren | sperren, griff.tastencode,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool erfolg = true;
    // All four requests are sent before any is checked; a single failure fails the whole
    // registration.
    for (const xcb_void_cookie_t& anfrage : anfragen) {
        // BadAccess: another client holds this combination.
        if (xcb_generic_error_t* fehler = xcb_request_check(c, anfrage)) {
            erfolg = false;
            std::free(fehler);
        }
    }
    if (!erfolg) {
        // All four variants are released, including those that succeeded, so no partial grab stays
        // behind.
        griffLoesen(griff);
        return false;
    }
    m_griffe[id] = griff;
    return true;
}

bool X11Hotkeys::loslassen(int id)
{
    const auto it = m_griffe.find(id);
    if (it == m_griffe.end())
        return false;
    griffLoesen(it->second);
    m_griffe.erase(it);
    return true;
}

void X11Hotkeys::griffLoesen(const Griff& griff) const
{
    // Releasing a variant another client holds does nothing to that client's grab.
    xcb_connection_t* c = x11::verbindung();
    if (!c)
        return;
    for (unsigned v = 0; v < 4; ++v) {
        const std::uint16_t sperren = (v & 1 ? m_sperrmasken[0] : 0) | (v & 2 ? m_sperrmasken[1] : 0);
        xcb_ungrab_key(c, griff.tastencode, x11::wurzel(), griff.modifikatoren | sperren);
    }
    xcb_flush(c);
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr*)
{
    if (typ != "xcb_generic_event_t")
        return false;
    const auto* ereignis = static_cast<const xcb_generic_event_t*>(nachricht);
    // Bit 0x80 marks an event sent by another client; it is dropped so that such events compare by
    // type too.
    const std::uint8_t art = ereignis->response_type & 0x7f;
    if (art != XCB_KEY_PRESS && art != XCB_KEY_RELEASE)
        return false;
    const auto* taste = static_cast<const xcb_key_press_event_t*>(nachricht);
    // Only events reported on the root window come from the grabs.
    if (taste->event != x11::wurzel())
        return false;
    // The modifier keys only: no lock keys, mouse buttons or keyboard group.
    const std::uint16_t gedrueckt = taste->state &
                                    (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2 |
                                     XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5) &
                                    ~(m_sperrmasken[0] | m_sperrmasken[1]);
    // With NumLock on, Ctrl+Alt+F1 arrives with Control|Mod1|Mod2; taking off the lock masks
    // leaves Control|Mod1, which matches the grab.
    for (const auto& [id, griff] : m_griffe) {
        if (griff.tastencode != taste->detail || griff.modifikatoren != gedrueckt)
            continue;
        // Both press and release of a grabbed combination are consumed, but only the press records
        // the time and sends the message.
        if (art == XCB_KEY_PRESS) {
            m_zeit = taste->time;
            if (m_prozedur)
                m_prozedur({plattform::HotkeyNachricht::Art::Hotkey, id});
        }
        return true;
    }
    return false;
}

void X11Hotkeys::fokussieren(QObject& fenster)
{
    auto* w = qobject_cast<QWidget*>(&fenster);
    // Only a visible top-level widget is brought forward; any other object is ignored.
    if (!w || !w->isWindow() || !w->isVisible())
        return;
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
    // Source 2 (a pager, acting for the user) with the key press's time: window managers obey it
    // where they might hold back an application's own request.
    x11::wmNachricht(std::uint32_t(w->winId()), "_NET_ACTIVE_WINDOW", {2, m_zeit, 0, 0, 0});
}

#else

// Without xcb no key can be grabbed, so every registration and release fails.
bool X11Hotkeys::greifen(int, int, int)
{
    return false;
}
bool X11Hotkeys::loslassen(int)
{
    return false;
}
void X11Hotkeys::griffLoesen(const Griff&) const {}
bool X11Hotkeys::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}
void X11Hotkeys::fokussieren(QObject& fenster)
{
    // Here the window is only raised and activated through Qt: it is not un-minimised and no
    // _NET_ACTIVE_WINDOW message is sent.
    if (auto* w = qobject_cast<QWidget*>(&fenster); w && w->isVisible()) {
        w->raise();
        w->activateWindow();
    }
}

#endif

} // namespace gui
