// What the operations on a password file take and return, free of any window: testing a file
// (DateiPruefen), reading its header and entries, checking a login, creating a file, rewriting all
// entries, storing the per-file options and changing the access data. The operations themselves
// are the members of OffeneDatei (offenedatei.h). Each returns a status with the data a message
// needs (which path, the system's error, which field and character, the key's cost) and no text:
// dialoge::meldungText (dialoge/dateimeldungen.h) makes the German message from it, and the
// windows and the command-line tool decide how to show it.
//
// Every change holds the file's lock (plattform::DateiSperre) and goes through
// plattform::dateiErsetzen: the new file is written completely into a temporary file of its own
// beside the password file and then renamed over it, so the file on disk is always either the
// old or the new one, and two programs saving at once never lose each other's changes.
#pragma once

#include "container.h"
#include "datensatz.h"
#include "datum.h"

#include "plattform/dateizugriff.h"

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

// Why an operation failed, or what its success has to say, finer than the status. The comment
// names the members of Ergebnis that carry the data.
enum class Grund : std::uint8_t {
    Keiner,
    NichtGefunden,         // pfad
    ZuKurz,                // shorter than 822 bytes
    Systemfehler,          // fehler: the errno or the platform's own text (lock, rewrite)
    KeinePasswortdatei,    // signature wrong
    Verschluesselt,        // no key held
    KopfAbgelehnt,         // fehler.text: the container's refusal of its header
    NichtEntschluesselbar, // wrong key or damaged file
    InhaltBeschaedigt,     // the key fits, the content does not decrypt
    HoheKosten,            // kosten: the file's, above what the caller allows
    KeinSpeicherFuerSchluessel,
    AltesKennwortFalsch,
    Vorhanden,               // creating: the file exists already
    ZeichenNichtSpeicherbar, // zeichen in zugangsfeld, or in spalte of the row named eintrag
    ZuLang,                  // access data too long, or spalte of the row named eintrag
    KeinDatensatz,           // zeile: a tampered row whose bytes are no whole record
    OhneKennwortNichtVerschluesselbar,
    MinutenKeineZahl,       // the auto-logout minutes are no whole number (Status::Teilweise)
    MinutenUeberlauf,       // the minutes lie outside -32768..32767 (Status::Teilweise)
    ExportNichtGeschrieben, // pfad, fehler: an export file (umzug::exportieren)
};

// The operation that answered: its success and the failures of creating a file read differently.
enum class Vorgang : std::uint8_t { Sonstiger, Anlegen, Zugangsdaten, Verschluesselung };

// A text of the access data (creating a file, changing its access data).
enum class Zugangsfeld : std::uint8_t { Keins, Bezeichnung, Benutzername, Passwort, NeuesPasswort };

struct Ergebnis
{
    Status status = Status::Ok;
    Grund grund = Grund::Keiner;
    Vorgang vorgang = Vorgang::Sonstiger;
    plattform::DateiFehler fehler{};
    QString pfad{};
    QString eintrag{}; // the label of the row refused
    int zeile = -1;    // 0-based
    int spalte = -1;   // column of the entry table, 0-based
    Zugangsfeld zugangsfeld = Zugangsfeld::Keins;
    char32_t zeichen = 0;
    container::KdfKosten kosten{}; // HoheKosten; on success with schwacheKosten the new key's
    bool schwacheKosten = false;   // success: the new key's cost lies below libsodium's interactive minimum
    bool ok() const { return status == Status::Ok; }
};

// Path of a file shown to the user (native separators).
QString anzeigePfad(const QString& pfad);

// DateiPruefen: exists, is at least 822 bytes long and readable. Never creates a file. (The file
// operations themselves are the members of OffeneDatei, offenedatei.h.)
Ergebnis dateiPruefen(const QString& pfad);

struct KopfErgebnis
{
    Ergebnis ergebnis;
    Kopfsatz kopf;
};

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

// Encrypted files. A file that begins with the container's magic (container.h) is encrypted:
// every operation works on its decrypted image as on a plain file, with the key an OffeneDatei
// (offenedatei.h) holds after entsperren; without it they return Status::Verschluesselt. Every
// save of an encrypted file writes it encrypted again (fresh nonce, same key); a plain file stays
// plain until the user asks otherwise.

struct Verschluesselung
{
    Ergebnis ergebnis; // read error, or Status::Beschaedigt with the header's refusal
    bool verschluesselt = false;
    container::Kopf kopf; // when verschluesselt
};

struct NeueDatei
{
    QString bezeichnung;
    QString name;
    QString kennwort;
    QDateTime erstellt = QDateTime::currentDateTime();
    std::optional<container::KdfKosten> verschluesseln{}; // none: a plain file
};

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

} // namespace passwortdatei
