// Asks the Wayland compositor for an activation token (xdg-activation-v1) and prints it, as the
// desktop portal does before it reports a global shortcut pressed: the stand-in portal of the
// Wayland tests hands this token to the program with Activated. Exit status 1 when the compositor
// offers no xdg-activation or sends no token.
#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Zustand
{
    xdg_activation_v1* aktivierung = nullptr;
    std::string marke;
    bool fertig = false;
};

void global(void* daten, wl_registry* registry, std::uint32_t name, const char* schnittstelle, std::uint32_t)
{
    auto* z = static_cast<Zustand*>(daten);
    if (std::strcmp(schnittstelle, xdg_activation_v1_interface.name) == 0)
        z->aktivierung =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void globalEntfernt(void*, wl_registry*, std::uint32_t) {}

void fertig(void* daten, xdg_activation_token_v1*, const char* marke)
{
    auto* z = static_cast<Zustand*>(daten);
    z->marke = marke;
    z->fertig = true;
}

const wl_registry_listener RegistryHoerer{global, globalEntfernt};
const xdg_activation_token_v1_listener MarkenHoerer{fertig};

} // namespace

int main()
{
    wl_display* anzeige = wl_display_connect(nullptr);
    if (!anzeige) {
        std::fprintf(stderr, "aktivierungsmarke: keine Wayland-Verbindung\n");
        return 1;
    }
    Zustand z;
    wl_registry* registry = wl_display_get_registry(anzeige);
    wl_registry_add_listener(registry, &RegistryHoerer, &z);
    wl_display_roundtrip(anzeige);
    if (!z.aktivierung) {
        std::fprintf(stderr, "aktivierungsmarke: der Compositor bietet xdg-activation nicht an\n");
        return 1;
    }
    xdg_activation_token_v1* anfrage = xdg_activation_v1_get_activation_token(z.aktivierung);
    xdg_activation_token_v1_add_listener(anfrage, &MarkenHoerer, &z);
    xdg_activation_token_v1_commit(anfrage);
    while (!z.fertig && wl_display_dispatch(anzeige) != -1) {
    }
    xdg_activation_token_v1_destroy(anfrage);
    xdg_activation_v1_destroy(z.aktivierung);
    wl_registry_destroy(registry);
    wl_display_disconnect(anzeige);
    if (!z.fertig)
        return 1;
    std::printf("%s\n", z.marke.c_str());
    return 0;
}
