// Start-up: the time from starting a program to its first window being mapped, seen from outside
// by an X client on a private Xvfb server (no window manager): it listens to SubstructureNotify on
// the root window and waits for the MapNotify of a window created by the started program, without
// polling. The programs (e.g. an older build beside the new one) are measured against reference
// windows built in the same tree, round by round in the same run with the order turning: an empty
// Qt window (the goal is set against it) and one with a line of text, which pays what every window
// with text pays (fontconfig, the font database). Every start gets fresh, empty settings and
// runtime folders (the latter on a tmpfs) and a private session bus, as in a desktop session on a
// first start.
//
//   tresoria-bench-start [--runden N] PROGRAMM... -- REFERENZ [REFERENZ...]
#include "hilfsprozesse.h"
#include "tabelle.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

[[noreturn]] void abbrechen(const std::string& was)
{
    std::fprintf(stderr, "tresoria-bench-start: %s\n", was.c_str());
    std::exit(1);
}

double jetztMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string ordnerAnlegen(const std::string& muster)
{
    std::string pfad = muster;
    if (!mkdtemp(pfad.data()))
        abbrechen("kein temporärer Ordner");
    return pfad;
}

// A private session bus, as every desktop session has one: without it, the first use of D-Bus
// (Qt's accessibility bridge) would try to start one, which no desktop user pays. An empty address:
// no dbus-daemon, the programs run without a bus.
bench::Hilfsprozess sitzungsbusStarten()
{
    return bench::meldendStarten("dbus-daemon", [](const std::string& fd) {
        return std::vector<std::string>{"--session", "--nofork", "--print-address=" + fd};
    });
}

class Waechter
{
public:
    Waechter(const std::string& anzeige, const std::string& bus) : m_anzeige(anzeige), m_bus(bus)
    {
        m_x = xcb_connect(anzeige.c_str(), nullptr);
        if (xcb_connection_has_error(m_x))
            abbrechen("keine Verbindung zu " + anzeige);
        m_wurzel = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        const uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* fehler =
            xcb_request_check(m_x, xcb_change_window_attributes_checked(m_x, m_wurzel, XCB_CW_EVENT_MASK, &maske));
        if (fehler)
            abbrechen("SubstructureNotify auf dem Wurzelfenster nicht erhalten");
    }
    ~Waechter() { xcb_disconnect(m_x); }

    // Starts the program and returns the milliseconds until its first window is mapped.
    double messen(const std::string& programm, const std::string& basis)
    {
        const std::string konfig = ordnerAnlegen(basis + "/konfig-XXXXXX");
        // The runtime folder on a tmpfs, as a desktop session has it (/run/user/…): the instance
        // lock lives there, and on a disk its fdatasync would be measured as well.
        const std::string laufzeit =
            ordnerAnlegen((std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm") : basis) +
                          "/tresoria-laufzeit-XXXXXX");
        // The caller's environment without what would point the program elsewhere.
        const auto weglassen = [](const std::string& v) {
            for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=",
                                     "XDG_RUNTIME_DIR=", "TRESORIA_EINSTELLUNGEN=", "DBUS_SESSION_BUS_ADDRESS="}) {
                if (v.rfind(name, 0) == 0)
                    return true;
            }
            return false;
        };
        std::vector<std::string> umgebung;
        for (char** e = environ; *e; ++e) {
            if (!weglassen(*e))
                umgebung.emplace_back(*e);
        }
        umgebung.push_back("DISPLAY=" + m_anzeige);
        umgebung.push_back("XDG_CONFIG_HOME=" + konfig);
        umgebung.push_back("XDG_RUNTIME_DIR=" + laufzeit);
        if (!m_bus.empty())
            umgebung.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_bus);
        std::vector<char*> envp = bench::argvAus(umgebung);
        std::string name = programm;
        char* argv[] = {name.data(), nullptr};
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, (basis + "/programm.log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);

        std::set<xcb_window_t> neu; // windows created since the start
        xcb_flush(m_x);
        const double start = jetztMs();
        pid_t pid = 0;
        if (posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv, envp.data()) != 0)
            abbrechen(programm + " nicht startbar");
        posix_spawn_file_actions_destroy(&aktionen);
        const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
        double ende = -1;
        while (ende < 0) {
            while (xcb_generic_event_t* ereignis = xcb_poll_for_event(m_x)) {
                const int art = ereignis->response_type & 0x7f;
                if (art == XCB_CREATE_NOTIFY) {
                    neu.insert(reinterpret_cast<xcb_create_notify_event_t*>(ereignis)->window);
                } else if (art == XCB_MAP_NOTIFY && ende < 0 &&
                           neu.count(reinterpret_cast<xcb_map_notify_event_t*>(ereignis)->window)) {
                    ende = jetztMs();
                }
                std::free(ereignis);
            }
            if (ende >= 0)
                break;
            if (xcb_connection_has_error(m_x))
                abbrechen("Verbindung zum X-Server verloren");
            // Sleeps until the X server sends something or the program ends.
            pollfd warten[2] = {{xcb_get_file_descriptor(m_x), POLLIN, 0}, {pidfd, POLLIN, 0}};
            const int r = poll(warten, pidfd >= 0 ? 2 : 1, 30000);
            if (r == 0)
                abbrechen(programm + ": nach 30 s kein Fenster");
            if (r < 0 && errno != EINTR)
                abbrechen("poll");
            if (pidfd >= 0 && (warten[1].revents & POLLIN))
                abbrechen(programm + " endete, ohne ein Fenster zu zeigen (" + basis + "/programm.log)");
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (pidfd >= 0)
            close(pidfd);
        std::filesystem::remove_all(konfig);
        std::filesystem::remove_all(laufzeit);
        return ende - start;
    }

private:
    std::string m_anzeige;
    std::string m_bus;
    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_wurzel = 0;
};

// The references by what they are, the programs by their file name.
std::string programmName(const std::string& pfad)
{
    const std::string name = std::filesystem::path(pfad).filename().string();
    if (name == "tresoria-bench-leer")
        return "leeres Qt-Fenster";
    if (name == "tresoria-bench-beschriftet")
        return "Qt-Fenster mit Text";
    return name;
}

} // namespace

int main(int argc, char* argv[])
{
    int runden = 15;
    std::vector<std::string> programme; // the measured ones, then the references
    std::size_t ersterBezug = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runden") == 0 && i + 1 < argc)
            runden = std::max(2, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--") == 0 && ersterBezug == 0)
            ersterBezug = programme.size();
        else
            programme.emplace_back(argv[i]);
    }
    if (ersterBezug == 0 || ersterBezug == programme.size())
        abbrechen("Aufruf: tresoria-bench-start [--runden N] PROGRAMM... -- REFERENZ [REFERENZ...]");
    const std::string basis =
        ordnerAnlegen((std::filesystem::temp_directory_path() / "tresoria-start-XXXXXX").string());
    const bench::XServer x = bench::xvfbStarten("1280x1024x24");
    if (x.anzeige.empty())
        abbrechen("Xvfb nicht gestartet oder ohne Anzeige (Paket xvfb)");
    const bench::Hilfsprozess bus = sitzungsbusStarten();
    if (bus.zeile.empty())
        std::fprintf(stderr, "tresoria-bench-start: kein dbus-daemon, gemessen ohne Sitzungsbus\n");
    bool ok = true;
    {
        Waechter waechter(x.anzeige, bus.zeile);
        // One start of each first, not counted: the libraries into the page cache.
        for (const std::string& p : programme)
            waechter.messen(p, basis);
        // Every round starts each program once, the order turning by one place from round to round.
        std::vector<bench::Reihe> zeiten(programme.size());
        for (int r = 0; r < runden; ++r) {
            for (std::size_t k = 0; k < programme.size(); ++k) {
                const std::size_t i = (k + std::size_t(r)) % programme.size();
                zeiten[i].werte.push_back(waechter.messen(programme[i], basis));
            }
        }
        // The references: the first alone, the others against it; then every program against
        // each reference, the goal against the first.
        const std::string kopf = "Start bis Fenster abgebildet: ";
        bench::zeileDrucken(bench::absolut(kopf + programmName(programme[ersterBezug]), 0, -1, zeiten[ersterBezug]));
        for (std::size_t b = ersterBezug + 1; b < programme.size(); ++b)
            bench::zeileDrucken(bench::verglichen(kopf + programmName(programme[b]), 0, -1, zeiten[b],
                                                  programmName(programme[ersterBezug]), zeiten[ersterBezug], 0));
        for (std::size_t i = 0; i < ersterBezug; ++i) {
            for (std::size_t b = ersterBezug; b < programme.size(); ++b)
                bench::zeileDrucken(bench::verglichen(kopf + programmName(programme[i]), 0, -1, zeiten[i],
                                                      programmName(programme[b]), zeiten[b],
                                                      b == ersterBezug ? 1.5 : 0));
            ok = ok && zeiten[i].median() > 0;
        }
    }
    if (bus.pid > 0) {
        kill(bus.pid, SIGTERM);
        waitpid(bus.pid, nullptr, 0);
    }
    kill(x.pid, SIGTERM);
    waitpid(x.pid, nullptr, 0);
    std::filesystem::remove_all(basis);
    return ok ? 0 : 1;
}
