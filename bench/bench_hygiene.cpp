// The strength estimate and tresoria-cli clip: the estimate of a 50-character password against
// zxcvbn's own match on the same password (what the German words and the entry's words add, no
// goal) and against the 5 ms within which typing must not lag; the CPU time of a waiting clip (30 s) against
// a clip of 2 s in the same run (waiting must cost nothing) and against the 50 ms it may cost in
// all. clip runs on a private Xvfb server with fresh settings.
//
//   tresoria-bench-hygiene [--runden N] [--clip-runden N]
#include "hilfsprozesse.h"
#include "tabelle.h"

#include "dialoge/staerke.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <zxcvbn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace Qt::Literals::StringLiterals;

namespace {

pid_t xServer = 0; // ended on every way out

[[noreturn]] void abbrechen(const std::string& was)
{
    std::fprintf(stderr, "tresoria-bench-hygiene: %s\n", was.c_str());
    if (xServer > 0)
        kill(xServer, SIGTERM);
    std::exit(1);
}

// 50 characters of every class, as the generator makes them with "alle Zeichen".
const QString Passwort50 = u"q7#Lk2!vR9$wT4&zX8%nB3@mY6*pD1^sF5(hJ0)gC_-+=a[c]}"_s;

void staerkeMessen(int runden)
{
    const QByteArray utf8 = Passwort50.toUtf8();
    if (Passwort50.size() != 50)
        abbrechen("Passwort nicht 50 Zeichen lang");
    volatile double summe = 0;
    const auto eigene = [&] {
        QElapsedTimer t;
        t.start();
        summe = summe + dialoge::staerkeSchaetzen(Passwort50, {u"Stadtwerke Nord"_s, u"erika"_s}).bits;
        return t.nsecsElapsed() / 1e6;
    };
    const auto direkt = [&] {
        QElapsedTimer t;
        t.start();
        summe = summe + ZxcvbnMatch(utf8.constData(), nullptr, nullptr);
        return t.nsecsElapsed() / 1e6;
    };
    eigene(); // the dictionaries' first use
    const auto [werte, bezug] = bench::paarweise(runden, eigene, direkt);
    // What the German words and the entry's words add; the goal is the typing limit below.
    bench::zeileDrucken(bench::verglichen("Stärke schätzen, 50 Zeichen", 0, -1, werte, "zxcvbn allein", bezug, 0));
    bench::Reihe grenze;
    grenze.werte.assign(werte.werte.size(), 5.0);
    bench::zeileDrucken(bench::verglichen("Stärke schätzen, 50 Zeichen", 0, -1, werte, "Tippgrenze 5 ms", grenze, 1));
}

// Runs the command with the text on its standard input; its user plus system CPU time in ms.
double cpuMs(const std::vector<std::string>& befehl, const std::string& eingabe)
{
    int rohr[2];
    if (pipe(rohr) != 0)
        abbrechen("pipe");
    std::vector<std::string> kopie = befehl;
    std::vector<char*> argv = bench::argvAus(kopie);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&aktionen, rohr[1]);
    posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &aktionen, nullptr, argv.data(), environ) != 0)
        abbrechen("nicht startbar: " + befehl[0]);
    posix_spawn_file_actions_destroy(&aktionen);
    close(rohr[0]);
    if (write(rohr[1], eingabe.data(), eingabe.size()) != ssize_t(eingabe.size()))
        abbrechen("Eingabe nicht geschrieben");
    close(rohr[1]);
    int status = 0;
    rusage verbrauch{};
    if (wait4(pid, &status, 0, &verbrauch) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        abbrechen("fehlgeschlagen: " + befehl[0] + " " + befehl[1]);
    const auto ms = [](const timeval& t) {
        return t.tv_sec * 1e3 + t.tv_usec / 1e3;
    };
    return ms(verbrauch.ru_utime) + ms(verbrauch.ru_stime);
}

void clipMessen(int runden)
{
    QTemporaryDir dir;
    const std::string ordner = dir.path().toStdString();
    setenv("TRESORIA_EINSTELLUNGEN", (ordner + "/Tresoria.ini").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", ordner.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // A sanitizer build reports leaks of the desktop libraries on exit; they are not measured here.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    const bench::XServer x = bench::xvfbStarten("640x480x24");
    xServer = x.pid;
    if (x.anzeige.empty())
        abbrechen("Xvfb nicht gestartet oder ohne Anzeige (Paket xvfb)");
    setenv("DISPLAY", x.anzeige.c_str(), 1);
    const std::string cli = TRESORIA_CLI;
    const std::string datei = ordner + "/konto.passwort";
    cpuMs({cli, "db-create", datei, "-u", "max", "--label", "Konto"}, "geheim\n");
    cpuMs({cli, "add", datei, "-u", "max", "--label", "Bank", "--password"}, "geheim\nKto-Geheim-42\n");
    const auto clip = [&](const char* sekunden) {
        return [&cli, &datei, sekunden] {
            return cpuMs({cli, "clip", datei, "Bank", "-u", "max", "--sekunden", sekunden}, "geheim\n");
        };
    };
    const auto [lang, kurz] = bench::paarweise(runden, clip("30"), clip("2"));
    bench::zeileDrucken(bench::verglichen("CPU tresoria-cli clip, 30 s", 0, -1, lang, "clip 2 s", kurz, 1.2));
    bench::Reihe grenze;
    grenze.werte.assign(lang.werte.size(), 50.0);
    bench::zeileDrucken(bench::verglichen("CPU tresoria-cli clip, 30 s", 0, -1, lang, "Grenze 50 ms", grenze, 1));
    kill(x.pid, SIGTERM);
    waitpid(x.pid, nullptr, 0);
    xServer = 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int runden = 200, clipRunden = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runden") == 0)
            runden = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--clip-runden") == 0)
            clipRunden = std::atoi(argv[i + 1]);
    }
    staerkeMessen(std::max(runden, 1));
    if (clipRunden > 0)
        clipMessen(clipRunden);
    return 0;
}
