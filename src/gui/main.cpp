// Tresoria, the program: one instance per user; the main window runs the start-up. What its first
// picture does not need follows that picture (app/startablauf.h).
#include "app/uebersichtmodell.h"
#include "app/updatepruefung.h"
#include "gui/aktivierung.h"
#include "gui/anzeigeschrift.h"
#include "gui/app/uebersichtfenster.h"
#include "gui/desktopdienste.h"
#include "gui/dienstmodul.h"
#include "gui/endsignale.h"
#include "gui/klartext.h"
#include "gui/portalhotkey.h"
#include "gui/qtdialoge.h"
#include "gui/qtfenster.h"
#include "gui/sperrmelder.h"
#include "gui/startablauf.h"
#include "gui/stil.h"
#include "gui/symbole.h"
#include "gui/testbericht.h"
#include "gui/titelband.h"
#include "gui/uebersetzung.h"
#include "gui/x11eintipper.h"
#include "gui/x11hotkey.h"
#include "gui/zugaenglichkeit.h"
#include "plattform/beschaeftigung.h"
#include "plattform/prozessschutz.h"
#include "plattform/qtzeitgeber.h"
#include "version.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLockFile>
#include <QStandardPaths>
#include <QStyleFactory>

#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

QString sperrDatei()
{
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (ordner.isEmpty())
        ordner = QDir::tempPath();
    // Tests run several programs side by side, each with its own settings file.
    const QString einstellungen = plattform::Einstellungen::standardPfad();
    return ordner + u"/tresoria-"_s + QString::number(qHash(einstellungen), 16) + u".lock"_s;
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered before the application object exists: no display, no instance lock, no settings.
    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
        std::printf("tresoria %s\n", tresoria::VersionText);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs("Aufruf: tresoria [DATEI.passwort]\n"
                   "       tresoria --version | -V\n"
                   "       tresoria --help | -h\n\n"
                   "Tresoria verwaltet Zugangsdaten in einer geschützten Passwortdatei (.passwort). Eine genannte "
                   "Datei wird\nzur letzten Passwortdatei, die „Letzte Passwortdatei öffnen“ (F2) öffnet.\n\n"
                   "  -V, --version   Version ausgeben und enden\n"
                   "  -h, --help      diese Hilfe\n\n"
                   "Auf der Kommandozeile ohne Fenster: tresoria-cli --help\n",
                   stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    plattform::prozessAbsichern();

    // The window's layout has its menu bar inside the window, also where the desktop offers a
    // global one. Without this, creating the menu bar asks the session bus for such a global menu
    // and waits for the answer (15-30 ms where no session bus runs and libdbus tries to start one).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    // Labels, message boxes and tooltips show every text as plain text, links and tags included.
    gui::Klartextwaechter klartext;
    gui::zugaenglichkeitEinrichten();
    QApplication::setApplicationName(u"Tresoria"_s);
    QApplication::setApplicationVersion(QLatin1StringView(tresoria::VersionText));
    // Links the windows to the menu entry and its icon (the Wayland app id, docks).
    QGuiApplication::setDesktopFileName(u"example.tresoria.Tresoria"_s);
    // The desktop's style, with the menu bar's overflow icon read when it is first drawn.
    QApplication::setStyle(new gui::Stil(QStyleFactory::create(QApplication::style()->name())));
    // The window's design positions are made for a compact 8-point face ("MS Sans Serif" in the
    // stored default); fontconfig picks the desktop's sans-serif at that size.
    QFont schrift = QApplication::font();
    schrift.setFamilies(
        gui::abErsterVorhandener({u"MS Sans Serif"_s, u"Liberation Sans"_s, u"Arimo"_s, u"Arial"_s, schrift.family()}));
    schrift.setPointSize(8);
    QApplication::setFont(schrift);

    plattform::QtDialoge dialoge;
    // One instance per user: a lock left by a crashed instance is recognised by its dead process.
    QLockFile sperre(sperrDatei());
    sperre.setStaleLockTime(0);
    if (!sperre.tryLock(0)) {
        dialoge.zeigen({u"Das Programm ist bereits aktiv!"_s, {}, plattform::Symbol::Ausrufezeichen});
        return 0;
    }

    plattform::Einstellungen einstellungen;
    einstellungen.sammeln(); // what the start-up writes back is saved after the first picture
    plattform::SystemUhr uhr;
    plattform::QtZeitgeber zeitgeber;
    sitzung::ListenModell liste;
    app::UebersichtModell modell(einstellungen, dialoge, uhr, liste, &zeitgeber);
    gui::QtZwischenablage zwischenablage;
    gui::QtOeffner oeffner;
    plattform::SystemZufall zufall;
    gui::NachladenderDrucker drucker;
    // "Eintrag eintippen": keys into the window the user came from (recorded from now on).
    gui::X11Eintipper eintipper;
    modell.desktopSetzen({&zwischenablage, &oeffner, &zufall, &drucker, &eintipper});
    gui::NachladenderAbruf abruf;
    app::Updatepruefung updatepruefung(dialoge, abruf, oeffner, einstellungen);
    modell.updateSetzen(&updatepruefung);
    app::UebersichtFenster fenster(modell);
    dialoge.elternSetzen(&fenster);
    // The global hotkey Alt+F1 brings the window that was active last to the front; every window
    // becoming active is recorded and takes the "Programm im Vordergrund" state.
    // On Wayland no program may grab a key: the desktop portal's global shortcuts stand in.
    gui::X11Hotkeys x11Hotkeys;
    gui::PortalHotkeys portalHotkeys([&modell](const QString& meldung) { modell.hotkeyAusgefallen(meldung); });
    const bool wayland = QGuiApplication::platformName() == u"wayland"_s;
    plattform::Hotkeys hotkeys(wayland ? static_cast<plattform::HotkeyPlattform&>(portalHotkeys) : x11Hotkeys);
    hotkeys.aktivesFensterSetzen(&fenster);
    gui::Aktivierungsmelder melder([&modell, &hotkeys](QWidget& w) {
        gui::QtFenster(w).obenHalten(modell.zustand().Vordergrund);
        hotkeys.aktivesFensterSetzen(&w);
    });

    app::Nachlauf nachlauf(fenster);
    // The icon goes to the window manager as one property of every size (~100 KB).
    nachlauf.anhaengen([] { QApplication::setWindowIcon(gui::programmSymbol()); });
    nachlauf.anhaengen([&app] { app::deutscheQtTexteLaden(app); });
    nachlauf.anhaengen([&fenster] { fenster.themenSymboleSetzen(); });
    // The entry list is on the tab that is not shown at the start.
    nachlauf.anhaengen([&fenster] { fenster.listeAnlegen(); });
    // Alt+F1 brings the window forward: grabbed (a round trip to the X server) once it is there.
    nachlauf.anhaengen([&modell, &hotkeys] { modell.hotkeysSetzen(&hotkeys); });
    nachlauf.anhaengen([&einstellungen] { einstellungen.sammelnBeenden(); });
    // The screen lock and sleep log out as the automatic logout does.
    gui::Sperrmelder sperrmelder([&modell] { modell.bildschirmGesperrt(); });
    nachlauf.anhaengen([&sperrmelder] { sperrmelder.verbinden(); });

    // For the desktop tests: the state of the window after each change, in a file they name.
    // It holds counts, the path, the Alt+F1 item's mark and the status line, never a value of an entry.
    const QString bericht = qEnvironmentVariable("TRESORIA_TESTBERICHT");
    if (!bericht.isEmpty()) {
        QObject::connect(&modell, &app::UebersichtModell::geaendert, &fenster,
                         [&fenster] { gui::knoepfeMelden(fenster, ".hauptfenster"); });
        gui::fokusMelden(fenster);
        QObject::connect(&modell, &app::UebersichtModell::geaendert, &modell, [&modell, &liste, bericht] {
            QFile datei(bericht);
            if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
                datei.write(u"angemeldet=%1\nzeilen=%2\nstatus=%3\nalt_f1=%4\nstatusmeldung=%5\n"_s
                                .arg(modell.angemeldet() ? 1 : 0)
                                .arg(liste.anzahl())
                                .arg(modell.zustand().statusPanel5)
                                .arg(modell.zustand().Form_Focus ? 1 : 0)
                                .arg(modell.zustand().statuszeile())
                                .toUtf8());
        });
    }

    // The session ending or a terminate request: the same exit routine, without the animation.
    gui::EndSignale endSignale([&modell] { modell.sofortBeenden(); });
    // While work on another thread changes the open file, the exit routine waits for it (its save
    // would touch the same file).
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &modell,
                     [&modell] { plattform::beschaeftigung::nachher(&modell, [&modell] { modell.beenden(); }); });

    QStringList argumente = QApplication::arguments();
    argumente.removeFirst();
    modell.formLoad(argumente.join(u' '));
    // A terminate request answered while a start-up message was open has ended the program before
    // the event loop ran: the loop would never hear of it.
    int ergebnis = 0;
    if (!modell.endeLaeuft()) {
        fenster.fensterGroesseAnwenden();
        fenster.show();
        ergebnis = app.exec();
    }
    nachlauf.jetzt(); // ended before the first picture: the collected settings are still saved
    return ergebnis;
}
