// Helper programs a benchmark starts for itself: a private Xvfb and a private session bus, each of
// which reports one line (its display number, its address) on a pipe it is given once it accepts
// clients.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

// argv for posix_spawn: pointers into the strings, ended by nullptr.
inline std::vector<char*> argvAus(std::vector<std::string>& argumente)
{
    std::vector<char*> argv;
    for (std::string& a : argumente)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

struct Hilfsprozess
{
    pid_t pid = 0;     // 0: not started
    std::string zeile; // what it reported; empty when it reported nothing (it is then ended)
};

// Starts the program found in PATH with the arguments argumente(fd), fd being the descriptor it
// reports its line on; its output goes nowhere.
template <typename Argumente> Hilfsprozess meldendStarten(const std::string& programm, Argumente argumente)
{
    Hilfsprozess p;
    int rohr[2];
    if (pipe(rohr) != 0)
        return p;
    std::vector<std::string> liste = argumente(std::to_string(rohr[1]));
    liste.insert(liste.begin(), programm);
    std::vector<char*> argv = argvAus(liste);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&p.pid, programm.c_str(), &aktionen, nullptr, argv.data(), environ) != 0)
        p.pid = 0;
    posix_spawn_file_actions_destroy(&aktionen);
    close(rohr[1]);
    char zeichen = 0;
    while (p.pid > 0 && read(rohr[0], &zeichen, 1) == 1 && zeichen != '\n')
        p.zeile += zeichen;
    close(rohr[0]);
    if (p.zeile.empty() && p.pid > 0) {
        kill(p.pid, SIGTERM);
        waitpid(p.pid, nullptr, 0);
        p.pid = 0;
    }
    return p;
}

struct XServer
{
    pid_t pid = 0;
    std::string anzeige; // ":N"; empty when Xvfb could not be started
};

// Xvfb with one screen of the given size (e.g. "1280x1024x24") on a free display number.
inline XServer xvfbStarten(const std::string& bildschirm)
{
    const Hilfsprozess p = meldendStarten("Xvfb", [&](const std::string& fd) {
        return std::vector<std::string>{"-displayfd", fd, "-screen", "0", bildschirm, "-nolisten", "tcp", "-noreset"};
    });
    return {p.pid, p.zeile.empty() ? std::string() : ":" + p.zeile};
}

} // namespace bench
