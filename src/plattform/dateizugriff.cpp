#include "dateizugriff.h"

#include "systemfehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace plattform {

namespace {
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
    }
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

bool Schreiber::schreiben(const char* daten, qsizetype laenge)
{
    if (m_fehler != 0)
        return false;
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
    if (m_fehler != 0)
        return nullptr;
    if (m_puffer.size() + laenge > PufferGroesse && !leeren())
        return nullptr;
    const qsizetype alt = m_puffer.size();
    m_puffer.resize(alt + laenge);
    return m_puffer.data() + alt;
}

bool Schreiber::leeren()
{
    qsizetype erledigt = 0;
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

DateiFehler dateiErsetzen(const QString& ziel, const QString& temporaerName,
                          const std::function<bool(Schreiber&, QString&)>& inhalt, std::optional<unsigned> modus)
{
    const QFileInfo zielInfo(ziel);
    const QString ordner = zielInfo.absolutePath();
    const QString temp = ordner + u'/' + temporaerName;
    const QByteArray tempNativ = nativ(temp);
    const QByteArray zielNativ = nativ(zielInfo.absoluteFilePath());

    unsigned rechte = 0600;
    struct stat st
    {};
    if (::stat(zielNativ.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return {EISDIR, {}};
        rechte = st.st_mode & 0777;
    }
    if (modus)
        rechte = *modus;

    // A temporary file left by an interrupted save is replaced; anything else at that name
    // (a link, a folder, a device) is not ours to remove.
    if (::lstat(tempNativ.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return {0, u"„%1“ ist keine gewöhnliche Datei; das Speichern wurde abgebrochen und nichts verändert."_s.arg(
                           QDir::toNativeSeparators(temp))};
        if (::unlink(tempNativ.constData()) != 0)
            return {errno, {}};
    } else if (errno != ENOENT) {
        return {errno, {}};
    }

    const int fd = ::open(tempNativ.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {errno, {}};

    DateiFehler fehler;
    auto abbrechen = [&](DateiFehler f) {
        ::close(fd);
        ::unlink(tempNativ.constData());
        return f;
    };

    if (::fchmod(fd, rechte) != 0)
        return abbrechen({errno, {}});

    Schreiber schreiber(fd);
    QString abbruchText;
    const bool fertig = inhalt(schreiber, abbruchText);
    if (!fertig || !schreiber.leeren()) {
        if (schreiber.fehler() != 0)
            return abbrechen({schreiber.fehler(), {}});
        return abbrechen({0, abbruchText.isEmpty() ? u"Abgebrochen"_s : abbruchText});
    }
    if (::fsync(fd) != 0)
        return abbrechen({errno, {}});
    if (::close(fd) != 0) {
        const int nr = errno;
        ::unlink(tempNativ.constData());
        return {nr, {}};
    }
    if (::rename(tempNativ.constData(), zielNativ.constData()) != 0) {
        const int nr = errno;
        ::unlink(tempNativ.constData());
        return {nr, {}};
    }
    // Make the rename itself durable.
    const int ordnerFd = ::open(nativ(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerFd >= 0) {
        if (::fsync(ordnerFd) != 0 && errno != EINVAL)
            fehler = {errno, {}};
        ::close(ordnerFd);
    }
    return fehler;
}

QString zielAufloesen(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (info.isSymLink()) {
        const QString kanonisch = info.canonicalFilePath();
        if (!kanonisch.isEmpty())
            return kanonisch;
    }
    return info.absoluteFilePath();
}

} // namespace plattform
