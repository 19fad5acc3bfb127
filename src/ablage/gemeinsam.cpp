/*
 * Writes the program's error lines and runs the wait: the constructor blocks SIGINT, SIGTERM and
 * SIGHUP and opens a signalfd for them, so each warten polls the display's descriptor and that
 * signalfd together, with the time left taken from a monotonic start.
 */
#include "gemeinsam.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>

namespace ablage {

void melden(const char* text)
{
    std::fprintf(stderr, "tresoria-cli: %s\n", text);
}

Wecker::Wecker(long sekunden) : m_sekunden(sekunden)
{
    sigset_t signale;
    sigemptyset(&signale);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signale, s);
    // Blocked first, so that the signals wait on the signalfd instead of ending the process.
    sigprocmask(SIG_BLOCK, &signale, nullptr);
    m_signalFd = signalfd(-1, &signale, SFD_CLOEXEC);
    // A reader that closes its end early must not end the holder.
    std::signal(SIGPIPE, SIG_IGN);
    clock_gettime(CLOCK_MONOTONIC, &m_start);
}

Warten Wecker::warten(int fd)
{
    long rest = -1;
    if (m_sekunden > 0) {
        timespec jetzt{};
        clock_gettime(CLOCK_MONOTONIC, &jetzt);
        // Milliseconds left: 30 seconds after 12.5 elapsed give 17500.
        rest =
            m_sekunden * 1000 - ((jetzt.tv_sec - m_start.tv_sec) * 1000 + (jetzt.tv_nsec - m_start.tv_nsec) / 1000000);
        if (rest <= 0)
            return Warten::Abgelaufen;
    }
    pollfd w[2] = {{fd, POLLIN, 0}, {m_signalFd, POLLIN, 0}};
    const int n = poll(w, m_signalFd >= 0 ? 2 : 1, rest > 0 ? int(std::min(rest, 86400000L)) : -1);
    if (n < 0)
        return errno == EINTR ? Warten::Bereit : Warten::Fehler;
    // A signal wins over a display error reported by the same poll.
    if (m_signalFd >= 0 && (w[1].revents & POLLIN))
        return Warten::Signal;
    if (w[0].revents & (POLLERR | POLLHUP | POLLNVAL))
        return Warten::Fehler;
    return n == 0 ? Warten::Abgelaufen : Warten::Bereit;
}

} // namespace ablage
