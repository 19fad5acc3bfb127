// For the Wayland hotkey test: asks the compositor (xdg-activation-v1) for an activation token, as
// a desktop portal does before it hands one to the program, and prints it. Exit status 1 when the
// compositor offers no activation.
#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

xdg_activation_v1* aktivierung = nullptr;
std::string marke;

void global(void*, wl_registry* r, std::uint32_t name, const char* schnittstelle, std::uint32_t)
{
    if (std::strcmp(schnittstelle, xdg_activation_v1_interface.name) == 0)
        aktivierung = static_cast<xdg_activation_v1*>(wl_registry_bind(r, name, &xdg_activation_v1_interface, 1));
}

void fertig(void*, xdg_activation_token_v1*, const char* m)
{
    marke = m;
}

} // namespace

int main()
{
    wl_display* d = wl_display_connect(nullptr);
    if (!d)
        return 1;
    static constexpr wl_registry_listener hoerer{&global, [](void*, wl_registry*, std::uint32_t) {
                                                 }};
    wl_registry_add_listener(wl_display_get_registry(d), &hoerer, nullptr);
    wl_display_roundtrip(d);
    if (!aktivierung)
        return 1;
    xdg_activation_token_v1* t = xdg_activation_v1_get_activation_token(aktivierung);
    static constexpr xdg_activation_token_v1_listener markenHoerer{&fertig};
    xdg_activation_token_v1_add_listener(t, &markenHoerer, nullptr);
    xdg_activation_token_v1_commit(t);
    while (marke.empty() && wl_display_dispatch(d) >= 0) {
    }
    std::puts(marke.c_str());
    wl_display_disconnect(d);
    return marke.empty() ? 1 : 0;
}
