// What tresoria-ablage's two ways of holding the clipboard (X11, Wayland's data-control) share:
// the types it offers, the messages, and the wait for the time, the display and the end signals.
#pragma once

#include <ctime>
#include <string>

namespace ablage {

// The types of the text as X11 and Wayland programs ask for it, and the hint ("secret") by which
// clipboard histories leave it out.
inline constexpr const char* TextTypen[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"};
inline constexpr char HinweisTyp[] = "x-kde-passwordManagerHint";
inline constexpr char HinweisWert[] = "secret";

// One line on standard error, as tresoria-cli writes them.
void melden(const char* text);

// How a wait for the display ended.
enum class Warten {
    Bereit, // the display's connection has data
    Abgelaufen,
    Signal, // SIGINT, SIGTERM or SIGHUP
    Fehler,
};

// Holds the time since the start and the signals that end the wait (blocked and read through a
// signalfd, beside the display's connection).
class Wecker
{
public:
    explicit Wecker(long sekunden);
    // Waits until fd is readable, the seconds are up (0: never) or a signal arrives.
    Warten warten(int fd);

private:
    long m_sekunden;
    timespec m_start{};
    int m_signalFd = -1;
};

} // namespace ablage
