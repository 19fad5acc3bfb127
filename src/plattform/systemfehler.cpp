/*
 * Maps an errno value to a German text for the user. Each known number, or a group of numbers the
 * user cannot tell apart, gets its own text; any other number falls back to a generic text that
 * names it.
 */
#include "systemfehler.h"

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace plattform {

QString systemFehlerText(int nr)
{
    switch (nr) {
    // Zero gets the unknown-error text rather than the fallback "Systemfehler 0".
    case 0:
        return u"Unbekannter Fehler"_s;
    // Permission denied and operation not permitted read the same to the user.
    case EACCES:
    case EPERM:
        return u"Zugriff verweigert"_s;
    case ENOENT:
        return u"Datei oder Verzeichnis nicht gefunden"_s;
    case ENOSPC:
        return u"Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden"_s;
#ifdef EDQUOT
    // EDQUOT is not defined on every system, so this case is compiled only where the constant
    // exists.
    case EDQUOT:
        return u"Das Speicherkontingent ist erschöpft"_s;
#endif
    // This is what a write beyond the file-size limit returns once prozessAbsichern has SIGXFSZ
    // ignored.
    case EFBIG:
        return u"Die Datei ist zu groß"_s;
    case EROFS:
        return u"Der Datenträger ist schreibgeschützt"_s;
    case EISDIR:
        return u"Der Pfad ist ein Verzeichnis"_s;
    case ENOTDIR:
        return u"Ein Teil des Pfades ist kein Verzeichnis"_s;
    case EIO:
        return u"Ein-/Ausgabefehler beim Zugriff auf den Datenträger"_s;
    case EBUSY:
    case ETXTBSY:
        return u"Die Datei wird von einem anderen Prozess verwendet"_s;
    case ENAMETOOLONG:
        return u"Der Dateiname ist zu lang"_s;
    case ELOOP:
        return u"Zu viele symbolische Verknüpfungen im Pfad"_s;
    case EMFILE:
    case ENFILE:
        return u"Zu viele geöffnete Dateien"_s;
    case EEXIST:
        return u"Die Datei ist bereits vorhanden"_s;
    case EXDEV:
        return u"Verschieben über Datenträgergrenzen ist nicht möglich"_s;
    case ENOMEM:
        return u"Nicht genügend Arbeitsspeicher"_s;
    // EINVAL stands both for a path that is no regular file and for a bad argument, so the text
    // names both.
    case EINVAL:
        return u"Keine gewöhnliche Datei oder ungültiges Argument"_s;
    case ENXIO:
    case ENODEV:
        return u"An diesem Pfad steht ein Gerät oder Socket, keine Datei"_s;
    case EAGAIN:
        return u"Die Datei ist vorübergehend nicht verfügbar"_s;
    case EINTR:
        return u"Der Vorgang wurde unterbrochen"_s;
    case ESTALE:
        return u"Die Datei auf dem Netzlaufwerk ist nicht mehr gültig"_s;
    case ENOLCK:
        return u"Die Datei kann nicht gesperrt werden"_s;
    case EOPNOTSUPP:
        return u"Der Vorgang wird von diesem Dateisystem nicht unterstützt"_s;
    case EOVERFLOW:
        return u"Die Datei ist zu groß für diesen Vorgang"_s;
    case EMLINK:
        return u"Zu viele Verknüpfungen auf diese Datei"_s;
    case ENOTEMPTY:
        return u"Das Verzeichnis ist nicht leer"_s;
    // These three concern the program's own handling of the file rather than the disk, and share
    // one internal-error text.
    case EBADF:
    case EFAULT:
    case ESPIPE:
        return u"Interner Fehler beim Zugriff auf die Datei"_s;
    case ETIMEDOUT:
        return u"Zeitüberschreitung beim Zugriff auf die Datei"_s;
    // Each of these means the network drive cannot be reached, so they share one text.
    case ENOTCONN:
    case ECONNREFUSED:
    case EHOSTDOWN:
        return u"Das Netzlaufwerk ist nicht erreichbar"_s;
    // Any other number, for example 42, reads "Systemfehler 42".
    default:
        return u"Systemfehler %1"_s.arg(nr);
    }
}

} // namespace plattform
