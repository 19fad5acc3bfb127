#include "tastatur.h"

#include <QGuiApplication>

#if __has_include(<xcb/xcb.h>) && defined(TRESORIA_XCB)
#include <xcb/xcb.h>
#define TRESORIA_MIT_XCB 1
#endif

namespace plattform {

TastaturZustand tastaturZustand()
{
    TastaturZustand zustand;
#ifdef TRESORIA_MIT_XCB
    // Under the offscreen platform the X11 interface may exist without a connection.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* verbindung = x11 ? x11->connection() : nullptr;
    if (!verbindung)
        return zustand;
    xcb_get_keyboard_control_reply_t* antwort =
        xcb_get_keyboard_control_reply(verbindung, xcb_get_keyboard_control(verbindung), nullptr);
    if (!antwort)
        return zustand;
    // LED 1 is Caps Lock, LED 2 Num Lock on X servers.
    zustand.capsLock = (antwort->led_mask & 0x1) != 0;
    zustand.numLock = (antwort->led_mask & 0x2) != 0;
    free(antwort);
#endif
    return zustand;
}

} // namespace plattform
