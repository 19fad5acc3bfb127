// Lock-key states for the status bar, where the platform tells them (X11: the keyboard LEDs).
#pragma once

#include <optional>

namespace plattform {

struct TastaturZustand
{
    std::optional<bool> numLock;
    std::optional<bool> capsLock;
};

// The question goes to the display server when the object is made and the answer is read when
// it is asked for, so that it travels while the caller does other work (the main window asks
// before it builds its controls and reads after). An answer never read is discarded.
class TastaturAbfrage
{
public:
    TastaturAbfrage();
    ~TastaturAbfrage();
    TastaturAbfrage(const TastaturAbfrage&) = delete;
    TastaturAbfrage& operator=(const TastaturAbfrage&) = delete;

    // The answer; asked a second time, it is empty.
    TastaturZustand zustand();

private:
    void* m_verbindung = nullptr; // the application's xcb connection; none: no answer
    unsigned int m_frage = 0;
};

TastaturZustand tastaturZustand();

} // namespace plattform
