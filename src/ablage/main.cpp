// tresoria-ablage: holds one secret on the desktop's clipboard for "tresoria-cli clip", as the
// desktop requires of the program that offers it. The secret comes on standard input; the one
// argument is the number of seconds (0: until another program takes the clipboard). It offers the
// text and x-kde-passwordManagerHint ("secret", so that clipboard histories leave it out). At the
// end of the time and on SIGINT, SIGTERM or SIGHUP it gives the clipboard up if it still owns it,
// which empties it; once another program has taken the clipboard, it ends at once.
// On Wayland it speaks the data-control protocol (where the compositor offers it), else X11; it
// talks to the display directly (libwayland-client, xcb): a Qt application would cost several
// times the CPU time of the whole wait. "tresoria-ablage --pruefen" only says whether it could
// hold the clipboard here (exit status 0), or why not, so that clip asks for no password in vain.
#include "gemeinsam.h"
#include "x11ablage.h"
#ifdef TRESORIA_ABLAGE_WAYLAND
#include "waylandablage.h"
#endif

#include "plattform/prozessschutz.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

enum class Sitzung {
    Keine,
    Wayland,
    X11,
};

bool gesetzt(const char* variable)
{
    const char* wert = std::getenv(variable);
    return wert && *wert;
}

// Which way the clipboard can be held here; none: says why.
Sitzung sitzungWaehlen()
{
    const char* wayland = nullptr; // why Wayland cannot serve, where WAYLAND_DISPLAY is set
    if (gesetzt("WAYLAND_DISPLAY")) {
#ifdef TRESORIA_ABLAGE_WAYLAND
        switch (ablage::waylandPruefen()) {
        case ablage::WaylandStand::Bereit:
            return Sitzung::Wayland;
        case ablage::WaylandStand::OhneDatenkontrolle:
            wayland = "Der Wayland-Compositor lässt Programme ohne Fenster nicht an die Zwischenablage (ihm fehlt "
                      "das Protokoll data-control), und kein X-Server ist erreichbar (DISPLAY): Ohne ihn gibt es "
                      "hier keine Zwischenablage für tresoria-cli.";
            break;
        case ablage::WaylandStand::NichtErreichbar:
            wayland = "Die grafische Sitzung (WAYLAND_DISPLAY) ist nicht erreichbar, und kein X-Server ist "
                      "erreichbar (DISPLAY): Ohne sie gibt es keine Zwischenablage.";
            break;
        }
#else
        wayland = "Dieses tresoria-ablage wurde ohne Wayland gebaut, und kein X-Server ist erreichbar (DISPLAY): "
                  "Ohne ihn gibt es keine Zwischenablage.";
#endif
    }
    if (gesetzt("DISPLAY") && ablage::x11Erreichbar())
        return Sitzung::X11;
    if (wayland)
        ablage::melden(wayland);
    else if (gesetzt("DISPLAY"))
        ablage::melden("Die grafische Sitzung (DISPLAY) ist nicht erreichbar; ohne sie gibt es keine Zwischenablage.");
    else
        ablage::melden("Keine grafische Sitzung gefunden (weder WAYLAND_DISPLAY noch DISPLAY ist gesetzt): Ohne "
                       "sie gibt es keine Zwischenablage.");
    return Sitzung::Keine;
}

} // namespace

int main(int argc, char* argv[])
{
    plattform::prozessAbsichern();
    if (argc == 2 && std::strcmp(argv[1], "--pruefen") == 0)
        return sitzungWaehlen() == Sitzung::Keine ? 1 : 0;
    char* ende = nullptr;
    const long sekunden = argc == 2 ? std::strtol(argv[1], &ende, 10) : -1;
    if (argc != 2 || *ende != '\0' || sekunden < 0 || sekunden > 86400) {
        ablage::melden("Aufruf: tresoria-ablage SEKUNDEN, der Text auf der Standardeingabe");
        return 2;
    }
    std::string geheim;
    char puffer[512];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, puffer, sizeof puffer);
        if (n <= 0)
            break;
        geheim.append(puffer, std::size_t(n));
    }
    std::memset(puffer, 0, sizeof puffer);
    if (geheim.empty())
        return 1;

    ablage::Wecker wecker(sekunden);
    switch (sitzungWaehlen()) {
#ifdef TRESORIA_ABLAGE_WAYLAND
    case Sitzung::Wayland:
        return ablage::waylandHalten(std::move(geheim), wecker);
#endif
    case Sitzung::X11:
        return ablage::x11Halten(std::move(geheim), wecker);
    default:
        return 1;
    }
}
