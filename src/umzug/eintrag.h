// One entry as it comes from another password manager or a browser, already mapped onto the
// columns of a password file, and the small rules the mappings share: the host of a web address,
// what looks like an e-mail address, dates in the sources' forms, and the lines that carry the
// e-mail address and customer number through formats that have no column for them.
#pragma once

#include "passwortdatei/spalte.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <QByteArrayView>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace umzug {

inline constexpr int FelderAnzahl = passwortdatei::nr(passwortdatei::Spalte::Datum); // the eight text columns

// A value of the source that neither a column nor a line of the notes carries.
struct Verlust
{
    enum class Art {
        Anhang,   // an attached file
        Unlesbar, // a protected value that is no base64 of UTF-8 text (encrypted with a key the file lacks)
    };
    Art art = Art::Anhang;
    QString name; // the attachment's file name or the field's name
    friend bool operator==(const Verlust&, const Verlust&) = default;
};

struct Eintrag
{
    std::array<QString, FelderAnzahl> felder; // indexed like the columns, as the source has them
    std::optional<QDate> geaendert;           // the source's change date, if it has one
    std::vector<Verlust> verluste;            // what the entry had that no cell can take

    QString& operator[](passwortdatei::Spalte s) { return felder[std::size_t(passwortdatei::nr(s))]; }
    const QString& operator[](passwortdatei::Spalte s) const { return felder[std::size_t(passwortdatei::nr(s))]; }
    friend bool operator==(const Eintrag&, const Eintrag&) = default;
};

// Where the entries come from; each has its name for --format.
enum class Quelle { Unbekannt, KeePassXC, Bitwarden, Firefox, Chrome, KeePassXml };

// What a source file held: its entries in file order, or why it could not be read.
struct Einlesung
{
    QString fehler;
    Quelle quelle = Quelle::Unbekannt;
    std::vector<Eintrag> eintraege;
    int andereArt = 0; // records that are no login (Bitwarden notes, cards, identities)
    bool ok() const { return fehler.isEmpty(); }
};

// "https://login.example.org:8443/x" -> "login.example.org"; empty when there is no host.
QString hostAusAdresse(QStringView adresse);
// name@host.tld without blanks.
bool siehtWieEmailAus(QStringView text);

// Where an export writes its UTF-8 bytes, piece by piece; false stops the export.
using Senke = std::function<bool(QByteArrayView)>;

// Text gathered for a Senke and handed on in pieces of about a mebibyte, so that a large export
// never holds the whole document.
class Stueckweise final
{
public:
    explicit Stueckweise(const Senke& senke) : m_senke(senke) { m_text.reserve(Stueck + 4096); }
    QString& text() { return m_text; }
    // After each entry: hands the text on once it is large enough.
    bool weiter() { return m_text.size() < Stueck || abgeben(); }
    bool abgeben();

private:
    static constexpr qsizetype Stueck = 1 << 19;
    const Senke& m_senke;
    QString m_text;
};

// "2026-12-05T00:00:00Z" for a stored day value (today for a value that is no date), made once
// per day.
class Zeitstempel final
{
public:
    const QString& text(double datum);

private:
    QHash<qint64, QString> m_texte;
};

// ISO 8601 date and time ("2026-12-05T18:00:00Z", also without time or zone) -> the UTC day.
std::optional<QDate> isoTag(QStringView text);
// Milliseconds since 1970 (Firefox) -> the UTC day.
std::optional<QDate> millisekundenTag(QStringView text);

// Fills the e-mail field from an e-mail-looking user name, then takes the lines "E-Mail: …" and
// "Kundennummer: …" from the end of the notes into their fields (an export writes them there).
void zusatzAusNotizen(Eintrag& e);
// True when the notes themselves end with such a line: an export then writes both fields
// explicitly, so that the line stays in the notes when the file is read back.
bool zusatzZeileAmEnde(QStringView notizen);
// The notes with those lines appended where the fields differ from what zusatzAusNotizen derives
// (both of them where the notes end with such a line).
QString notizenMitZusatz(const QString& notizen, const QString& nutzer, const QString& email,
                         const QString& kundennummer);
// Appends "Name: Wert" as a line to the notes (for values that have no column, such as TOTP);
// the value as it is, nothing for an empty one.
void notizAnhaengen(Eintrag& e, const QString& name, const QString& wert);

} // namespace umzug
