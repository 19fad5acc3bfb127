// Lock-key states for the status bar, where the platform tells them (X11: the keyboard LEDs).
#pragma once

#include <optional>

namespace plattform {

struct TastaturZustand
{
    std::optional<bool> numLock;
    std::optional<bool> capsLock;
};

TastaturZustand tastaturZustand();

} // namespace plattform
