// Start-up: the time from starting a program to its first window being mapped, seen from outside,
// without polling. On X11 (the default) by an X client on a private Xvfb server (no window
// manager): it listens to SubstructureNotify on the root window and waits for the MapNotify of a
// window created by the started program. With --wayland on a headless sway (a wlroots compositor,
// run as the user nobody when we are root, since sway refuses root): a client of sway's IPC socket
// subscribed to window events waits for the "new" event of a window of the started program's pid,
// which sway sends when the window's first picture arrives. The programs (e.g. an older build
// beside the new one) are measured against reference windows built in the same tree, round by round
// in the same run with the order turning: an empty Qt window (the goal is set against it) and one
// with a line of text, which pays what every window with text pays (fontconfig, the font database).
// Every start gets fresh, empty settings and runtime folders (the latter on a tmpfs) and a private
// session bus, as in a desktop session on a first start.
//
//   tresoria-bench-start [--runden N] [--wayland] PROGRAMM... -- REFERENZ [REFERENZ...]
#include "hilfsprozesse.h"
#include "tabelle.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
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

// Starts programs and measures the time until their first window is mapped; the display server's
// side is the subclass's.
class Waechter
{
public:
    virtual ~Waechter() = default;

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
        anzeigeSetzen(umgebung);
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

        vorDemStart();
        const double start = jetztMs();
        pid_t pid = 0;
        if (posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv, envp.data()) != 0)
            abbrechen(programm + " nicht startbar");
        posix_spawn_file_actions_destroy(&aktionen);
        const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
        double ende = -1;
        while (ende < 0) {
            if (fensterAbgebildet(pid)) {
                ende = jetztMs();
                break;
            }
            // Sleeps until the display server sends something or the program ends.
            pollfd warten[2] = {{deskriptor(), POLLIN, 0}, {pidfd, POLLIN, 0}};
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

protected:
    explicit Waechter(const std::string& bus) : m_bus(bus) {}
    // The variables that send the program to our display server.
    virtual void anzeigeSetzen(std::vector<std::string>& umgebung) = 0;
    virtual void vorDemStart() = 0;
    // Reads what the server sent so far: true once a window of pid was mapped.
    virtual bool fensterAbgebildet(pid_t pid) = 0;
    virtual int deskriptor() = 0;

private:
    std::string m_bus;
};

class X11Waechter final : public Waechter
{
public:
    X11Waechter(const std::string& anzeige, const std::string& bus) : Waechter(bus), m_anzeige(anzeige)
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
    ~X11Waechter() override { xcb_disconnect(m_x); }

private:
    void anzeigeSetzen(std::vector<std::string>& umgebung) override { umgebung.push_back("DISPLAY=" + m_anzeige); }
    void vorDemStart() override
    {
        m_neu.clear();
        xcb_flush(m_x);
    }
    bool fensterAbgebildet(pid_t) override
    {
        bool abgebildet = false;
        while (xcb_generic_event_t* ereignis = xcb_poll_for_event(m_x)) {
            const int art = ereignis->response_type & 0x7f;
            if (art == XCB_CREATE_NOTIFY)
                m_neu.insert(reinterpret_cast<xcb_create_notify_event_t*>(ereignis)->window);
            else if (art == XCB_MAP_NOTIFY && m_neu.count(reinterpret_cast<xcb_map_notify_event_t*>(ereignis)->window))
                abgebildet = true;
            std::free(ereignis);
        }
        if (xcb_connection_has_error(m_x))
            abbrechen("Verbindung zum X-Server verloren");
        return abgebildet;
    }
    int deskriptor() override { return xcb_get_file_descriptor(m_x); }

    std::string m_anzeige;
    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_wurzel = 0;
    std::set<xcb_window_t> m_neu; // windows created since the start
};

// sway on its headless backend, and a client of its IPC socket subscribed to window events.
class SwayWaechter final : public Waechter
{
public:
    SwayWaechter(const std::string& basis, const std::string& bus) : Waechter(bus)
    {
        // sway refuses root: then it runs as nobody, in a runtime folder of nobody's; we reach its
        // sockets as root all the same.
        std::vector<std::string> als;
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (uid == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody)
                abbrechen("kein Benutzer nobody für sway");
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
            als = {"setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid), "--clear-groups",
                   "--"};
        }
        m_laufzeit = ordnerAnlegen(basis + "/sway-XXXXXX");
        const std::string konfig = m_laufzeit + "/sway.conf";
        if (FILE* f = std::fopen(konfig.c_str(), "w")) {
            std::fputs("output HEADLESS-1 resolution 1280x1024\ndefault_border none\n", f);
            std::fclose(f);
        }
        if (chmod(basis.c_str(), 0711) != 0 || chown(m_laufzeit.c_str(), uid, gid) != 0 ||
            chown(konfig.c_str(), uid, gid) != 0)
            abbrechen("Ordner für sway nicht vorbereitet");
        std::vector<std::string> argumente = als;
        argumente.insert(argumente.end(), {"sway", "-c", konfig});
        std::vector<std::string> umgebung;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                v.rfind("XDG_RUNTIME_DIR=", 0) != 0 && v.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0)
                umgebung.push_back(v);
        }
        umgebung.insert(umgebung.end(), {"XDG_RUNTIME_DIR=" + m_laufzeit, "WLR_BACKENDS=headless",
                                         "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"});
        std::vector<char*> argv = bench::argvAus(argumente);
        std::vector<char*> envp = bench::argvAus(umgebung);
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, (basis + "/sway.log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (posix_spawnp(&m_sway, argv[0], &aktionen, nullptr, argv.data(), envp.data()) != 0)
            abbrechen("sway nicht startbar (Paket sway)");
        posix_spawn_file_actions_destroy(&aktionen);
        // Its sockets appear once it accepts clients.
        std::string ipc;
        for (int i = 0; i < 200 && (ipc.empty() || m_wayland.empty()); ++i) {
            usleep(50000);
            for (const auto& eintrag : std::filesystem::directory_iterator(m_laufzeit)) {
                const std::string n = eintrag.path().filename().string();
                if (n.rfind("sway-ipc.", 0) == 0)
                    ipc = eintrag.path().string();
                else if (n.rfind("wayland-", 0) == 0 && n.find(".lock") == std::string::npos)
                    m_wayland = eintrag.path().string();
            }
        }
        if (ipc.empty() || m_wayland.empty())
            abbrechen("sway startet nicht (" + basis + "/sway.log)");
        m_ipc = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        if (ipc.size() >= sizeof adresse.sun_path)
            abbrechen("Pfad des IPC-Sockets zu lang");
        std::memcpy(adresse.sun_path, ipc.c_str(), ipc.size() + 1);
        if (m_ipc < 0 || connect(m_ipc, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0)
            abbrechen("keine Verbindung zu sway");
        senden(2, R"(["window"])"); // SUBSCRIBE
        const std::string antwort = nachricht();
        if (antwort.find("true") == std::string::npos)
            abbrechen("sway meldet keine Fensterereignisse: " + antwort);
    }
    ~SwayWaechter() override
    {
        if (m_ipc >= 0)
            close(m_ipc);
        kill(m_sway, SIGTERM);
        waitpid(m_sway, nullptr, 0);
    }

private:
    void anzeigeSetzen(std::vector<std::string>& umgebung) override
    {
        umgebung.insert(umgebung.end(), {"WAYLAND_DISPLAY=" + m_wayland, "QT_QPA_PLATFORM=wayland"});
    }
    void vorDemStart() override {}
    bool fensterAbgebildet(pid_t pid) override
    {
        bool abgebildet = false;
        char puffer[65536];
        for (;;) {
            const ssize_t n = recv(m_ipc, puffer, sizeof puffer, MSG_DONTWAIT);
            if (n == 0)
                abbrechen("sway hat die Verbindung beendet");
            if (n < 0)
                break;
            m_eingang.append(puffer, std::size_t(n));
        }
        // i3-ipc messages: the magic, the payload's length and type (32 bits each), the payload.
        while (m_eingang.size() >= 14) {
            std::uint32_t laenge = 0;
            std::memcpy(&laenge, m_eingang.data() + 6, 4);
            if (m_eingang.size() < 14 + laenge)
                break;
            std::string inhalt;
            for (char c : m_eingang.substr(14, laenge)) {
                if (c != ' ' && c != '\n')
                    inhalt += c;
            }
            m_eingang.erase(0, 14 + laenge);
            const std::string pidFeld = "\"pid\":" + std::to_string(pid);
            const std::size_t stelle = inhalt.find(pidFeld);
            if (inhalt.find(R"("change":"new")") != std::string::npos && stelle != std::string::npos &&
                std::strchr(",}", inhalt[stelle + pidFeld.size()]))
                abgebildet = true;
        }
        return abgebildet;
    }
    int deskriptor() override { return m_ipc; }

    void senden(std::uint32_t art, const std::string& inhalt)
    {
        std::string n = "i3-ipc";
        const std::uint32_t laenge = std::uint32_t(inhalt.size());
        n.append(reinterpret_cast<const char*>(&laenge), 4);
        n.append(reinterpret_cast<const char*>(&art), 4);
        n += inhalt;
        if (write(m_ipc, n.data(), n.size()) != ssize_t(n.size()))
            abbrechen("sway: Nachricht nicht gesendet");
    }
    std::string nachricht()
    {
        std::string kopf(14, '\0');
        if (recv(m_ipc, kopf.data(), 14, MSG_WAITALL) != 14)
            abbrechen("sway: keine Antwort");
        std::uint32_t laenge = 0;
        std::memcpy(&laenge, kopf.data() + 6, 4);
        std::string inhalt(laenge, '\0');
        if (laenge > 0 && recv(m_ipc, inhalt.data(), laenge, MSG_WAITALL) != ssize_t(laenge))
            abbrechen("sway: Antwort unvollständig");
        return inhalt;
    }

    pid_t m_sway = 0;
    int m_ipc = -1;
    std::string m_laufzeit;
    std::string m_wayland; // the compositor's socket, as an absolute path
    std::string m_eingang; // received, not yet read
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
    bool wayland = false;
    std::vector<std::string> programme; // the measured ones, then the references
    std::size_t ersterBezug = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runden") == 0 && i + 1 < argc)
            runden = std::max(2, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--wayland") == 0)
            wayland = true;
        else if (std::strcmp(argv[i], "--") == 0 && ersterBezug == 0)
            ersterBezug = programme.size();
        else
            programme.emplace_back(argv[i]);
    }
    if (ersterBezug == 0 || ersterBezug == programme.size())
        abbrechen("Aufruf: tresoria-bench-start [--runden N] [--wayland] PROGRAMM... -- REFERENZ [REFERENZ...]");
    const std::string basis =
        ordnerAnlegen((std::filesystem::temp_directory_path() / "tresoria-start-XXXXXX").string());
    bench::XServer x;
    if (!wayland) {
        x = bench::xvfbStarten("1280x1024x24");
        if (x.anzeige.empty())
            abbrechen("Xvfb nicht gestartet oder ohne Anzeige (Paket xvfb)");
    }
    const bench::Hilfsprozess bus = sitzungsbusStarten();
    if (bus.zeile.empty())
        std::fprintf(stderr, "tresoria-bench-start: kein dbus-daemon, gemessen ohne Sitzungsbus\n");
    bool ok = true;
    {
        std::unique_ptr<Waechter> w;
        if (wayland)
            w = std::make_unique<SwayWaechter>(basis, bus.zeile);
        else
            w = std::make_unique<X11Waechter>(x.anzeige, bus.zeile);
        Waechter& waechter = *w;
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
        const std::string kopf = wayland ? "Wayland: Start bis Fenster abgebildet: " : "Start bis Fenster abgebildet: ";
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
    if (x.pid > 0) {
        kill(x.pid, SIGTERM);
        waitpid(x.pid, nullptr, 0);
    }
    std::filesystem::remove_all(basis);
    return ok ? 0 : 1;
}
