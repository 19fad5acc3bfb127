#include "tastatur.h"

#include <QGuiApplication>

#include <cstdlib>

#if __has_include(<xcb/xcb.h>) && defined(TRESORIA_XCB)
#include <xcb/xcb.h>
#define TRESORIA_MIT_XCB 1
#endif

namespace plattform {

TastaturAbfrage::TastaturAbfrage()
{
#ifdef TRESORIA_MIT_XCB
    // Under the offscreen platform the X11 interface may exist without a connection.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* verbindung = x11 ? x11->connection() : nullptr;
    if (!verbindung)
        return;
    m_frage = xcb_get_keyboard_control(verbindung).sequence;
    xcb_flush(verbindung); // on its way now, not with the next request that waits for an answer
    m_verbindung = verbindung;
#endif
}

TastaturAbfrage::~TastaturAbfrage()
{
#ifdef TRESORIA_MIT_XCB
    if (m_verbindung)
        xcb_discard_reply(static_cast<xcb_connection_t*>(m_verbindung), m_frage);
#endif
}

TastaturZustand TastaturAbfrage::zustand()
{
    TastaturZustand zustand;
#ifdef TRESORIA_MIT_XCB
    if (!m_verbindung)
        return zustand;
    auto* verbindung = static_cast<xcb_connection_t*>(m_verbindung);
    m_verbindung = nullptr;
    xcb_get_keyboard_control_reply_t* antwort =
        xcb_get_keyboard_control_reply(verbindung, xcb_get_keyboard_control_cookie_t{m_frage}, nullptr);
    if (!antwort)
        return zustand;
    // LED 1 is Caps Lock, LED 2 Num Lock on X servers.
    zustand.capsLock = (antwort->led_mask & 0x1) != 0;
    zustand.numLock = (antwort->led_mask & 0x2) != 0;
    std::free(antwort);
#endif
    return zustand;
}

TastaturZustand tastaturZustand()
{
    return TastaturAbfrage().zustand();
}

} // namespace plattform
