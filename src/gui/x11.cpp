#include "x11.h"

#include <QGuiApplication>

#ifdef TRESORIA_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace gui::x11 {

#ifdef TRESORIA_XCB

xcb_connection_t* verbindung()
{
    const auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

std::uint32_t wurzel()
{
    xcb_connection_t* c = verbindung();
    if (!c)
        return 0;
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem > 0 ? it.data->root : 0;
}

std::uint32_t atom(const char* name)
{
    xcb_connection_t* c = verbindung();
    if (!c)
        return 0;
    xcb_intern_atom_reply_t* antwort =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const std::uint32_t a = antwort ? antwort->atom : 0;
    std::free(antwort);
    return a;
}

bool wmNachricht(std::uint32_t fenster, const char* typ, const std::array<std::uint32_t, 5>& daten)
{
    xcb_connection_t* c = verbindung();
    if (!c || !fenster)
        return false;
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = atom(typ);
    for (std::size_t i = 0; i < daten.size(); ++i)
        nachricht.data.data32[i] = daten[i];
    xcb_send_event(c, 0, wurzel(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&nachricht));
    xcb_flush(c);
    return true;
}

#else

xcb_connection_t* verbindung()
{
    return nullptr;
}
std::uint32_t wurzel()
{
    return 0;
}
std::uint32_t atom(const char*)
{
    return 0;
}
bool wmNachricht(std::uint32_t, const char*, const std::array<std::uint32_t, 5>&)
{
    return false;
}

#endif

} // namespace gui::x11
