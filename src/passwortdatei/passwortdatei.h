// The operations on a password file, free of any window: testing a file (DateiPruefen), reading
// its header and entries, checking a login, creating a file, rewriting all entries, storing the
// per-file options and changing the access data. Each returns a status with the German message
// the program shows; the windows and the command-line tool decide how to show it.
//
// Every change holds the file's lock (plattform::DateiSperre) and goes through
// plattform::dateiErsetzen: the new file is written completely into a temporary file of its own
// beside the password file and then renamed over it, so the file on disk is always either the
// old or the new one, and two programs saving at once never lose each other's changes.
#pragma once

#include "container.h"
#include "datensatz.h"
#include "datum.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace passwortdatei {

enum class Status {
    Ok,
    NichtGefunden,      // file or folder missing
    ZuKurz,             // shorter than 822 bytes
    NichtLesbar,        // long enough but cannot be opened or read
    KeinePasswortdatei, // signature wrong
    Vorhanden,          // creating: the file exists already
    Ungueltig,          // a value does not fit its field
    AltesKennwortFalsch,
    SchreibFehler,
    Teilweise,        // done, but something could not be stored (options: minutes not a number)
    Verschluesselt,   // an encrypted file whose key is not held (OffeneDatei::entsperren)
    Beschaedigt,      // an encrypted file whose header is refused or whose content is damaged
    ZugangVerweigert, // entsperren: wrong master password (format 1: or a damaged file)
    HoheKosten,       // entsperren: the key derivation asks for more than the caller allows
};

struct Ergebnis
{
    Status status = Status::Ok;
    QString meldung; // the German text to show; empty for Ok
    bool ok() const { return status == Status::Ok; }
};

// The messages of this module, exactly as the program shows them.
namespace meldung {
QString nichtGefunden(const QString& pfad);
QString zuKurz();
QString nichtLesbar(const QString& systemText);
QString keinePasswortdatei();
QString altesKennwortFalsch();
QString zugangsdatenUebernommen();
QString neueDatenbankErstellt();
QString nichtErstellt(const QString& systemText);
QString verschluesselt();
QString nichtEntschluesselbar();
QString inhaltBeschaedigt();
QString ohneKennwortNichtVerschluesselbar();
QString keinSpeicherFuerSchluessel();
// The question before a derivation above the default cost, and the CLI's refusal of one.
QString hoheKostenFrage(const container::KdfKosten& kosten);
QString hoheKosten(const container::KdfKosten& kosten);
// The warning after creating or re-keying with a cost below libsodium's interactive minimum.
QString schwacheKosten(const container::KdfKosten& kosten);
// A text with a character that the file's code page lacks.
QString zeichenNichtSpeicherbar(const QString& feld, char32_t zeichen);
} // namespace meldung

// Path of a file shown to the user (native separators).
QString anzeigePfad(const QString& pfad);

// DateiPruefen: exists, is at least 822 bytes long and readable. Never creates a file.
Ergebnis dateiPruefen(const QString& pfad);

struct KopfErgebnis
{
    Ergebnis ergebnis;
    Kopfsatz kopf;
};
KopfErgebnis kopfLesen(const QString& pfad);

// Login check against a header: the name compared without blanks at its ends and without regard
// to letter case, the password without blanks at its ends and exactly. A header that does not
// decode never matches.
bool zugangPruefen(const Kopfsatz& kopf, QStringView name, QStringView kennwort);
// True when the stored master password is blank; false for a header that does not decode.
bool ohneKennwort(const Kopfsatz& kopf);
// Zeroes the encoded master password and user name of a header kept in memory (at the logout).
void kopfWischen(Kopfsatz& kopf);

// What identifies one state of a file on disk: a program that holds rows in memory compares it
// before a rewrite to find out whether someone else changed the file meanwhile.
struct Dateistand
{
    quint64 geraet = 0;
    quint64 inode = 0;
    qint64 groesse = -1;
    qint64 geaendertNs = 0;
    quint64 pruefsumme = 0; // over every byte
    bool bekannt() const { return groesse >= 0; }
    friend bool operator==(const Dateistand&, const Dateistand&) = default;
};

// The state of the file now; unknown (groesse -1) when it cannot be read.
Dateistand dateistandLesen(const QString& pfad);

struct Ladung
{
    Ergebnis ergebnis; // the DateiPruefen result or a read error
    Kopfsatz kopf;
    std::vector<Zeile> zeilen;
    int manipuliert = 0; // rows shown as tampered with
    bool hatEintraege = false;
    bool fehlerfrei = false; // no damaged code, no broken date, no bytes after the last whole record
    Dateistand stand;        // the file as it was read
};

// EintraegeLaden without the window: all records in file order. A record whose DatenbankID
// differs from datenbankId becomes the tampered row, which keeps the record's bytes. Bytes after
// the last whole record are no entry; they make the load not error free and every save keeps
// them as they are.
Ladung eintraegeLesen(const QString& pfad, std::int16_t datenbankId, const DatumsFormat& format = DatumsFormat());
// The same with the header's own database number.
Ladung dateiLesen(const QString& pfad, const DatumsFormat& format = DatumsFormat());

// One record as the list would show it, decoded without allocating: the views are valid only
// during the call that receives them.
struct ZeilenAnsicht
{
    std::array<QStringView, SpaltenAnzahl> zellen;
    bool fremd = false; // the tampered row
};

struct Durchlauf
{
    Ergebnis ergebnis;
    int manipuliert = 0;
    bool fehlerfrei = false;
};

// The rows of eintraegeLesen in file order, handed one by one to besuch instead of being kept:
// listings of huge files then need neither the memory nor the allocations of every row.
Durchlauf eintraegeDurchlaufen(const QString& pfad, std::int16_t datenbankId, const DatumsFormat& format,
                               const std::function<void(const ZeilenAnsicht&)>& besuch);

// Encrypted files. A file that begins with the container's magic (container.h) is encrypted:
// every operation works on its decrypted image as on a plain file, with the key an OffeneDatei
// (offenedatei.h) holds after entsperren; without it they return Status::Verschluesselt. Every
// save of an encrypted file writes it encrypted again (fresh nonce, same key); a plain file stays
// plain until the user asks otherwise.
//
// The functions here that take a path open the file for that one call (an OffeneDatei without a
// key): enough for plain files, tests and tools; a program that keeps a file open holds an
// OffeneDatei.

struct Verschluesselung
{
    Ergebnis ergebnis; // read error, or Status::Beschaedigt with the header's refusal
    bool verschluesselt = false;
    container::Kopf kopf; // when verschluesselt
};
// Reads only the container header (no password needed).
Verschluesselung verschluesselungLesen(const QString& pfad);

struct NeueDatei
{
    QString bezeichnung;
    QString name;
    QString kennwort;
    QDateTime erstellt = QDateTime::currentDateTime();
    std::optional<container::KdfKosten> verschluesseln{}; // none: a plain file
};

// DateiAnlegen: writes the header of a new, empty file (mode 0600). An existing file is replaced
// only with ueberschreiben; without it, a file that appears at the path meanwhile stays and the
// creation fails.
// datenbankId: the database number 0..31999; none: drawn from the second of daten.erstellt.
Ergebnis dateiAnlegen(const QString& pfad, const NeueDatei& daten, bool ueberschreiben,
                      std::optional<std::int16_t> datenbankId = std::nullopt);

// EintraegeSpeichern: rewrites all entries from the rows, keeping the header byte for byte, the
// bytes of tampered rows and any bytes after the last whole record. A row with a cell longer
// than its field or a character the file cannot hold is refused before anything is written.
Ergebnis eintraegeSpeichern(const QString& pfad, const std::vector<Zeile>& zeilen);

// EinstellungenSpeichern: options 0..10 and the auto-logout minutes into the header. A minutes
// text that is no whole number from -32768 to 32767 keeps the stored minutes (Status::Teilweise).
Ergebnis einstellungenSpeichern(const QString& pfad, const std::array<bool, OptionenAnzahl>& optionen,
                                const QString& autoLogoutText);

struct Zugangsdaten
{
    QString bezeichnung;
    QString name;
    QString altesKennwort; // compared untrimmed with the stored one trimmed
    QString neuesKennwort;
    enum class Art { Beibehalten, Verschluesseln, Entschluesseln };
    Art verschluesselung = Art::Beibehalten;
    std::optional<container::KdfKosten> kosten{}; // for an encrypted result; default: the file's or the standard
};

// ZugangsdatenAendern: rewrites label, user name and master password; entries stay unchanged.
// An encrypted result gets a new salt and a key derived from the new password.
Ergebnis zugangsdatenAendern(const QString& pfad, const Zugangsdaten& daten);

// Writes the file's image, unchanged byte for byte, encrypted under a new salt and key from the
// master password with the given cost, or plain (kosten none). kennwort must be the file's.
Ergebnis verschluesselungAendern(const QString& pfad, QStringView kennwort, std::optional<container::KdfKosten> kosten);

} // namespace passwortdatei
