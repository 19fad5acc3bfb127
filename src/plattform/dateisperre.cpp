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

// flock works on any descriptor, so whoever may open the lock file may hold the lock and stall
// every save. The lock file is therefore readable only by the classes of users that may change
// the file (its owner; its group or everyone where the file is writable for them), never by a
// mere reader of a 0644 password file.
mode_t sperrRechte(const struct stat& ziel)
{
    return 0600u | ((ziel.st_mode & 0020u) ? 0040u : 0u) | ((ziel.st_mode & 0002u) ? 0004u : 0u);
}

// A lock file of another user that could not change the file: planted by someone who may only
// read it (or not even that) to block the owner. Where the file is writable for its group or for
// everyone, another writer's lock file is taken as it is.
bool untergeschoben(const struct stat& sperre, const struct stat& ziel)
{
    return sperre.st_uid != ::geteuid() && sperre.st_uid != ziel.st_uid && (ziel.st_mode & 0022u) == 0;
}

// The group that may open the lock file is the file's: a lock file made with the creator's own
// group would shut the other members of a file's group out of every save.
void gruppeAngleichen(int fd, const struct stat& ziel)
{
    struct stat sperre
    {};
    if ((ziel.st_mode & 0020u) && ::fstat(fd, &sperre) == 0 && sperre.st_uid == ::geteuid() &&
        sperre.st_gid != ziel.st_gid)
        static_cast<void>(::fchown(fd, uid_t(-1), ziel.st_gid));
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
    // The file's owner and mode decide who may hold its lock; a file yet to be created is the
    // caller's own (0600).
    struct stat ziel
    {};
    const bool zielDa = ::stat(QFile::encodeName(m_ziel).constData(), &ziel) == 0;
    if (!zielDa) {
        ziel.st_uid = ::geteuid();
        ziel.st_gid = ::getegid();
        ziel.st_mode = S_IFREG | 0600u;
    }
    const mode_t rechte = sperrRechte(ziel);
    const QString fremdeSperre =
        u"Die Sperrdatei „%1“ gehört einem anderen Benutzer; die Datei „%2“ kann daher nicht gespeichert "
        u"werden, es wurde nichts verändert. Lassen Sie die Sperrdatei löschen."_s.arg(
            QDir::toNativeSeparators(m_schluessel), QDir::toNativeSeparators(m_ziel));
    // O_NONBLOCK: a named pipe planted at that name must not hang the save.
    constexpr int Art = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // Poll with short pauses so that the wait is bounded without signals or threads.
    constexpr int PauseMs = 20;
    int gewartet = 0;
    int fd = -1;
    for (int runde = 0;; ++runde) {
        fd = -1;
        bool fremd = false;  // a planted lock file that could not be removed
        bool zuWeit = false; // an older, wider one of ours: replaced once this process holds it
        for (int versuch = 0; fd < 0 && versuch < 2; ++versuch) {
            fd = ::open(nativ.constData(), Art | O_CREAT | O_EXCL, rechte);
            if (fd >= 0) {
                // Exactly these rights whatever the umask. A lock file that root makes for a user's
                // file belongs to that user, or root's save would lock the owner out of every later one.
                static_cast<void>(::fchmod(fd, rechte));
                if (::geteuid() == 0 && zielDa)
                    static_cast<void>(::fchown(fd, ziel.st_uid, ziel.st_gid));
                else
                    gruppeAngleichen(fd, ziel);
                break;
            }
            if (errno != EEXIST)
                break;
            struct stat sperre
            {};
            if (::lstat(nativ.constData(), &sperre) != 0)
                continue; // removed meanwhile: create it again
            // Removed where the folder allows it (not in another user's sticky folder), then made
            // anew; else used as long as its owner does not hold it.
            fremd = S_ISREG(sperre.st_mode) && untergeschoben(sperre, ziel);
            if (fremd && ::unlink(nativ.constData()) == 0)
                continue;
            fd = ::open(nativ.constData(), Art);
            // A planted one names its owner; the rightful one closed to us means that this user may
            // not change the file at all (a reader of a 0644 file): no lock file is to blame then.
            if (fd < 0 && (errno == EACCES || errno == EPERM) && fremd)
                return {0, fremdeSperre};
            struct stat offen
            {};
            // One made by an older version may be readable by everyone, and a reader may have
            // opened it then: narrowing its rights would leave that reader able to hold it. It is
            // replaced by a new one where this process may (its owner, root).
            zuWeit = fd >= 0 && ::fstat(fd, &offen) == 0 && S_ISREG(offen.st_mode) &&
                     (offen.st_mode & 07777u) != rechte && (offen.st_uid == ::geteuid() || ::geteuid() == 0);
            if (fd >= 0 && zielDa)
                gruppeAngleichen(fd, ziel);
            break;
        }
        if (fd < 0) {
            // A folder without write access, a read-only medium: the save could not write either.
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                return {errno, {}};
            if (errno == ELOOP)
                return {0, u"„%1“ ist ein symbolischer Verweis und keine Sperrdatei; das Speichern wurde abgebrochen "
                           u"und nichts verändert."_s.arg(QDir::toNativeSeparators(m_schluessel))};
            const int nr = errno;
            return {0, u"Die Datei „%1“ kann nicht für das Speichern gesperrt werden (%2); es wurde nichts "
                       u"verändert."_s.arg(QDir::toNativeSeparators(m_ziel), systemFehlerText(nr))};
        }
        struct stat st
        {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return {0, u"„%1“ ist keine gewöhnliche Datei; das Speichern wurde abgebrochen und nichts verändert."_s.arg(
                           QDir::toNativeSeparators(m_schluessel))};
        }

        for (;; gewartet += PauseMs) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            const int nr = errno;
            if (nr == EINTR)
                continue;
            if (nr != EWOULDBLOCK || gewartet >= wartezeitMs) {
                ::close(fd);
                if (nr == EWOULDBLOCK && fremd)
                    return {0, fremdeSperre};
                if (nr == EWOULDBLOCK)
                    return {0, u"Die Datei „%1“ wird gerade von einem anderen Programm geändert. Versuchen Sie es "
                               u"in einem Augenblick noch einmal; es wurde nichts verändert."_s.arg(
                                   QDir::toNativeSeparators(m_ziel))};
                return {0, u"Die Datei „%1“ kann nicht für das Speichern gesperrt werden (%2)."_s.arg(
                               QDir::toNativeSeparators(m_ziel), systemFehlerText(nr))};
            }
            QThread::msleep(PauseMs);
        }

        // The lock counts only on the file that has the name now: one removed or replaced while
        // this process waited (by another save that replaced a wider one) is taken anew. A wider
        // one of ours is removed while held, so that whoever waits on it takes the new one.
        struct stat jetzt
        {};
        const bool dieselbe =
            ::lstat(nativ.constData(), &jetzt) == 0 && jetzt.st_dev == st.st_dev && jetzt.st_ino == st.st_ino;
        if (dieselbe && zuWeit && ::unlink(nativ.constData()) != 0) {
            static_cast<void>(::fchmod(fd, rechte)); // a folder we may not write: narrowed at least
            break;
        }
        if (dieselbe && !zuWeit)
            break;
        ::close(fd);
        if (runde >= 10)
            return {0, u"Die Datei „%1“ kann nicht für das Speichern gesperrt werden, weil ihre Sperrdatei "
                       u"fortwährend ersetzt wird; es wurde nichts verändert."_s.arg(QDir::toNativeSeparators(m_ziel))};
    }

    std::lock_guard<std::mutex> sperre(registerMutex());
    gehalteneSperren().insert(m_schluessel, {fd, 1});
    m_gehalten = true;
    return {};
}

} // namespace plattform
