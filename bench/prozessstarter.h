// Measured programs start in a process of their own that starts fresh: no memory of the
// benchmark in it, its peak memory its own. A program spawned straight from the benchmark would
// carry the benchmark's high-water mark in its figure: Linux keeps the spawning process's peak
// resident memory in the child's across exec (the benchmark holds the decoded rows of 100 000
// entries). So a small starter is forked at the benchmark's beginning, before it holds any data;
// it spawns each program (posix_spawn, then exec), feeds its input, reads its output from a pipe
// as a following program would, and reports the time, the output's size and the child's own peak
// from wait4.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <cstdint>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

struct Lauf
{
    double ms = 0;
    long spitzeKb = 0; // the program's own peak resident memory
    std::int64_t ausgabeBytes = 0;
    int status = -1; // exit status; -1 when it did not end normally or could not start
};

class Prozessstarter final
{
public:
    // Forks the starter; call it first in main, before the benchmark allocates anything.
    Prozessstarter()
    {
        int auftrag[2];
        int antwort[2];
        if (::pipe(auftrag) != 0 || ::pipe(antwort) != 0)
            return;
        m_kind = ::fork();
        if (m_kind == 0) {
            ::close(auftrag[1]);
            ::close(antwort[0]);
            bedienen(auftrag[0], antwort[1]);
            ::_exit(0);
        }
        ::close(auftrag[0]);
        ::close(antwort[1]);
        m_auftrag = auftrag[1];
        m_antwort = antwort[0];
    }
    ~Prozessstarter()
    {
        if (m_kind > 0) {
            ::close(m_auftrag);
            ::close(m_antwort);
            ::waitpid(m_kind, nullptr, 0);
        }
    }
    Prozessstarter(const Prozessstarter&) = delete;
    Prozessstarter& operator=(const Prozessstarter&) = delete;

    // Runs programm with the arguments, eingabe waiting on its standard input.
    Lauf laufen(const QByteArray& programm, const QList<QByteArray>& argumente, const QByteArray& eingabe)
    {
        Lauf l;
        if (m_kind <= 0)
            return l;
        std::string auftrag;
        const auto anhaengen = [&auftrag](const QByteArray& b) {
            const auto n = std::uint32_t(b.size());
            auftrag.append(reinterpret_cast<const char*>(&n), sizeof n);
            auftrag.append(b.constData(), std::size_t(b.size()));
        };
        const auto teile = std::uint32_t(argumente.size() + 2);
        auftrag.append(reinterpret_cast<const char*>(&teile), sizeof teile);
        anhaengen(programm);
        anhaengen(eingabe);
        for (const QByteArray& a : argumente)
            anhaengen(a);
        if (!schreiben(m_auftrag, auftrag.data(), auftrag.size()) ||
            !lesen(m_antwort, reinterpret_cast<char*>(&l), sizeof l))
            return Lauf{};
        return l;
    }

private:
    static bool schreiben(int fd, const char* daten, std::size_t n)
    {
        for (std::size_t fertig = 0; fertig < n;) {
            const ssize_t k = ::write(fd, daten + fertig, n - fertig);
            if (k <= 0)
                return false;
            fertig += std::size_t(k);
        }
        return true;
    }
    static bool lesen(int fd, char* daten, std::size_t n)
    {
        for (std::size_t fertig = 0; fertig < n;) {
            const ssize_t k = ::read(fd, daten + fertig, n - fertig);
            if (k <= 0)
                return false;
            fertig += std::size_t(k);
        }
        return true;
    }

    static void bedienen(int auftrag, int antwort)
    {
        for (;;) {
            std::uint32_t teile = 0;
            if (!lesen(auftrag, reinterpret_cast<char*>(&teile), sizeof teile) || teile < 2)
                return;
            std::vector<std::string> liste;
            for (std::uint32_t i = 0; i < teile; ++i) {
                std::uint32_t n = 0;
                if (!lesen(auftrag, reinterpret_cast<char*>(&n), sizeof n))
                    return;
                std::string s(n, '\0');
                if (n > 0 && !lesen(auftrag, s.data(), n))
                    return;
                liste.push_back(std::move(s));
            }
            const std::string eingabe = liste[1];
            liste.erase(liste.begin() + 1);
            const Lauf l = starten(liste, eingabe);
            if (!schreiben(antwort, reinterpret_cast<const char*>(&l), sizeof l))
                return;
        }
    }

    static Lauf starten(std::vector<std::string>& argumente, const std::string& eingabe)
    {
        Lauf l;
        int ein[2];
        int aus[2];
        if (::pipe(ein) != 0 || ::pipe(aus) != 0)
            return l;
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_adddup2(&aktionen, ein[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&aktionen, aus[1], STDOUT_FILENO);
        for (const int fd : {ein[0], ein[1], aus[0], aus[1]})
            posix_spawn_file_actions_addclose(&aktionen, fd);
        std::vector<char*> argv;
        for (std::string& a : argumente)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The input waits in the pipe before the start (it is short): a program that never reads
        // it cannot make the starter fail with SIGPIPE.
        const bool eingegeben =
            eingabe.empty() || ::write(ein[1], eingabe.data(), eingabe.size()) == ssize_t(eingabe.size());
        QElapsedTimer uhr;
        uhr.start();
        pid_t kind = 0;
        const bool gestartet = eingegeben && posix_spawn(&kind, argv[0], &aktionen, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&aktionen);
        ::close(ein[0]);
        ::close(ein[1]);
        ::close(aus[1]);
        static char puffer[1 << 16];
        for (ssize_t n; gestartet && (n = ::read(aus[0], puffer, sizeof puffer)) > 0;)
            l.ausgabeBytes += n;
        ::close(aus[0]);
        if (!gestartet)
            return l;
        int status = 0;
        struct rusage nutzung
        {};
        ::wait4(kind, &status, 0, &nutzung);
        l.ms = double(uhr.nsecsElapsed()) / 1e6;
        l.spitzeKb = nutzung.ru_maxrss;
        l.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return l;
    }

    pid_t m_kind = -1;
    int m_auftrag = -1;
    int m_antwort = -1;
};

} // namespace bench
