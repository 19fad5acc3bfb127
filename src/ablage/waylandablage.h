// The clipboard on Wayland: a program without a window may own the selection only through the
// data-control protocol (zwlr_data_control_manager_v1, which wlroots compositors and KWin offer);
// the compositor then hands every paste request to tresoria-ablage.
#pragma once

#include "gemeinsam.h"

#include <string>

namespace ablage {

enum class WaylandStand {
    NichtErreichbar,    // no compositor at WAYLAND_DISPLAY
    OhneDatenkontrolle, // a compositor that offers no data-control (GNOME's, weston)
    Bereit,
};

WaylandStand waylandPruefen();
// Holds the secret (the text types and the hint) until the time is up or a signal comes (then it
// withdraws it: the compositor empties the clipboard only if it still holds ours), or until
// another program takes the clipboard (then it ends at once). Returns the exit status.
int waylandHalten(std::string geheim, Wecker& wecker);

} // namespace ablage
