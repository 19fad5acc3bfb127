/*
 * Holds a secret on the X11 CLIPBOARD selection through a hidden window of its own and answers
 * paste requests until the time is up, a signal comes or another client takes the selection.
 * x11Halten connects, creates the window, interns the atoms once into Atome, fetches a server
 * timestamp through serverZeit and takes the selection with Ablage::nehmen. It then waits on the
 * Wecker, drains the queued events and hands each SelectionRequest to Ablage::anfrage. The time
 * stored by nehmen is shared by the request check, the TIMESTAMP answer and the release in
 * aufgeben, so nehmen must run before any of them.
 */
#include "x11ablage.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace ablage {

namespace {

// Blocks for the server's reply; a failed request gives XCB_ATOM_NONE, which then never equals the
// target of a real request.
xcb_atom_t atom(xcb_connection_t* x, const char* name)
{
    xcb_intern_atom_reply_t* antwort =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = antwort ? antwort->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(antwort);
    return a;
}

struct Atome
{
    xcb_atom_t clipboard, targets, utf8, text, textPlain, textPlainUtf8, hinweis, timestamp;
};

class Ablage
{
public:
    Ablage(xcb_connection_t* x, xcb_window_t fenster, const Atome& a, std::string geheim)
        : m_x(x), m_fenster(fenster), m_a(a), m_geheim(std::move(geheim))
    {}

    // Ownership is confirmed by asking the server afterwards, because the server ignores a
    // set-owner request whose time is older than the selection's last change.
    bool nehmen(xcb_timestamp_t zeit)
    {
        m_zeit = zeit;
        xcb_set_selection_owner(m_x, m_fenster, m_a.clipboard, zeit);
        return besitzer();
    }
    bool besitzer()
    {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(m_x, xcb_get_selection_owner(m_x, m_a.clipboard), nullptr);
        const bool eigen = r && r->owner == m_fenster;
        std::free(r);
        return eigen;
    }
    // Gives the clipboard up while it is still ours: it is empty then.
    void aufgeben()
    {
        // The check keeps this from clearing a selection that another client took in the meantime;
        // the release reuses the time of the take.
        if (besitzer())
            xcb_set_selection_owner(m_x, XCB_NONE, m_a.clipboard, m_zeit);
        xcb_flush(m_x);
    }
    void anfrage(const xcb_selection_request_event_t& e)
    {
        // A requestor that sends property None gets its answer in a property named after the
        // target, as ICCCM allows for such clients.
        xcb_atom_t eigenschaft = e.property != XCB_NONE ? e.property : e.target;
        // Requests for another selection, or with a time before our take, are refused by answering
        // with property None.
        const bool bekannt = e.selection == m_a.clipboard && (e.time == XCB_CURRENT_TIME || e.time >= m_zeit);
        if (!bekannt) {
            eigenschaft = XCB_NONE;
        } else if (e.target == m_a.targets) {
            // TARGETS is answered with all eight supported atoms as 32-bit ATOM values in one
            // property.
            const xcb_atom_t ziele[] = {m_a.targets, m_a.timestamp, m_a.utf8,          XCB_ATOM_STRING,
                                        m_a.text,    m_a.textPlain, m_a.textPlainUtf8, m_a.hinweis};
            xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, e.requestor, eigenschaft, XCB_ATOM_ATOM, 32,
                                std::uint32_t(std::size(ziele)), ziele);
        } else if (e.target == m_a.timestamp) {
            // The time of the take, as one 32-bit INTEGER.
            xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, e.requestor, eigenschaft, XCB_ATOM_INTEGER, 32, 1, &m_zeit);
        } else if (e.target == m_a.hinweis) {
            // The hint's property is typed with the hint atom itself and holds the bytes of
            // HinweisWert without a terminating null.
            xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, e.requestor, eigenschaft, m_a.hinweis, 8,
                                std::uint32_t(std::strlen(HinweisWert)), HinweisWert);
        } else if (e.target == m_a.utf8 || e.target == XCB_ATOM_STRING || e.target == m_a.text ||
                   e.target == m_a.textPlain || e.target == m_a.textPlainUtf8) {
            // STRING and TEXT ask for Latin-1; the text holds what the file's code page holds, and
            // a reader that asks for STRING gets UTF-8 only where it is plain ASCII.
            const xcb_atom_t typ = e.target == m_a.text ? m_a.utf8 : e.target;
            // The reported type is the requested target, except TEXT, which is tagged UTF8_STRING;
            // the whole secret goes into one property change.
            xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, e.requestor, eigenschaft, typ, 8,
                                std::uint32_t(m_geheim.size()), m_geheim.data());
        } else {
            eigenschaft = XCB_NONE;
        }
        // A SelectionNotify is sent on every path, so the requestor is never left waiting;
        // property None tells it the conversion failed.
        xcb_selection_notify_event_t antwort{};
        antwort.response_type = XCB_SELECTION_NOTIFY;
        antwort.time = e.time;
        antwort.requestor = e.requestor;
        antwort.selection = e.selection;
        antwort.target = e.target;
        antwort.property = eigenschaft;
        // With an empty event mask and no propagation, the event goes to the client that created
        // the requestor window.
        xcb_send_event(m_x, 0, e.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&antwort));
        xcb_flush(m_x);
    }

private:
    xcb_connection_t* m_x;
    xcb_window_t m_fenster;
    Atome m_a;
    std::string m_geheim;
    xcb_timestamp_t m_zeit = XCB_CURRENT_TIME;
};

// The server's time now: a property change on the own window reports it (ICCCM wants a real
// timestamp for taking a selection).
xcb_timestamp_t serverZeit(xcb_connection_t* x, xcb_window_t fenster, xcb_atom_t eigenschaft)
{
    // Appending zero bytes leaves the property as it is but still makes the server send
    // PropertyNotify, stamped with its current time; the PROPERTY_CHANGE mask given at window
    // creation is what delivers it.
    xcb_change_property(x, XCB_PROP_MODE_APPEND, fenster, eigenschaft, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(x);
    while (xcb_generic_event_t* e = xcb_wait_for_event(x)) {
        // Masking off the high bit also matches events that were delivered through SendEvent; any
        // other event read before the PropertyNotify is dropped.
        const bool gefunden = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        const xcb_timestamp_t zeit = gefunden ? reinterpret_cast<xcb_property_notify_event_t*>(e)->time : 0;
        std::free(e);
        if (gefunden)
            return zeit;
    }
    // Reached only when the connection fails while waiting; the take then uses CurrentTime.
    return XCB_CURRENT_TIME;
}

} // namespace

bool x11Erreichbar()
{
    // xcb_connect returns a connection object even when it fails, so it is disconnected on both
    // outcomes.
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    const bool ok = !xcb_connection_has_error(x);
    xcb_disconnect(x);
    return ok;
}

int x11Halten(std::string geheim, Wecker& wecker)
{
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        melden("Die grafische Sitzung (DISPLAY) ist nicht erreichbar; ohne sie gibt es keine Zwischenablage.");
        xcb_disconnect(x);
        return 1;
    }
    // The window is created under the root of the first screen in the setup.
    const xcb_screen_t* schirm = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t fenster = xcb_generate_id(x);
    const std::uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // A 1×1 input-only window that is never mapped: it only owns the selection and receives the
    // property events.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, fenster, schirm->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &maske);
    const Atome a{atom(x, "CLIPBOARD"), atom(x, "TARGETS"),    atom(x, "UTF8_STRING"),
                  atom(x, "TEXT"),      atom(x, "text/plain"), atom(x, "text/plain;charset=utf-8"),
                  atom(x, HinweisTyp),  atom(x, "TIMESTAMP")};
    Ablage ablage(x, fenster, a, std::move(geheim));
    // A refused take ends with status 1 before any request is served.
    if (!ablage.nehmen(serverZeit(x, fenster, a.timestamp))) {
        melden("Die Zwischenablage ließ sich nicht übernehmen.");
        xcb_disconnect(x);
        return 1;
    }
    xcb_flush(x);

    int status = 0;
    for (bool weiter = true; weiter;) {
        const Warten w = wecker.warten(xcb_get_file_descriptor(x));
        if (w == Warten::Abgelaufen || w == Warten::Signal) {
            // Time up or signal: the selection is released while still ours, which empties the
            // clipboard.
            ablage.aufgeben();
            break;
        }
        if (w == Warten::Fehler) {
            status = 1;
            break;
        }
        // Every queued event is handled even after a SelectionClear, so requests read in the same
        // batch still get their answer.
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            switch (e->response_type & 0x7f) {
            case XCB_SELECTION_REQUEST:
                ablage.anfrage(*reinterpret_cast<xcb_selection_request_event_t*>(e));
                break;
            case XCB_SELECTION_CLEAR: // another program took the clipboard: it is not ours to empty
                weiter = false;
                break;
            default:
                break;
            }
            std::free(e);
        }
        // A broken connection ends the loop with status 1.
        if (xcb_connection_has_error(x)) {
            status = 1;
            break;
        }
    }
    xcb_disconnect(x);
    return status;
}

} // namespace ablage
