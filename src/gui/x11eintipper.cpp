#include "x11eintipper.h"

#include "x11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#ifdef TRESORIA_XTEST
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#endif

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace gui {

namespace {
constexpr std::uint32_t SymbolUmschalt = 0xffe1; // Shift_L
constexpr std::uint32_t SymbolTab = 0xff09, SymbolEnter = 0xff0d;
// After a key code was put on a character, the programs that read the keyboard mapping anew get
// this long before the key arrives.
constexpr int UmstellungMs = 30;

// The keysym of a Unicode character: Latin-1 as it is, the rest in the Unicode range of keysyms.
// Control characters have none.
std::uint32_t tastensymbol(char32_t zeichen)
{
    if (zeichen < 0x20 || (zeichen >= 0x7f && zeichen < 0xa0) || zeichen > 0x10ffff)
        return 0;
    if (zeichen < 0x100)
        return std::uint32_t(zeichen);
    return 0x01000000u | std::uint32_t(zeichen);
}
} // namespace

void X11Eintipper::warten(int millisekunden)
{
    if (millisekunden > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(millisekunden));
}

#ifdef TRESORIA_XTEST

namespace {

std::uint32_t fensterEigenschaft(xcb_connection_t* c, std::uint32_t fenster, const char* name, std::uint32_t typ)
{
    const std::uint32_t atom = x11::atom(name);
    if (!atom || !fenster)
        return 0;
    xcb_get_property_reply_t* antwort =
        xcb_get_property_reply(c, xcb_get_property(c, 0, fenster, atom, typ, 0, 1), nullptr);
    std::uint32_t wert = 0;
    if (antwort && antwort->format == 32 && xcb_get_property_value_length(antwort) >= 4)
        wert = *static_cast<const std::uint32_t*>(xcb_get_property_value(antwort));
    std::free(antwort);
    return wert;
}

bool xtestDa(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* erweiterung = xcb_get_extension_data(c, &xcb_test_id);
    return erweiterung && erweiterung->present;
}

} // namespace

X11Eintipper::X11Eintipper()
{
    xcb_connection_t* c = x11::verbindung();
    if (!c || !QCoreApplication::instance())
        return;
    // The window manager's active window is a property of the root window: its changes reach this
    // client where it listens to the root window's properties (Qt does; the mask is kept).
    xcb_get_window_attributes_reply_t* attribute =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, x11::wurzel()), nullptr);
    if (attribute) {
        const std::uint32_t maske = attribute->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        if (maske != attribute->your_event_mask)
            xcb_change_window_attributes(c, x11::wurzel(), XCB_CW_EVENT_MASK, &maske);
        std::free(attribute);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filter = true;
    aktivesFensterMerken();
}

X11Eintipper::~X11Eintipper()
{
    beenden();
    if (m_filter && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Eintipper::moeglich()
{
    xcb_connection_t* c = x11::verbindung();
    return c && xtestDa(c);
}

bool X11Eintipper::nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr*)
{
    if (typ != "xcb_generic_event_t")
        return false;
    const auto* ereignis = static_cast<const xcb_generic_event_t*>(nachricht);
    if ((ereignis->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* eigenschaft = static_cast<const xcb_property_notify_event_t*>(nachricht);
    if (eigenschaft->window == x11::wurzel() && eigenschaft->atom == x11::atom("_NET_ACTIVE_WINDOW"))
        aktivesFensterMerken();
    return false;
}

void X11Eintipper::aktivesFensterMerken()
{
    const std::uint64_t aktiv = fokusFenster();
    if (aktiv && !eigenesFenster(aktiv))
        m_letztesFremdes = aktiv;
}

void X11Eintipper::aktivieren(std::uint64_t fenster)
{
    // Source 2, a pager acting for the user: window managers obey it where they might hold back
    // an application's own request.
    x11::wmNachricht(std::uint32_t(fenster), "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
}

std::uint64_t X11Eintipper::fokusFenster()
{
    xcb_connection_t* c = x11::verbindung();
    if (!c)
        return 0;
    if (const std::uint32_t aktiv = fensterEigenschaft(c, x11::wurzel(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW))
        return aktiv;
    // A window manager without EWMH: the X input focus.
    xcb_get_input_focus_reply_t* fokus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const std::uint32_t fenster = fokus && fokus->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? fokus->focus : 0;
    std::free(fokus);
    return fenster == x11::wurzel() ? 0 : fenster;
}

bool X11Eintipper::eigenesFenster(std::uint64_t fenster)
{
    if (!fenster)
        return false;
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && std::uint64_t(w->winId()) == fenster)
            return true;
    xcb_connection_t* c = x11::verbindung();
    return c &&
           fensterEigenschaft(c, std::uint32_t(fenster), "_NET_WM_PID", XCB_ATOM_CARDINAL) == std::uint32_t(getpid());
}

QString X11Eintipper::fensterTitel(std::uint64_t fenster)
{
    // _NET_WM_NAME in UTF-8, else WM_NAME in Latin-1; at most 4 KiB of either (another program
    // sets it: bytes that are no UTF-8 become replacement characters).
    xcb_connection_t* c = x11::verbindung();
    if (!c || !fenster)
        return {};
    auto lesen = [c, fenster](std::uint32_t atom, std::uint32_t typ, bool utf8) -> std::optional<QString> {
        if (!atom)
            return std::nullopt;
        xcb_get_property_reply_t* antwort =
            xcb_get_property_reply(c, xcb_get_property(c, 0, std::uint32_t(fenster), atom, typ, 0, 1024), nullptr);
        std::optional<QString> text;
        if (antwort && antwort->format == 8 && antwort->type == typ) {
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(antwort));
            const qsizetype laenge = xcb_get_property_value_length(antwort);
            text = utf8 ? QString::fromUtf8(bytes, laenge) : QString::fromLatin1(bytes, laenge);
        }
        std::free(antwort);
        return text;
    };
    if (const auto titel = lesen(x11::atom("_NET_WM_NAME"), x11::atom("UTF8_STRING"), true))
        return *titel;
    return lesen(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, false).value_or(QString());
}

bool X11Eintipper::beginnen()
{
    beenden();
    xcb_connection_t* c = x11::verbindung();
    if (!c || !xtestDa(c))
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int anzahl = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* abbildung = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(anzahl)), nullptr);
    if (!abbildung)
        return false;
    const xcb_keysym_t* symbole = xcb_get_keyboard_mapping_keysyms(abbildung);
    m_spalten = abbildung->keysyms_per_keycode;
    m_ersterCode = setup->min_keycode;
    m_abbildung.assign(symbole, symbole + std::size_t(anzahl) * std::size_t(m_spalten));
    std::free(abbildung);
    m_umschaltCode = 0;
    for (std::size_t i = 0; i < m_abbildung.size() && !m_umschaltCode; ++i)
        if (m_abbildung[i] == SymbolUmschalt)
            m_umschaltCode = std::uint8_t(m_ersterCode + int(i) / m_spalten);

    // Keys the user still holds (Ctrl of the menu's shortcut) would change what is typed: up to
    // two seconds for them to be let go.
    for (int versuch = 0; versuch < 100; ++versuch) {
        xcb_query_pointer_reply_t* zeiger = xcb_query_pointer_reply(c, xcb_query_pointer(c, x11::wurzel()), nullptr);
        const std::uint16_t gehalten = zeiger ? zeiger->mask & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL |
                                                                XCB_MOD_MASK_1 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5)
                                              : 0;
        std::free(zeiger);
        if (!gehalten)
            break;
        warten(20);
    }
    return m_spalten > 0;
}

bool X11Eintipper::tasteFuer(std::uint32_t symbol, std::uint8_t& tastencode, bool& umschalt)
{
    const int anzahl = m_spalten > 0 ? int(m_abbildung.size()) / m_spalten : 0;
    for (int spalte = 0; spalte < 2 && spalte < m_spalten; ++spalte)
        for (int i = 0; i < anzahl; ++i)
            if (m_abbildung[std::size_t(i * m_spalten + spalte)] == symbol && (spalte == 0 || m_umschaltCode)) {
                tastencode = std::uint8_t(m_ersterCode + i);
                umschalt = spalte == 1;
                return true;
            }
    for (const auto& [ersetzt, code] : m_ersatz)
        if (ersetzt == symbol) {
            tastencode = code;
            umschalt = false;
            return true;
        }
    // A key code that carries nothing, from the top, not yet put on another character.
    xcb_connection_t* c = x11::verbindung();
    for (int i = anzahl - 1; i >= 0 && c; --i) {
        const auto code = std::uint8_t(m_ersterCode + i);
        bool leer = !m_umgestellt.contains(code);
        for (int s = 0; s < m_spalten && leer; ++s)
            leer = m_abbildung[std::size_t(i * m_spalten + s)] == 0;
        if (!leer)
            continue;
        std::vector<std::uint32_t> neu(std::size_t(m_spalten), 0);
        neu[0] = symbol;
        if (m_spalten > 1)
            neu[1] = symbol;
        m_umgestellt[code] = std::vector<std::uint32_t>(std::size_t(m_spalten), 0);
        xcb_change_keyboard_mapping(c, 1, code, std::uint8_t(m_spalten), neu.data());
        xcb_flush(c);
        m_ersatz.emplace_back(symbol, code);
        warten(UmstellungMs);
        tastencode = code;
        umschalt = false;
        return true;
    }
    return false;
}

bool X11Eintipper::druecken(std::uint8_t tastencode, bool umschalt)
{
    xcb_connection_t* c = x11::verbindung();
    if (!c)
        return false;
    if (umschalt)
        xcb_test_fake_input(c, XCB_KEY_PRESS, m_umschaltCode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_PRESS, tastencode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, tastencode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    if (umschalt)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, m_umschaltCode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    return true;
}

bool X11Eintipper::zeichen(char32_t zeichen)
{
    const std::uint32_t symbol = tastensymbol(zeichen);
    std::uint8_t code = 0;
    bool umschalt = false;
    return symbol && tasteFuer(symbol, code, umschalt) && druecken(code, umschalt);
}

bool X11Eintipper::taste(plattform::Sondertaste taste)
{
    std::uint8_t code = 0;
    bool umschalt = false;
    return tasteFuer(taste == plattform::Sondertaste::Tab ? SymbolTab : SymbolEnter, code, umschalt) &&
           druecken(code, umschalt);
}

void X11Eintipper::beenden()
{
    // The spare key codes get their old mapping back once the last key has reached its window.
    xcb_connection_t* c = x11::verbindung();
    if (c && !m_umgestellt.empty()) {
        warten(UmstellungMs);
        for (auto& [code, alt] : m_umgestellt)
            xcb_change_keyboard_mapping(c, 1, code, std::uint8_t(m_spalten), alt.data());
        xcb_flush(c);
    }
    m_umgestellt.clear();
    // Which key codes stood for which characters goes with them.
    for (auto& [symbol, code] : m_ersatz) {
        *static_cast<volatile std::uint32_t*>(&symbol) = 0;
        code = 0;
    }
    m_ersatz.clear();
    m_abbildung.clear();
    m_spalten = 0;
}

#else

X11Eintipper::X11Eintipper() = default;
X11Eintipper::~X11Eintipper() = default;
bool X11Eintipper::moeglich()
{
    return false;
}
bool X11Eintipper::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}
void X11Eintipper::aktivesFensterMerken() {}
void X11Eintipper::aktivieren(std::uint64_t) {}
std::uint64_t X11Eintipper::fokusFenster()
{
    return 0;
}
bool X11Eintipper::eigenesFenster(std::uint64_t)
{
    return false;
}
QString X11Eintipper::fensterTitel(std::uint64_t)
{
    return {};
}
bool X11Eintipper::beginnen()
{
    return false;
}
bool X11Eintipper::tasteFuer(std::uint32_t, std::uint8_t&, bool&)
{
    return false;
}
bool X11Eintipper::druecken(std::uint8_t, bool)
{
    return false;
}
bool X11Eintipper::zeichen(char32_t)
{
    return false;
}
bool X11Eintipper::taste(plattform::Sondertaste)
{
    return false;
}
void X11Eintipper::beenden() {}

#endif

} // namespace gui
