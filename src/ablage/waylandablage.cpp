/*
 * Holds the secret on a Wayland clipboard through the data-control protocol. Verbindung connects
 * to the display and, in one registry roundtrip, binds the first seat and the data-control
 * manager; waylandPruefen only reports what it found. waylandHalten creates a source that offers
 * the text types and the hint, makes it the seat's selection and runs the display's events through
 * Wecker until the source is cancelled, the device is finished, the time ends or a signal arrives.
 * Halter carries the secret and the end flag to the listener callbacks.
 */
#include "waylandablage.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <unistd.h>

namespace ablage {

namespace {

struct Verbindung
{
    wl_display* anzeige = nullptr;
    wl_seat* sitz = nullptr;
    zwlr_data_control_manager_v1* verwalter = nullptr;

    Verbindung()
    {
        anzeige = wl_display_connect(nullptr);
        if (!anzeige)
            return;
        wl_registry* register_ = wl_display_get_registry(anzeige);
        // The second handler, for globals that go away, ignores them.
        static constexpr wl_registry_listener hoerer{&Verbindung::global, [](void*, wl_registry*, std::uint32_t) {
                                                     }};
        wl_registry_add_listener(register_, &hoerer, this);
        // One roundtrip delivers the announced globals, so after the constructor sitz and
        // verwalter are bound or stay null.
        wl_display_roundtrip(anzeige);
        wl_registry_destroy(register_);
    }
    // Bound objects go before the display, which is disconnected last.
    ~Verbindung()
    {
        if (verwalter)
            zwlr_data_control_manager_v1_destroy(verwalter);
        if (sitz)
            wl_seat_destroy(sitz);
        if (anzeige)
            wl_display_disconnect(anzeige);
    }
    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    static void global(void* daten, wl_registry* register_, std::uint32_t name, const char* schnittstelle,
                       std::uint32_t)
    {
        auto* v = static_cast<Verbindung*>(daten);
        // The first seat: a desktop session has one.
        if (!v->sitz && std::strcmp(schnittstelle, wl_seat_interface.name) == 0)
            v->sitz = static_cast<wl_seat*>(wl_registry_bind(register_, name, &wl_seat_interface, 1));
        else if (!v->verwalter && std::strcmp(schnittstelle, zwlr_data_control_manager_v1_interface.name) == 0)
            v->verwalter = static_cast<zwlr_data_control_manager_v1*>(
                wl_registry_bind(register_, name, &zwlr_data_control_manager_v1_interface, 1));
    }
};

struct Halter
{
    std::string geheim;
    bool ende = false;
    zwlr_data_control_offer_v1* angebot = nullptr; // the clipboard as last announced

    // Writes the content of the requested type to fd, retrying on EINTR and writing on after
    // partial writes; a type not offered gets nothing but the closed descriptor.
    static void senden(void* daten, zwlr_data_control_source_v1*, const char* typ, std::int32_t fd)
    {
        const auto* h = static_cast<Halter*>(daten);
        std::string_view inhalt;
        if (std::strcmp(typ, HinweisTyp) == 0)
            inhalt = HinweisWert;
        else if (std::any_of(std::begin(TextTypen), std::end(TextTypen),
                             [typ](const char* t) { return std::strcmp(typ, t) == 0; }))
            inhalt = h->geheim;
        while (!inhalt.empty()) {
            const ssize_t n = ::write(fd, inhalt.data(), inhalt.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            inhalt.remove_prefix(std::size_t(n));
        }
        ::close(fd);
    }
    // The source was cancelled: another selection replaced ours, so the loop ends.
    static void abgeloest(void* daten, zwlr_data_control_source_v1*) { static_cast<Halter*>(daten)->ende = true; }
    // Destroys the previous offer when a new one is announced, so at most one is held and
    // destroyed at the end; the same offer announced twice is kept, not destroyed.
    static void auswahl(void* daten, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* angebot)
    {
        auto* h = static_cast<Halter*>(daten);
        if (h->angebot && h->angebot != angebot)
            zwlr_data_control_offer_v1_destroy(h->angebot);
        h->angebot = angebot;
    }
    // The device is finished and can no longer hold the selection.
    static void beendet(void* daten, zwlr_data_control_device_v1*) { static_cast<Halter*>(daten)->ende = true; }
};

} // namespace

WaylandStand waylandPruefen()
{
    const Verbindung v;
    if (!v.anzeige)
        return WaylandStand::NichtErreichbar;
    return v.verwalter && v.sitz ? WaylandStand::Bereit : WaylandStand::OhneDatenkontrolle;
}

int waylandHalten(std::string geheim, Wecker& wecker)
{
    Verbindung v;
    if (!v.anzeige || !v.verwalter || !v.sitz) {
        melden("Der Wayland-Compositor lässt die Zwischenablage nicht übernehmen.");
        return 1;
    }
    Halter h{std::move(geheim)};
    zwlr_data_control_source_v1* quelle = zwlr_data_control_manager_v1_create_data_source(v.verwalter);
    // Static, because the listener must outlive the source it is attached to.
    static constexpr zwlr_data_control_source_v1_listener quellenHoerer{&Halter::senden, &Halter::abgeloest};
    zwlr_data_control_source_v1_add_listener(quelle, &quellenHoerer, &h);
    for (const char* typ : TextTypen)
        zwlr_data_control_source_v1_offer(quelle, typ);
    zwlr_data_control_source_v1_offer(quelle, HinweisTyp);
    zwlr_data_control_device_v1* geraet = zwlr_data_control_manager_v1_get_data_device(v.verwalter, v.sitz);
    // New offers themselves are ignored; selection and primary selection both go to auswahl.
    static constexpr zwlr_data_control_device_v1_listener geraeteHoerer{
        [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}, &Halter::auswahl, &Halter::beendet,
        &Halter::auswahl};
    zwlr_data_control_device_v1_add_listener(geraet, &geraeteHoerer, &h);
    zwlr_data_control_device_v1_set_selection(geraet, quelle);

    int status = 0;
    while (!h.ende) {
        // Events already queued must be dispatched before a read can be prepared.
        while (wl_display_prepare_read(v.anzeige) != 0)
            wl_display_dispatch_pending(v.anzeige);
        // EAGAIN means the socket is full; the rest goes out on a later round.
        if (wl_display_flush(v.anzeige) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(v.anzeige);
            status = 1;
            break;
        }
        const Warten w = wecker.warten(wl_display_get_fd(v.anzeige));
        // A prepared read that will not be done must be cancelled.
        if (w != Warten::Bereit) {
            wl_display_cancel_read(v.anzeige);
            status = w == Warten::Fehler ? 1 : 0;
            break;
        }
        if (wl_display_read_events(v.anzeige) < 0 || wl_display_dispatch_pending(v.anzeige) < 0) {
            status = 1;
            break;
        }
    }
    // Withdrawing the source empties the clipboard only while it is still ours: another
    // program's copy since then stays.
    zwlr_data_control_source_v1_destroy(quelle);
    if (h.angebot)
        zwlr_data_control_offer_v1_destroy(h.angebot);
    zwlr_data_control_device_v1_destroy(geraet);
    // The roundtrip makes the compositor receive the destroy requests before the connection
    // closes.
    wl_display_roundtrip(v.anzeige);
    // The secret is overwritten before the string frees its memory.
    std::fill(h.geheim.begin(), h.geheim.end(), '\0');
    return status;
}

} // namespace ablage
