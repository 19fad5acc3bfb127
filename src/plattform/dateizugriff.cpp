/*
 * Implements the reading and atomic replacement of files declared in the header with plain POSIX
 * calls. LeseDatei opens a path once, accepts only a regular file and records its size and
 * identity for later pread calls. dateiErsetzen checks the existing target, removes stale
 * temporaries, creates its own temporary file, copies owner, group, mode and extended attributes
 * onto it, and lets the caller's callback fill it through a Schreiber. It then flushes, renames
 * over the target and flushes the folder. zielAufloesen and ordnerAufloesen produce the resolved
 * path that dateiErsetzen and DateiSperre expect.
 */
#include "dateizugriff.h"

#include "systemfehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace plattform {

namespace {
// Bytes a file-backed Schreiber collects before handing them to write(2): 1 MiB.
constexpr qsizetype PufferGroesse = 1 << 20;

QByteArray nativ(const QString& pfad)
{
    return QFile::encodeName(pfad);
}
} // namespace

QString DateiFehler::meldung() const
{
    if (!text.isEmpty())
        return text;
    return systemFehlerText(nummer);
}

LeseDatei::LeseDatei(const QString& pfad)
{
    const QByteArray n = nativ(pfad);
    // O_NONBLOCK: a named pipe at that path must not hang the program; only regular files pass.
    m_fd = ::open(n.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        m_fehler = errno;
        // ENOENT and ENOTDIR mean nothing is at the path; any other failure (EACCES, for instance)
        // means something is there but could not be opened.
        m_existiert = m_fehler != ENOENT && m_fehler != ENOTDIR;
        return;
    }
    m_existiert = true;
    struct stat st
    {};
    if (::fstat(m_fd, &st) != 0) {
        m_fehler = errno;
    } else if (S_ISDIR(st.st_mode)) {
        m_fehler = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        m_fehler = EINVAL;
    } else {
        m_groesse = st.st_size;
        geraet = quint64(st.st_dev);
        inode = quint64(st.st_ino);
        // Modification time in nanoseconds: 5 s and 7 ns give 5000000007.
        geaendertNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    // On any failure after opening, the descriptor is closed, so offen() is false while
    // existiert() stays true.
    if (m_fehler != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

LeseDatei::~LeseDatei()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 LeseDatei::lesen(qint64 position, char* ziel, qint64 laenge)
{
    qint64 gelesen = 0;
    while (gelesen < laenge) {
        // pread leaves no file offset behind, so reads at different positions do not disturb each
        // other; a short read loops, and 0 means the end of the file.
        const ssize_t n = ::pread(m_fd, ziel + gelesen, size_t(laenge - gelesen), off_t(position + gelesen));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_fehler = errno;
            return -1;
        }
        if (n == 0)
            break;
        gelesen += n;
    }
    return gelesen;
}

Schreiber::Schreiber(int fd) : m_fd(fd)
{
    m_puffer.reserve(PufferGroesse);
}

Schreiber::Schreiber(char* speicher, qint64 kapazitaet) : m_fd(-1), m_speicher(speicher), m_kapazitaet(kapazitaet) {}

bool Schreiber::schreiben(const char* daten, qsizetype laenge)
{
    if (m_fehler != 0)
        return false;
    if (m_speicher) {
        // Memory mode checks the room left: with kapazitaet 100, 90 written and laenge 20, 20 > 10
        // gives EFBIG and nothing is copied.
        if (laenge > m_kapazitaet - m_geschrieben) {
            m_fehler = EFBIG;
            return false;
        }
        std::memcpy(m_speicher + m_geschrieben, daten, size_t(laenge));
        m_geschrieben += laenge;
        return true;
    }
    // A chunk that would overflow the buffer first flushes what is there; a chunk of at least
    // PufferGroesse is then written at once instead of staying buffered. With 1000 bytes buffered
    // and laenge 1 MiB, both flushes run.
    if (m_puffer.size() + laenge > PufferGroesse && !leeren())
        return false;
    if (laenge >= PufferGroesse) {
        m_puffer.append(daten, laenge);
        return leeren();
    }
    m_puffer.append(daten, laenge);
    return true;
}

char* Schreiber::platz(qsizetype laenge)
{
    Q_ASSERT(laenge <= 65536);
    // After a write error every later call fails at once, so the first error number is the one
    // reported.
    if (m_fehler != 0)
        return nullptr;
    if (m_speicher) {
        if (laenge > m_kapazitaet - m_geschrieben) {
            m_fehler = EFBIG;
            return nullptr;
        }
        m_geschrieben += laenge;
        // The counter is advanced before the caller fills the room, so the returned pointer is its
        // start: the new count minus laenge.
        return m_speicher + m_geschrieben - laenge;
    }
    if (m_puffer.size() + laenge > PufferGroesse && !leeren())
        return nullptr;
    const qsizetype alt = m_puffer.size();
    m_puffer.resize(alt + laenge);
    return m_puffer.data() + alt;
}

bool Schreiber::leeren()
{
    qsizetype erledigt = 0;
    // In memory mode the buffer is empty, so this returns true without writing. In file mode
    // m_geschrieben counts only bytes the kernel accepted; on an error the buffer is kept and
    // m_fehler set.
    while (erledigt < m_puffer.size()) {
        const ssize_t n = ::write(m_fd, m_puffer.constData() + erledigt, size_t(m_puffer.size() - erledigt));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_fehler = errno;
            return false;
        }
        erledigt += n;
        m_geschrieben += n;
    }
    m_puffer.clear();
    return true;
}

namespace {

QString anzeige(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// The caller may change the file: its write bit for the caller's class of user. root passes
// through permissions, but a file that nobody may write is write-protected for root too.
bool schreibbar(const QByteArray& pfad, const struct stat& st)
{
    // root needs some write bit in the mode: 0444 gives false, 0644 gives true.
    if (::geteuid() == 0)
        return (st.st_mode & 0222) != 0;
    // AT_EACCESS checks with the effective user and group, as open would.
    return ::faccessat(AT_FDCWD, pfad.constData(), W_OK, AT_EACCESS) == 0;
}

// Temporary files of this target that a killed save left behind: regular files of ours with
// the target's prefix. The caller holds the target's lock, so none of them is being written.
void resteEntfernen(const QString& ordner, const QString& praefixName)
{
    // Byte for byte, letter case included: the prefix followed by exactly the six letters or
    // digits that mkostemp puts there, nothing else.
    const QByteArray praefix = nativ(praefixName);
    DIR* verzeichnis = ::opendir(nativ(ordner).constData());
    if (!verzeichnis)
        return;
    const int ordnerFd = ::dirfd(verzeichnis);
    while (const dirent* eintrag = ::readdir(verzeichnis)) {
        // The name is checked before fstatat, so unrelated entries are never examined.
        if (!istTemporaerName(eintrag->d_name, praefix))
            continue;
        struct stat st
        {};
        // AT_SYMLINK_NOFOLLOW: a link or another user's file with a matching name is left alone.
        if (::fstatat(ordnerFd, eintrag->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(ordnerFd, eintrag->d_name, 0);
    }
    ::closedir(verzeichnis);
}

// The old file's extended attributes (access control lists, user attributes) onto the new one;
// false when one of them cannot be set. A security label the system sets on its own may refuse.
bool attributeKopieren(const QByteArray& von, int zu)
{
    // The first call only sizes the list; ENOTSUP or ENODATA means the old file has no attributes
    // to copy, which counts as success.
    ssize_t laenge = ::listxattr(von.constData(), nullptr, 0);
    if (laenge < 0)
        return errno == ENOTSUP || errno == ENODATA;
    std::vector<char> namen(std::size_t(laenge) + 1, '\0');
    laenge = ::listxattr(von.constData(), namen.data(), namen.size());
    if (laenge < 0)
        return false;
    // The list holds names each ended by a zero byte; the extra zero byte allocated keeps the last
    // one terminated.
    for (const char* name = namen.data(); name < namen.data() + laenge; name += std::strlen(name) + 1) {
        const ssize_t n = ::getxattr(von.constData(), name, nullptr, 0);
        if (n < 0)
            return false;
        std::vector<char> wert(std::size_t(n) + 1);
        const ssize_t gelesen = ::getxattr(von.constData(), name, wert.data(), wert.size());
        if (gelesen < 0)
            return false;
        // Only a failure on a "security." name is tolerated; any other failure aborts the save.
        if (::fsetxattr(zu, name, wert.data(), std::size_t(gelesen), 0) != 0 && std::strncmp(name, "security.", 9) != 0)
            return false;
    }
    return true;
}

} // namespace

int umbenennenOhneErsetzen(int ordnerFd, const QByteArray& von, const QByteArray& nach)
{
    if (::renameat2(ordnerFd, von.constData(), ordnerFd, nach.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS means the flag is not supported and the link fallback is tried; any other
    // error, EEXIST included, is returned.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without RENAME_NOREPLACE: a hard link fails the same way on an existing name.
    if (::linkat(ordnerFd, von.constData(), ordnerFd, nach.constData(), 0) != 0)
        return errno;
    ::unlinkat(ordnerFd, von.constData(), 0);
    // Once the link exists, a failure to remove the old name is ignored: the file is in place
    // under nach.
    return 0;
}

bool istTemporaerName(QByteArrayView name, QByteArrayView praefix)
{
    // With the prefix ".a.tresoria-" (12 bytes), only names of exactly 18 bytes can match.
    if (name.size() != praefix.size() + 6 || !name.startsWith(praefix))
        return false;
    const QByteArrayView rest = name.sliced(praefix.size());
    // The cast keeps bytes above 127 from reaching isalnum as negative values.
    return std::all_of(rest.begin(), rest.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

QString temporaerPraefix(const QString& ziel)
{
    const QFileInfo info(ziel);
    QString name = info.fileName();
    // Trimmed to 200 encoded bytes, so "." plus the name plus ".tresoria-" plus six letters is at
    // most 217 bytes.
    while (nativ(name).size() > 200)
        name.chop(1);
    return info.absolutePath() + u"/."_s + name + u".tresoria-"_s;
}

DateiFehler dateiErsetzen(const QString& ziel, const std::function<bool(Schreiber&, QString&)>& inhalt,
                          const ErsetzOptionen& optionen)
{
    const QFileInfo zielInfo(ziel);
    const QString ordner = zielInfo.absolutePath();
    const QByteArray zielNativ = nativ(zielInfo.absoluteFilePath());
    const QString praefix = temporaerPraefix(ziel);

    // Mode for a new target; an existing one passes on its own bits, and optionen.modus overrides
    // both.
    unsigned rechte = 0600;
    std::optional<struct stat> alt;
    struct stat st
    {};
    if (::stat(zielNativ.constData(), &st) == 0) {
        // With vorhandeneErsetzen false, an existing target fails with EEXIST before any file is
        // created.
        if (!optionen.vorhandeneErsetzen)
            return {EEXIST, {}};
        if (!S_ISREG(st.st_mode))
            return {S_ISDIR(st.st_mode) ? EISDIR : EINVAL, {}};
        if (optionen.schreibschutzPruefen && !schreibbar(zielNativ, st))
            return {0, u"Die Datei „%1“ ist schreibgeschützt; es wurde nichts verändert."_s.arg(
                           anzeige(zielInfo.absoluteFilePath()))};
        rechte = st.st_mode & 07777;
        alt = st;
    } else if (errno != ENOENT) {
        return {errno, {}};
    }
    if (optionen.modus)
        rechte = *optionen.modus;

    // Removal of old temporaries relies on the caller holding the target's lock; it runs before
    // the new one is made, so that one is never taken for a leftover.
    resteEntfernen(ordner, QFileInfo(praefix).fileName());

    QByteArray tempNativ = nativ(praefix) + "XXXXXX";
    // mkostemp replaces the six X, creates the file exclusively and returns it open.
    const int fd = ::mkostemp(tempNativ.data(), O_CLOEXEC);
    if (fd < 0)
        return {errno, {}};

    // Every failure until the descriptor is closed goes through here, so the temporary file never
    // outlives a failed save.
    auto abbrechen = [&](DateiFehler f) {
        ::close(fd);
        ::unlink(tempNativ.constData());
        return f;
    };

    // The new file belongs to whom the old one belonged: same owner (where this process may set
    // it) and group; if either cannot be kept, nothing is replaced.
    if (alt) {
        struct stat neu
        {};
        if (::fstat(fd, &neu) != 0)
            return abbrechen({errno, {}});
        if (neu.st_uid != alt->st_uid || neu.st_gid != alt->st_gid) {
            // Only called when owner or group differ; if fchown fails, the save stops with a
            // German message rather than change who owns the file.
            if (::fchown(fd, alt->st_uid, alt->st_gid) != 0)
                return abbrechen(
                    {0, u"Besitzer und Gruppe der Datei „%1“ können beim Speichern nicht erhalten werden; es wurde "
                        u"nichts verändert."_s.arg(anzeige(zielInfo.absoluteFilePath()))});
        }
    }
    // The mode is set after fchown, since a change of owner may clear the set-user-ID and
    // set-group-ID bits.
    if (::fchmod(fd, rechte) != 0)
        return abbrechen({errno, {}});
    // After the mode: an access control list sets the group bits itself.
    if (alt && !attributeKopieren(zielNativ, fd))
        return abbrechen(
            {0, u"Die Zugriffsrechte (erweiterte Attribute) der Datei „%1“ können beim Speichern nicht "
                u"erhalten werden; es wurde nichts verändert."_s.arg(anzeige(zielInfo.absoluteFilePath()))});

    Schreiber schreiber(fd);
    QString abbruchText;
    const bool fertig = inhalt(schreiber, abbruchText);
    // A callback that returns false and a final flush that fails both abort; the write error
    // number takes precedence over abbruchText.
    if (!fertig || !schreiber.leeren()) {
        if (schreiber.fehler() != 0)
            return abbrechen({schreiber.fehler(), {}});
        return abbrechen({0, abbruchText.isEmpty() ? u"Abgebrochen"_s : abbruchText});
    }
    // Flushed before the rename, so the name never points to a file whose content is not yet on
    // the disk.
    if (::fsync(fd) != 0)
        return abbrechen({errno, {}});
    // Once close has been called the descriptor is gone, so only the unlink remains instead of
    // abbrechen.
    if (::close(fd) != 0) {
        const int nr = errno;
        ::unlink(tempNativ.constData());
        return {nr, {}};
    }
    // rename replaces the target in one step; otherwise a file that appeared at the target
    // meanwhile is kept and its error returned.
    const int umbenannt = optionen.vorhandeneErsetzen
                              ? (::rename(tempNativ.constData(), zielNativ.constData()) == 0 ? 0 : errno)
                              : umbenennenOhneErsetzen(AT_FDCWD, tempNativ, zielNativ);
    if (umbenannt != 0) {
        ::unlink(tempNativ.constData());
        return {umbenannt, {}};
    }
    // Make the rename itself durable.
    DateiFehler fehler;
    const int ordnerFd = ::open(nativ(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerFd >= 0) {
        // EINVAL from fsync on a folder is tolerated; a folder that cannot be opened is skipped
        // without an error.
        if (::fsync(ordnerFd) != 0 && errno != EINVAL)
            fehler = {errno, {}};
        ::close(ordnerFd);
    }
    // A failure here is reported although the target has already been replaced.
    return fehler;
}

namespace {
QString echterPfad(const QByteArray& pfad)
{
    // With a null buffer realpath allocates the result, which is released with free; a failure
    // gives an empty string.
    char* echt = ::realpath(pfad.constData(), nullptr);
    if (!echt)
        return {};
    const QString ergebnis = QFile::decodeName(echt);
    std::free(echt);
    return ergebnis;
}
} // namespace

QString ordnerAufloesen(const QString& pfad)
{
    // Split the text as given: a lexical clean-up would read "link/../x" as "x", while the
    // kernel goes up from the link's target.
    const qsizetype schnitt = pfad.lastIndexOf(u'/');
    // "a/b" gives folder "a" and name "b"; "/x" gives "/" and "x"; "x" gives "." and "x".
    const QString ordner = schnitt < 0 ? u"."_s : schnitt == 0 ? u"/"_s : pfad.left(schnitt);
    const QString name = pfad.mid(schnitt + 1);
    // A trailing slash, "." or ".." has no file name to keep, so the path is only made absolute.
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return QFileInfo(pfad).absoluteFilePath();
    const QString echt = echterPfad(nativ(ordner));
    if (echt.isEmpty())
        return QFileInfo(pfad).absoluteFilePath();
    // A folder that resolves to "/" gives "/name", not "//name".
    return (echt == u"/"_s ? QString() : echt) + u'/' + name;
}

QString zielAufloesen(const QString& pfad)
{
    struct stat st
    {};
    // lstat sees the link itself; a link whose target cannot be resolved falls through and keeps
    // its own name, with its folder resolved.
    if (::lstat(nativ(pfad).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const QString kanonisch = echterPfad(nativ(pfad));
        if (!kanonisch.isEmpty())
            return kanonisch;
    }
    return ordnerAufloesen(pfad);
}

} // namespace plattform
