// Benchmarks of the password-file engine against plain I/O on the same bytes in the same run:
// reading + decoding a file, the safe rewrite, finding a term, and tresoria-cli ls as a whole
// process. Each measurement runs in a forked child so that its peak memory can be told apart.
#include "passwortdatei/passwortdatei.h"
#include "sitzung/eintragsliste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace {

constexpr int Wiederholungen = 5;

struct Messung
{
    double ms = 0;       // best of the repetitions
    double spitzeMb = 0; // peak resident memory the operation added
};

long rssKb(const char* feld)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (zeile.startsWith(feld))
            return zeile.mid(qsizetype(std::strlen(feld))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Runs the operation in a child: best time of the repetitions and the growth of the peak RSS.
// aufraeumen runs after each repetition outside the timing (freeing what the operation built).
Messung messen(
    const std::function<void()>& vorbereiten, const std::function<void()>& operation,
    const std::function<void()>& aufraeumen = [] {})
{
    int rohr[2];
    if (pipe(rohr) != 0)
        return {};
    const pid_t kind = fork();
    if (kind == 0) {
        ::close(rohr[0]);
        vorbereiten();
        const long vorher = rssKb("VmRSS:");
        double besteMs = 1e300;
        for (int i = 0; i < Wiederholungen; ++i) {
            QElapsedTimer uhr;
            uhr.start();
            operation();
            besteMs = std::min(besteMs, uhr.nsecsElapsed() / 1e6);
            aufraeumen();
        }
        Messung m{besteMs, (rssKb("VmHWM:") - vorher) / 1024.0};
        if (::write(rohr[1], &m, sizeof m) != sizeof m)
            _exit(1);
        _exit(0);
    }
    ::close(rohr[1]);
    Messung m;
    if (::read(rohr[0], &m, sizeof m) != sizeof m)
        m = {};
    ::close(rohr[0]);
    waitpid(kind, nullptr, 0);
    return m;
}

std::vector<Zeile> beispielZeilen(int anzahl)
{
    std::vector<Zeile> z;
    z.reserve(std::size_t(anzahl));
    const DatumsFormat format;
    for (int i = 0; i < anzahl; ++i) {
        const QString n = QString::number(i);
        z.push_back({u"Zugang "_s + n, u"Internet"_s, u"benutzer"_s + n, u"Kennwort!"_s + n, u"KD-"_s + n,
                     u"https://www.beispiel"_s + n + u".de/anmelden"_s, u"name"_s + n + u"@beispiel.de"_s,
                     u"Notiz zu Eintrag "_s + n + u", mit etwas mehr Text darin"_s,
                     format.zelle(QDate(2020, 1, 1).addDays(i % 2000))});
    }
    return z;
}

QByteArray einlesen(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY);
    QByteArray b(qsizetype(QFileInfo(pfad).size()), Qt::Uninitialized);
    qsizetype gelesen = 0;
    while (gelesen < b.size()) {
        const ssize_t n = ::read(fd, b.data() + gelesen, size_t(b.size() - gelesen));
        if (n <= 0)
            break;
        gelesen += n;
    }
    ::close(fd);
    return b;
}

void schreibenMitFsync(const QString& pfad, const QByteArray& inhalt)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    qsizetype geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.constData() + geschrieben, size_t(inhalt.size() - geschrieben));
        if (n <= 0)
            break;
        geschrieben += n;
    }
    ::fsync(fd);
    ::close(fd);
}

struct Prozess
{
    int status = -1;
    long spitzeKb = 0;
};

// fork + exec with the input piped in and the output discarded.
Prozess cliStarten(const QList<QByteArray>& argumente, const QByteArray& eingabe)
{
    int rohr[2];
    if (pipe(rohr) != 0)
        return {};
    const pid_t kind = fork();
    if (kind == 0) {
        dup2(rohr[0], STDIN_FILENO);
        ::close(rohr[0]);
        ::close(rohr[1]);
        const int nichts = ::open("/dev/null", O_WRONLY);
        dup2(nichts, STDOUT_FILENO);
        std::vector<char*> argv = {const_cast<char*>(TRESORIA_CLI)};
        for (const QByteArray& a : argumente)
            argv.push_back(const_cast<char*>(a.constData()));
        argv.push_back(nullptr);
        execv(TRESORIA_CLI, argv.data());
        _exit(127);
    }
    ::close(rohr[0]);
    if (::write(rohr[1], eingabe.constData(), size_t(eingabe.size())) < 0)
        std::perror("write");
    ::close(rohr[1]);
    Prozess p;
    struct rusage nutzung
    {};
    wait4(kind, &p.status, 0, &nutzung);
    p.spitzeKb = nutzung.ru_maxrss;
    return p;
}

QString zeile(const QString& was, const Messung& m, double bezug, const QString& bezugName)
{
    return u"  %1 %2 ms  %3  Spitze %4 MB\n"_s.arg(was.leftJustified(34))
        .arg(m.ms, 9, 'f', 2)
        .arg(bezug > 0 ? u"%1 × %2"_s.arg(m.ms / bezug, 6, 'f', 2).arg(bezugName) : QString(20, u' '))
        .arg(m.spitzeMb, 7, 'f', 1);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> groessen = {1000, 10000, 100000};
    if (argc == 4 && std::strcmp(argv[1], "--datei") == 0) {
        // Only writes a file of the given size, for profiling by hand (user max, password geheim).
        const QString pfad = QString::fromLocal8Bit(argv[2]);
        const bool ok = dateiAnlegen(pfad, {u"Benchmark"_s, u"max"_s, u"geheim"_s}, true).ok() &&
                        eintraegeSpeichern(pfad, beispielZeilen(std::atoi(argv[3]))).ok();
        return ok ? 0 : 1;
    }
    if (argc > 1) {
        groessen.clear();
        for (int i = 1; i < argc; ++i)
            groessen << QString::fromLocal8Bit(argv[i]).toInt();
    }
    QTemporaryDir dir;
    std::printf("Tresoria-Benchmark (beste von %d Wiederholungen; Spitze = zusätzlicher Arbeitsspeicher)\n",
                Wiederholungen);

    for (const int anzahl : groessen) {
        const QString pfad = dir.filePath(u"bench.passwort"_s);
        const QString kopie = dir.filePath(u"kopie.bin"_s);
        QFile::remove(pfad);
        // The parent stays small (the tool's peak memory is measured from it); everything large
        // is built inside the measuring children.
        messen([] {},
               [&] {
                   if (!QFileInfo::exists(pfad) &&
                       (!dateiAnlegen(pfad, {u"Benchmark"_s, u"max"_s, u"geheim"_s}, true).ok() ||
                        !eintraegeSpeichern(pfad, beispielZeilen(anzahl)).ok()))
                       std::abort();
               });
        const double mb = QFileInfo(pfad).size() / 1048576.0;
        std::printf("\n%d Einträge, Datei %.1f MB\n", anzahl, mb);

        Messung cli{1e300, 0};
        for (int i = 0; i < Wiederholungen; ++i) {
            QElapsedTimer uhr;
            uhr.start();
            const Prozess p = cliStarten({"ls", pfad.toLocal8Bit(), "-u", "max"}, "geheim\n");
            cli.ms = std::min(cli.ms, uhr.nsecsElapsed() / 1e6);
            cli.spitzeMb = std::max(cli.spitzeMb, p.spitzeKb / 1024.0);
        }

        QByteArray bytes;
        std::vector<Zeile> zeilen;
        const Messung lesen = messen([] {}, [&] { einlesen(pfad); });
        Ladung geladen;
        const Messung dekodieren = messen([] {},
                                          [&] {
                                              geladen = dateiLesen(pfad);
                                              if (int(geladen.zeilen.size()) != anzahl)
                                                  std::abort();
                                          },
                                          [&] { geladen = Ladung(); });
        const Messung schreiben = messen([&] { bytes = einlesen(pfad); }, [&] { schreibenMitFsync(kopie, bytes); });
        const Messung neuSchreiben = messen([&] { zeilen = dateiLesen(pfad).zeilen; },
                                            [&] {
                                                if (!eintraegeSpeichern(pfad, zeilen).ok())
                                                    std::abort();
                                            });
        sitzung::Eintragsliste liste;
        const Messung finden = messen([&] { liste.setzen(dateiLesen(pfad).zeilen); },
                                      [&] {
                                          if (liste.finden(u"nirgends"_s, 0) != -1)
                                              std::abort();
                                      });
        const Messung sortieren =
            messen([&] { liste.setzen(dateiLesen(pfad).zeilen); }, [&] { liste.sortieren(2, Qt::AscendingOrder); });

        QString t;
        t += zeile(u"Lesen (read, ohne Dekodieren)"_s, lesen, 0, {});
        t += zeile(u"Lesen + Dekodieren"_s, dekodieren, lesen.ms, u"Lesen"_s);
        t += zeile(u"Schreiben + fsync (einfach)"_s, schreiben, 0, {});
        t += zeile(u"Sicheres Neuschreiben"_s, neuSchreiben, schreiben.ms, u"Schreiben"_s);
        t += zeile(u"Suchen in allen Spalten"_s, finden, lesen.ms, u"Lesen"_s);
        t += zeile(u"Sortieren nach Benutzername"_s, sortieren, lesen.ms, u"Lesen"_s);
        t += zeile(u"tresoria-cli ls (ganzer Prozess)"_s, cli, lesen.ms, u"Lesen"_s);
        t +=
            u"  Ziele: Dekodieren ≤ 5 × Lesen, Neuschreiben ≤ 2 × Schreiben, Spitze ≤ 2 × %1 MB\n"_s.arg(mb, 0, 'f', 1);
        std::fputs(t.toUtf8().constData(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
