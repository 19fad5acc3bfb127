/*
 * Reads the source files of an import, bounded in size. regulaerOeffnen is the gate used by both
 * readers: it opens the path without blocking, checks the opened descriptor with fstat, and
 * refuses anything but a regular file, leaving a German reason. dateiBegrenztLesen reads a whole
 * file into memory through that gate. Quellstrom wraps the descriptor as a sequential QIODevice
 * whose readData stops at m_grenze. That limit starts as the size found at opening and can be
 * changed by begrenzen. At the limit, readData reads one byte further to tell whether the file has
 * grown.
 */
#include "quelldatei.h"

#include "passwortdatei/passwortdatei.h"
#include "plattform/systemfehler.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace umzug {

namespace {

// Serves both as the growth step of the buffer (4 MiB) and as the unit in which the limit is shown
// in the refusal text.
constexpr qint64 MiB = qint64(1) << 20;

const QString NurExporte = u"importiert werden nur Exportdateien"_s;

// Called only for a type that is not a regular file; any kind other than a directory, FIFO or
// socket is called a device.
QString artText(mode_t art)
{
    if (S_ISDIR(art))
        return u"ein Ordner"_s;
    if (S_ISFIFO(art))
        return u"eine benannte Pipe"_s;
    if (S_ISSOCK(art))
        return u"ein Socket"_s;
    return u"ein Gerät"_s;
}

QString leseFehlerText(const QString& pfad, int nummer)
{
    return u"Die Datei %1 kann nicht gelesen werden: %2"_s.arg(passwortdatei::anzeigePfad(pfad),
                                                               plattform::systemFehlerText(nummer));
}

// Opens a regular file without blocking (opening a named pipe would otherwise wait for a writer);
// the descriptor, or -1 with the German reason in fehler. Its size in groesse.
int regulaerOeffnen(const QString& pfad, const QString& nurText, qint64& groesse, QString& fehler)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO. O_CLOEXEC keeps the descriptor out of
    // child processes, and O_NOCTTY stops a terminal from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        fehler = leseFehlerText(pfad, errno);
        return -1;
    }
    struct stat info
    {};
    // fstat works on the descriptor, not the path, so the object that was checked is the one that
    // is read.
    if (::fstat(fd, &info) != 0) {
        fehler = leseFehlerText(pfad, errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        fehler = u"%1 ist keine gewöhnliche Datei, sondern %2; %3."_s.arg(passwortdatei::anzeigePfad(pfad),
                                                                          artText(info.st_mode), nurText);
        ::close(fd);
        return -1;
    }
    groesse = info.st_size;
    return fd;
}

} // namespace

Quelldatei dateiBegrenztLesen(const QString& pfad, qint64 grenze, const QString& zuGrossText, const QString& nurText)
{
    Quelldatei q;
    qint64 groesse = 0;
    const int fd = regulaerOeffnen(pfad, nurText, groesse, q.fehler);
    if (fd < 0)
        return q;
    // Closes the descriptor on every return below, including the refusal by size.
    struct Schliessen
    {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    // The size comes from fstat at opening, so a file that is too large is refused before any byte
    // is read.
    if (groesse > grenze) {
        q.fehler = zuGrossText;
        return q;
    }
    // The file may grow while it is read: never more than the limit and one byte.
    q.daten.resize(qsizetype(groesse) + 1);
    qsizetype gelesen = 0;
    for (;;) {
        // The buffer is full. With room for groesse + 1 bytes, a 10-byte file leaves the eleventh
        // slot empty, and the next read returns 0. Filling that slot means the file grew, so the
        // buffer grows; once gelesen passes grenze, the file is refused.
        if (gelesen == q.daten.size()) {
            if (gelesen > grenze) {
                q.daten.clear();
                q.fehler = zuGrossText;
                return q;
            }
            // Capped at grenze + 1, so at most one byte beyond the limit is ever read.
            q.daten.resize(std::min<qsizetype>(q.daten.size() + 4 * MiB, grenze + 1));
        }
        const ssize_t n = ::read(fd, q.daten.data() + gelesen, std::size_t(q.daten.size() - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Clearing the data means an error never comes with a partly read content.
            q.daten.clear();
            q.fehler = leseFehlerText(pfad, errno);
            return q;
        }
        if (n == 0)
            break;
        gelesen += n;
    }
    // Drops the spare room that was never filled.
    q.daten.truncate(gelesen);
    return q;
}

QString quelleZuGrossText(const QString& pfad, qint64 grenze)
{
    // Integer division: a limit of qint64(256) << 20 is shown as 256.
    return u"Die Datei %1 ist größer als %2 MiB. So große Exporte schreibt keine Passwortverwaltung; exportieren Sie "
           u"die Einträge ohne Anhänge und Verlauf."_s.arg(passwortdatei::anzeigePfad(pfad))
               .arg(grenze / MiB);
}

// The limit starts at the size found at opening, so a later growth is cut off unless begrenzen
// raises it. If the file was not opened, the device stays closed and fehler holds the reason.
Quellstrom::Quellstrom(const QString& pfad) : m_pfad(pfad)
{
    m_fd = regulaerOeffnen(pfad, NurExporte, m_groesse, m_fehler);
    m_grenze = m_groesse;
    if (m_fd >= 0)
        open(QIODevice::ReadOnly);
}

Quellstrom::~Quellstrom()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 Quellstrom::readData(char* daten, qint64 hoechstens)
{
    // Once an error is set, every further read fails, so readAll stops there.
    if (m_fd < 0 || !m_fehler.isEmpty())
        return -1;
    if (m_gelesen >= m_grenze) {
        // One byte more than allowed tells a file that grew from one that ends at the limit.
        char mehr;
        ssize_t n;
        do
            n = ::read(m_fd, &mehr, 1);
        while (n < 0 && errno == EINTR);
        // A byte beyond the limit sets zuGross and the size refusal. A failed read sets the read
        // error. Only a real end (0) returns 0.
        if (n != 0) {
            m_zuGross = n > 0;
            m_fehler = n > 0 ? quelleZuGrossText(m_pfad, m_grenze) : leseFehlerText(m_pfad, errno);
            return -1;
        }
        return 0;
    }
    for (;;) {
        // Never asks for more than the rest of the allowance. With grenze 100, gelesen 90 and
        // hoechstens 4096, it asks for 10 bytes.
        const ssize_t n = ::read(m_fd, daten, std::size_t(std::min(hoechstens, m_grenze - m_gelesen)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_fehler = leseFehlerText(m_pfad, errno);
            return -1;
        }
        m_gelesen += n;
        return n;
    }
}

// With HoechsteFeldLaenge = 1 << 20, the text says 1048576 characters.
QString feldZuLangText(qint64 zeile)
{
    return u"Zeile %1: Ein Wert ist länger als %2 Zeichen. So lange Werte schreibt keine Passwortverwaltung; die "
           u"Datei ist wohl keine Exportdatei."_s.arg(zeile)
               .arg(HoechsteFeldLaenge);
}

} // namespace umzug
