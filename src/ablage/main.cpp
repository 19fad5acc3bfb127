// tresoria-ablage: holds one secret on the desktop's clipboard for "tresoria-cli clip", as X11
// requires of the program that offers it. The secret comes on standard input; the one argument is
// the number of seconds (0: until another program takes the clipboard). At the end of the time,
// on SIGINT, SIGTERM or SIGHUP the clipboard is emptied if it still holds the secret; once another
// program has taken it, the helper ends at once. It waits on the event loop without a timer of its
// own besides the one for the end.
#include "gui/ablagedaten.h"
#include "gui/endsignale.h"
#include "plattform/prozessschutz.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#ifdef TRESORIA_XCB
#include <xcb/xcb.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

void melden(const QString& text)
{
    std::fputs((u"tresoria-cli: "_s + text + u'\n').toUtf8().constData(), stderr);
}

// Whether a display answers; without one Qt would end the process with a message of its own.
bool anzeigeErreichbar()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
#ifdef TRESORIA_XCB
    xcb_connection_t* verbindung = xcb_connect(nullptr, nullptr);
    const bool erreichbar = xcb_connection_has_error(verbindung) == 0;
    xcb_disconnect(verbindung);
    return erreichbar;
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    plattform::prozessAbsichern();
    char* ende = nullptr;
    const long sekunden = argc == 2 ? std::strtol(argv[1], &ende, 10) : -1;
    if (argc != 2 || *ende != '\0' || sekunden < 0 || sekunden > 86400) {
        melden(u"Aufruf: tresoria-ablage SEKUNDEN, der Text auf der Standardeingabe"_s);
        return 2;
    }
    QByteArray eingabe;
    char puffer[512];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, puffer, sizeof puffer);
        if (n <= 0)
            break;
        eingabe.append(puffer, n);
    }
    if (eingabe.isEmpty())
        return 1;
    if (!anzeigeErreichbar()) {
        melden(u"Die grafische Sitzung (DISPLAY) ist nicht erreichbar; ohne sie gibt es keine Zwischenablage."_s);
        return 1;
    }
    // The clipboard needs no OpenGL; skipping its probe saves start-up time.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"tresoria-cli"_s);
    const QString geheim = QString::fromUtf8(eingabe);
    eingabe.fill('\0');

    QClipboard* ablage = QGuiApplication::clipboard();
    gui::geheimSetzen(geheim);
    // Another program took the clipboard: nothing is left to hold or to empty.
    QObject::connect(ablage, &QClipboard::changed, &app, [ablage](QClipboard::Mode art) {
        if (art == QClipboard::Clipboard && !ablage->ownsClipboard())
            QCoreApplication::quit();
    });
    const auto beenden = [&geheim] {
        gui::eigenesLeerenWenn(geheim);
        QCoreApplication::quit();
    };
    gui::EndSignale signale(beenden);
    if (sekunden > 0)
        QTimer::singleShot(std::chrono::seconds(sekunden), &app, beenden);
    return app.exec();
}
