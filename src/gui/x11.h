// The few X11 requests the program makes itself, on Qt's own connection to the X server: atoms,
// the root window, and client messages to the window manager (EWMH). Every function reports
// "not available" when the program does not run on X11 (Wayland, offscreen) or was built without
// xcb, so callers fall back to what Qt offers.
#pragma once

#include <array>
#include <cstdint>

struct xcb_connection_t;

namespace gui::x11 {

// Qt's connection to the X server, or nullptr when not on X11.
xcb_connection_t* verbindung();
// The root window of the default screen (0 when not on X11).
std::uint32_t wurzel();
// The atom of the name (0 when not on X11).
std::uint32_t atom(const char* name);
// Sends a client message of the type (an atom name) about the window to the window manager, the
// EWMH way: to the root window, for the redirect of its substructure. False when not on X11.
bool wmNachricht(std::uint32_t fenster, const char* typ, const std::array<std::uint32_t, 5>& daten);

} // namespace gui::x11
