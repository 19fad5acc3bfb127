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

constexpr qint64 MiB = qint64(1) << 20;

QString zuGross(const QString& pfad)
{
    return u"Die Datei %1 ist größer als %2 MiB. So große Exporte schreibt keine Passwortverwaltung; exportieren Sie "
           u"die Einträge ohne Anhänge und Verlauf."_s.arg(passwortdatei::anzeigePfad(pfad))
               .arg(HoechsteDateiGroesse / MiB);
}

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

} // namespace

Quelldatei quelldateiLesen(const QString& pfad)
{
    return dateiBegrenztLesen(pfad, HoechsteDateiGroesse, zuGross(pfad), u"importiert werden nur Exportdateien"_s);
}

Quelldatei dateiBegrenztLesen(const QString& pfad, qint64 grenze, const QString& zuGrossText, const QString& nurText)
{
    Quelldatei q;
    const auto systemFehler = [&](int nummer) {
        q.daten.clear();
        q.fehler = u"Die Datei %1 kann nicht gelesen werden: %2"_s.arg(passwortdatei::anzeigePfad(pfad),
                                                                       plattform::systemFehlerText(nummer));
        return q;
    };
    // Without blocking: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return systemFehler(errno);
    struct Schliessen
    {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        return systemFehler(errno);
    if (!S_ISREG(info.st_mode)) {
        q.fehler = u"%1 ist keine gewöhnliche Datei, sondern %2; %3."_s.arg(passwortdatei::anzeigePfad(pfad),
                                                                            artText(info.st_mode), nurText);
        return q;
    }
    if (info.st_size > grenze) {
        q.fehler = zuGrossText;
        return q;
    }
    // The file may grow while it is read: never more than the limit and one byte.
    q.daten.resize(qsizetype(info.st_size) + 1);
    qsizetype gelesen = 0;
    for (;;) {
        if (gelesen == q.daten.size()) {
            if (gelesen > grenze) {
                q.daten.clear();
                q.fehler = zuGrossText;
                return q;
            }
            q.daten.resize(std::min<qsizetype>(q.daten.size() + 4 * MiB, grenze + 1));
        }
        const ssize_t n = ::read(fd, q.daten.data() + gelesen, std::size_t(q.daten.size() - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemFehler(errno);
        if (n == 0)
            break;
        gelesen += n;
    }
    q.daten.truncate(gelesen);
    return q;
}

QString feldZuLangText(qint64 zeile)
{
    return u"Zeile %1: Ein Wert ist länger als %2 Zeichen. So lange Werte schreibt keine Passwortverwaltung; die "
           u"Datei ist wohl keine Exportdatei."_s.arg(zeile)
               .arg(HoechsteFeldLaenge);
}

} // namespace umzug
