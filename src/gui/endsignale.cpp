/*
 * Turns SIGTERM, SIGHUP and SIGINT into a call of the exit function on the event loop by the
 * self-pipe pattern. The handler writes a byte into a non-blocking pipe, and a QSocketNotifier on
 * the read end drains it and schedules the function through nachher. The destructor restores the
 * default actions and closes both ends.
 */
#include "endsignale.h"

#include "plattform/beschaeftigung.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace gui {

namespace {
// Kept at file scope because a signal handler cannot reach the object; -1 marks an end that is not
// open.
int rohr[2] = {-1, -1};

extern "C" void signalErhalten(int)
{
    const char zeichen = 1;
    // Only write is used here, which may be called from a handler; when the pipe is full the byte
    // is dropped, since bytes already waiting will wake the notifier anyway.
    [[maybe_unused]] const ssize_t n = ::write(rohr[1], &zeichen, 1);
}
} // namespace

EndSignale::EndSignale(std::function<void()> beenden, QObject* eltern) : QObject(eltern), m_beenden(std::move(beenden))
{
    // If the pipe cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::pipe2(rohr, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* melder = new QSocketNotifier(rohr[0], QSocketNotifier::Read, this);
    connect(melder, &QSocketNotifier::activated, this, [this] {
        char puffer[16];
        // Draining every byte makes several signals that arrive before the loop runs produce a
        // single call.
        while (::read(rohr[0], puffer, sizeof puffer) > 0) {
        }
        // Work under way on another thread (a key derivation, a save) ends first.
        if (m_beenden)
            plattform::beschaeftigung::nachher(this, m_beenden);
    });
    struct sigaction aktion = {};
    aktion.sa_handler = signalErhalten;
    sigemptyset(&aktion.sa_mask);
    // System calls interrupted by one of these signals are restarted instead of failing with
    // EINTR.
    aktion.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &aktion, nullptr);
}

EndSignale::~EndSignale()
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &standard, nullptr);
    for (int& fd : rohr) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace gui
