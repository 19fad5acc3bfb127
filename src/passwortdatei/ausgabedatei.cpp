#include "ausgabedatei.h"

#include "plattform/systemfehler.h"

#include "container.h"
#include "format.h"
#include "passwortdatei.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using plattform::DateiFehler;
using plattform::Schreiber;
using plattform::systemFehlerText;
using Zustand = passwortdatei::AusgabePruefung::Zustand;

namespace passwortdatei {

namespace {

// The target's folder as given (a link in it is followed, as the kernel does) and its last part,
// which is never followed.
struct Ziel
{
    QByteArray ordner;
    QByteArray name;
    QString anzeige;
};

Ziel zerlegen(const QString& pfad)
{
    Ziel z;
    z.anzeige = anzeigePfad(pfad);
    const QByteArray nativ = QFile::encodeName(pfad);
    const qsizetype schnitt = nativ.lastIndexOf('/');
    z.ordner = schnitt < 0 ? QByteArray(".") : schnitt == 0 ? QByteArray("/") : nativ.left(schnitt);
    z.name = nativ.mid(schnitt + 1);
    return z;
}

AusgabePruefung verweigert(const QString& text)
{
    return {Zustand::Verweigert, text};
}

// ".NAME<marke>" followed by the six letters or digits of a temporary name.
bool zwischenName(QByteArrayView name, QByteArrayView marke)
{
    const qsizetype stelle = name.lastIndexOf(marke);
    return name.startsWith('.') && stelle >= 1 && plattform::istTemporaerName(name, name.first(stelle + marke.size()));
}

constexpr QByteArrayView AusgabeMarke = ".ausgabe-";

// Refusals that follow from the name alone, whether or not a file is there yet.
std::optional<QString> namePruefen(const Ziel& z)
{
    if (z.name.isEmpty() || z.name == "." || z.name == "..")
        return u"„%1“ ist kein Dateiname; es wurde nichts geschrieben."_s.arg(z.anzeige);
    if (z.name.size() > 6 && z.name.startsWith('.') && z.name.endsWith(".lock"))
        return u"„%1“ ist der Name einer Sperrdatei, die eine Passwortdatei beim Speichern schützt; dorthin wird "
               u"nie geschrieben."_s.arg(z.anzeige);
    if (zwischenName(z.name, ".tresoria-") || zwischenName(z.name, AusgabeMarke))
        return u"„%1“ ist der Name einer Zwischendatei, die beim Speichern entsteht; dorthin wird nie "
               u"geschrieben."_s.arg(z.anzeige);
    return std::nullopt;
}

// A password file, plain (the signature in its header) or encrypted (the container's magic).
bool istPasswortdatei(const char* anfang, qint64 laenge)
{
    using namespace format;
    constexpr qint64 SignaturEnde = kopf::SignaturPos + SignaturLaenge;
    return container::istContainer(anfang, laenge) ||
           (laenge >= SignaturEnde && std::memcmp(anfang + kopf::SignaturPos, SignaturText, SignaturLaenge) == 0);
}

// The first bytes of the regular file st names in the folder; false when it cannot be read or
// is not that file any more.
bool anfangLesen(int ordnerFd, const char* name, const struct stat& st, QByteArray& anfang)
{
    const int fd = ::openat(ordnerFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat offen
    {};
    bool ok = ::fstat(fd, &offen) == 0 && offen.st_dev == st.st_dev && offen.st_ino == st.st_ino;
    if (ok) {
        anfang.resize(format::kopf::SignaturPos + format::SignaturLaenge);
        qsizetype gelesen = 0;
        while (gelesen < anfang.size()) {
            const ssize_t n = ::pread(fd, anfang.data() + gelesen, size_t(anfang.size() - gelesen), off_t(gelesen));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            gelesen += n;
        }
        anfang.resize(gelesen);
    }
    ::close(fd);
    return ok;
}

// What is at the name inside the open folder, without following a link there.
AusgabePruefung pruefenIn(int ordnerFd, const Ziel& z)
{
    struct stat st
    {};
    if (::fstatat(ordnerFd, z.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        return verweigert(u"„%1“ kann nicht geprüft werden (%2); es wurde nichts geschrieben."_s.arg(
            z.anzeige, systemFehlerText(errno)));
    }
    if (S_ISLNK(st.st_mode))
        return verweigert(u"„%1“ ist ein symbolischer Verweis; er wird nicht verfolgt und nichts wird "
                          u"überschrieben."_s.arg(z.anzeige));
    if (S_ISDIR(st.st_mode))
        return verweigert(u"„%1“ ist ein Ordner; es wurde nichts geschrieben."_s.arg(z.anzeige));
    if (!S_ISREG(st.st_mode))
        return verweigert(u"„%1“ ist keine gewöhnliche Datei; sie wird nicht überschrieben."_s.arg(z.anzeige));
    if (st.st_uid != ::geteuid())
        return verweigert(
            u"Die Datei „%1“ gehört einem anderen Benutzer; sie wird nicht überschrieben."_s.arg(z.anzeige));
    QByteArray anfang;
    if (!anfangLesen(ordnerFd, z.name.constData(), st, anfang))
        return verweigert(u"Die Datei „%1“ kann nicht geprüft werden; sie wird nicht überschrieben."_s.arg(z.anzeige));
    if (istPasswortdatei(anfang.constData(), anfang.size()))
        return verweigert(u"„%1“ ist eine Passwortdatei; sie wird nie überschrieben."_s.arg(z.anzeige));
    if ((st.st_mode & S_IWUSR) == 0)
        return verweigert(u"Die Datei „%1“ ist schreibgeschützt; sie wird nicht überschrieben."_s.arg(z.anzeige));
    return {Zustand::Vorhanden, {}};
}

QString vorhandenMeldung(const Ziel& z)
{
    return u"Die Datei „%1“ gibt es bereits; sie wurde nicht ersetzt."_s.arg(z.anzeige);
}

// The folder for the *at calls; one without read access is still usable through O_PATH.
int ordnerOeffnen(const QByteArray& ordner)
{
    const int fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::open(ordner.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

QByteArray temporaerStamm(const Ziel& z)
{
    QByteArray stamm = z.name;
    if (stamm.size() > 200)
        stamm.truncate(200);
    return '.' + stamm + AusgabeMarke.toByteArray();
}

// Temporary files of this target that a killed run left behind, with every secret in plain text:
// regular files of ours (mode 0600 at most) under the target's temporary names that nobody has
// written to for a while (a running export writes without pause).
void resteEntfernen(int ordnerFd, const Ziel& z)
{
    constexpr time_t Ruhe = 300; // seconds
    const int kopie = ::fcntl(ordnerFd, F_DUPFD_CLOEXEC, 0);
    DIR* verzeichnis = kopie < 0 ? nullptr : ::fdopendir(kopie);
    if (!verzeichnis) {
        if (kopie >= 0)
            ::close(kopie);
        return;
    }
    const QByteArray stamm = temporaerStamm(z);
    const time_t jetzt = ::time(nullptr);
    while (const dirent* eintrag = ::readdir(verzeichnis)) {
        const QByteArrayView name(eintrag->d_name);
        if (!name.startsWith(stamm) || !zwischenName(name, AusgabeMarke))
            continue;
        struct stat st
        {};
        // Ours never have more rights than 0600 (made so, whatever the umask): a file of the user's
        // own under such a name, with the rights the user's files get, stays.
        if (::fstatat(ordnerFd, eintrag->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && (st.st_mode & 07177u) == 0 && st.st_mtime + Ruhe < jetzt)
            ::unlinkat(ordnerFd, eintrag->d_name, 0);
    }
    ::closedir(verzeichnis);
}

// A temporary name of our own beside the target, created exclusively (a link or file planted at
// that name makes O_EXCL fail; another name is drawn then).
int temporaerAnlegen(int ordnerFd, const Ziel& z, QByteArray& name)
{
    const QByteArray stamm = temporaerStamm(z);
    static constexpr char Zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = stamm;
        for (int i = 0; i < 6; ++i)
            name += Zeichen[QRandomGenerator::system()->bounded(int(sizeof(Zeichen) - 1))];
        const int fd = ::openat(ordnerFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int umbenennen(int ordnerFd, const QByteArray& von, const QByteArray& nach, bool ersetzen)
{
    if (ersetzen)
        return ::renameat(ordnerFd, von.constData(), ordnerFd, nach.constData()) == 0 ? 0 : errno;
    return plattform::umbenennenOhneErsetzen(ordnerFd, von, nach);
}

} // namespace

AusgabePruefung ausgabeZielPruefen(const QString& ziel)
{
    const Ziel z = zerlegen(ziel);
    if (const auto meldung = namePruefen(z))
        return verweigert(*meldung);
    const int ordnerFd = ordnerOeffnen(z.ordner);
    if (ordnerFd < 0)
        return verweigert(u"Der Ordner von „%1“ kann nicht geöffnet werden (%2); es wurde nichts geschrieben."_s.arg(
            z.anzeige, systemFehlerText(errno)));
    AusgabePruefung p = pruefenIn(ordnerFd, z);
    ::close(ordnerFd);
    return p;
}

DateiFehler ausgabeSchreiben(const QString& ziel, const std::function<bool(Schreiber&, QString&)>& inhalt,
                             bool ersetzen)
{
    const Ziel z = zerlegen(ziel);
    if (const auto meldung = namePruefen(z))
        return {0, *meldung};
    const int ordnerFd = ordnerOeffnen(z.ordner);
    if (ordnerFd < 0)
        return {errno, {}};
    struct OrdnerSchliessen
    {
        int fd;
        ~OrdnerSchliessen() { ::close(fd); }
    } schliessen{ordnerFd};

    // Checked before anything is created, and again right before the rename.
    const auto zulaessig = [&](const AusgabePruefung& p) -> DateiFehler {
        if (p.verweigert())
            return {0, p.meldung};
        if (p.vorhanden() && !ersetzen)
            return {0, vorhandenMeldung(z)};
        return {};
    };
    if (DateiFehler f = zulaessig(pruefenIn(ordnerFd, z)); !f.ok())
        return f;

    resteEntfernen(ordnerFd, z);
    QByteArray temp;
    int fd = temporaerAnlegen(ordnerFd, z, temp);
    if (fd < 0)
        return {errno, {}};
    const auto abbrechen = [&](DateiFehler f) {
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(ordnerFd, temp.constData(), 0);
        return f;
    };
    struct stat neu
    {};
    if (::fstat(fd, &neu) != 0)
        return abbrechen({errno, {}});
    if (!S_ISREG(neu.st_mode) || neu.st_uid != ::geteuid())
        return abbrechen({EPERM, {}});
    // Exactly 0600 whatever the umask; a default access control list of the folder is taken off
    // again (after the mode, whose group bits already mask its entries).
    if (::fchmod(fd, 0600) != 0)
        return abbrechen({errno, {}});
    if (::fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP)
        return abbrechen({errno, {}});

    Schreiber schreiber(fd);
    QString abbruchText;
    if (!inhalt(schreiber, abbruchText) || !schreiber.leeren()) {
        if (schreiber.fehler() != 0)
            return abbrechen({schreiber.fehler(), {}});
        return abbrechen({0, abbruchText.isEmpty() ? u"Abgebrochen"_s : abbruchText});
    }
    if (::fsync(fd) != 0)
        return abbrechen({errno, {}});
    const int geschlossen = ::close(fd);
    fd = -1;
    if (geschlossen != 0)
        return abbrechen({errno, {}});

    // Rename never follows a link at the target and never writes into the file it replaces; a
    // name that appears after this check is kept unless replacing was asked for.
    const AusgabePruefung jetzt = pruefenIn(ordnerFd, z);
    if (DateiFehler f = zulaessig(jetzt); !f.ok())
        return abbrechen(f);
    if (const int nr = umbenennen(ordnerFd, temp, z.name, jetzt.vorhanden()); nr != 0)
        return abbrechen(nr == EEXIST ? DateiFehler{0, vorhandenMeldung(z)} : DateiFehler{nr, {}});
    if (::fsync(ordnerFd) != 0 && errno != EINVAL && errno != EBADF)
        return {errno, {}};
    return {};
}

QString ausgabeErsetzenFrage(const QString& ziel)
{
    return u"Die Datei „%1“ gibt es bereits.\rMöchten Sie sie ersetzen?"_s.arg(anzeigePfad(ziel));
}

} // namespace passwortdatei
