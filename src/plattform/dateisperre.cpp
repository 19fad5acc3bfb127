#include "dateisperre.h"

#include "systemfehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <atomic>
#include <mutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace plattform {

namespace {

// Locks this process holds: companion path -> descriptor and how often it was taken.
struct Gehalten
{
    int fd = -1;
    int anzahl = 0;
};

std::mutex& registerMutex()
{
    static std::mutex m;
    return m;
}

QHash<QString, Gehalten>& gehalteneSperren()
{
    static QHash<QString, Gehalten> h;
    return h;
}

// Who may read the file may take its lock (flock works on a read-only descriptor); a new lock
// file is readable by the same classes of users as the file it protects.
unsigned sperrRechte(const QString& ziel)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(ziel).constData(), &st) == 0)
        return 0600u | (st.st_mode & 0044u);
    return 0600u;
}

} // namespace

QString DateiSperre::sperrPfad(const QString& ziel)
{
    const QFileInfo info(ziel);
    // Keep the companion's name within the usual 255-byte limit.
    QString name = info.fileName();
    while (QFile::encodeName(name).size() > 200)
        name.chop(1);
    return info.absolutePath() + u"/."_s + name + u".lock"_s;
}

DateiSperre::DateiSperre(const QString& pfad) : m_ziel(zielAufloesen(pfad)), m_schluessel(sperrPfad(m_ziel)) {}

DateiSperre::~DateiSperre()
{
    if (!m_gehalten)
        return;
    std::lock_guard<std::mutex> sperre(registerMutex());
    auto& h = gehalteneSperren();
    auto it = h.find(m_schluessel);
    if (it == h.end())
        return;
    if (--it->anzahl == 0) {
        ::flock(it->fd, LOCK_UN);
        ::close(it->fd);
        h.erase(it);
    }
}

namespace {
std::atomic<int> standardWarten{DateiSperre::StandardWartezeitMs};
} // namespace

int DateiSperre::standardWartezeit()
{
    return standardWarten.load();
}

void DateiSperre::standardWartezeitSetzen(int ms)
{
    standardWarten.store(ms);
}

DateiFehler DateiSperre::erwerben(int wartezeitMs)
{
    if (wartezeitMs < 0)
        wartezeitMs = standardWartezeit();
    if (m_gehalten)
        return {};
    {
        std::lock_guard<std::mutex> sperre(registerMutex());
        auto& h = gehalteneSperren();
        if (auto it = h.find(m_schluessel); it != h.end()) {
            ++it->anzahl;
            m_gehalten = true;
            return {};
        }
    }

    const QByteArray nativ = QFile::encodeName(m_schluessel);
    // O_NONBLOCK: a named pipe planted at that name must not hang the save.
    constexpr int Art = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(nativ.constData(), Art | O_CREAT | O_EXCL, sperrRechte(m_ziel));
    if (fd >= 0) {
        // A lock file that root makes for a user's file belongs to that user, or root's save
        // would lock the owner out of every later one.
        struct stat ziel
        {};
        if (::geteuid() == 0 && ::stat(QFile::encodeName(m_ziel).constData(), &ziel) == 0)
            static_cast<void>(::fchown(fd, ziel.st_uid, ziel.st_gid));
    } else if (errno == EEXIST) {
        fd = ::open(nativ.constData(), Art);
        if (fd < 0 && (errno == EACCES || errno == EPERM))
            return {0,
                    u"Die Sperrdatei „%1“ gehört einem anderen Benutzer; die Datei „%2“ kann daher nicht gespeichert "
                    u"werden, es wurde nichts verändert."_s.arg(QDir::toNativeSeparators(m_schluessel),
                                                                QDir::toNativeSeparators(m_ziel))};
    }
    if (fd < 0) {
        // A folder without write access, a read-only medium: the save could not write either.
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return {errno, {}};
        const int nr = errno;
        return {0,
                u"Die Datei „%1“ kann nicht für das Speichern gesperrt werden (%2); es wurde nichts verändert."_s.arg(
                    QDir::toNativeSeparators(m_ziel), systemFehlerText(nr))};
    }
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {0, u"„%1“ ist keine gewöhnliche Datei; das Speichern wurde abgebrochen und nichts verändert."_s.arg(
                       QDir::toNativeSeparators(m_schluessel))};
    }

    // Poll with short pauses so that the wait is bounded without signals or threads.
    constexpr int PauseMs = 20;
    for (int gewartet = 0;; gewartet += PauseMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        const int nr = errno;
        if (nr == EINTR)
            continue;
        if (nr != EWOULDBLOCK || gewartet >= wartezeitMs) {
            ::close(fd);
            if (nr == EWOULDBLOCK)
                return {0, u"Die Datei „%1“ wird gerade von einem anderen Programm geändert. Versuchen Sie es in "
                           u"einem Augenblick noch einmal; es wurde nichts verändert."_s.arg(
                               QDir::toNativeSeparators(m_ziel))};
            return {0, u"Die Datei „%1“ kann nicht für das Speichern gesperrt werden (%2)."_s.arg(
                           QDir::toNativeSeparators(m_ziel), systemFehlerText(nr))};
        }
        QThread::msleep(PauseMs);
    }

    std::lock_guard<std::mutex> sperre(registerMutex());
    gehalteneSperren().insert(m_schluessel, {fd, 1});
    m_gehalten = true;
    return {};
}

} // namespace plattform
