// The clipboard on X11: tresoria-ablage owns the CLIPBOARD selection with a window of its own and
// answers the requests for the text (UTF8_STRING, STRING, TEXT, text/plain) and for the hint.
#pragma once

#include "gemeinsam.h"

#include <string>

namespace ablage {

// Whether an X server is reachable through DISPLAY.
bool x11Erreichbar();
// Holds the secret until the time is up or a signal comes (then it gives the clipboard up while
// it still owns it, which empties it), or until another program takes the clipboard (then it ends
// at once). Returns the exit status.
int x11Halten(std::string geheim, Wecker& wecker);

} // namespace ablage
