// The two record layouts of a password file, read and written field by field as
// little-endian bytes: the header Kopfsatz (record 1) and the entry Datensatz (records 2 …),
// and the conversion between an entry record and a row of the entry table.
#pragma once

#include "kodierung.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace passwortdatei {

class DatumsFormat;

// One row of the entry table: the nine cells in column order.
using Zeile = std::array<QString, 9>;

struct Kopfsatz
{
    QByteArray Kennung;     // 46 bytes as on disk
    QByteArray Bezeichnung; // 50 bytes as on disk (Windows-1252, blank padded)
    std::int16_t DatenbankID = 0;
    KopfCodes Kennwort{};
    KopfCodes Benutzer{};
    std::int16_t AutoLogout = 0;
    double Erstellt = 0.0;
    std::array<std::int16_t, 20> Optionen{};
    std::array<std::int16_t, 20> Reserve{};
    QByteArray Signatur; // 10 bytes
    QByteArray Rest;     // 619 bytes

    // daten must hold format::SatzLaenge bytes.
    static Kopfsatz lesen(const char* daten);
    void schreiben(char* ziel) const;
    QByteArray bytes() const;

    bool signaturGueltig() const;
    QString bezeichnung() const;             // decoded, blanks trimmed
    std::optional<QString> kennwort() const; // untrimmed, nullopt when not decodable
    std::optional<QString> benutzer() const;
};

// Header of a new file. Returns std::nullopt when a text exceeds its field.
std::optional<Kopfsatz> neuerKopf(QStringView bezeichnung, QStringView name, QStringView kennwort,
                                  const QDateTime& erstellt, std::int16_t datenbankId);

// The database number of a new file: drawn from a generator seeded with the square of the
// current second, 0..31999.
std::int16_t datenbankIdZiehen(int sekunde);

struct Datensatz
{
    std::int16_t DatenbankID = 0;
    double Datum = 0.0;
    std::array<char, 15> Kategorie{}; // Windows-1252, blank padded
    std::array<std::int16_t, 50> Bezeichnung{};
    std::array<std::int16_t, 50> Benutzername{};
    std::int16_t Reserve1 = 0;
    std::array<std::int16_t, 50> Passwort{};
    std::int16_t Reserve2 = 0;
    std::array<std::int16_t, 50> Email{};
    std::int16_t Reserve3 = 0;
    std::array<std::int16_t, 50> Kundennummer{};
    std::int16_t Reserve4 = 0;
    std::array<std::int16_t, 50> Webseite{};
    std::int16_t Reserve5 = 0;
    std::array<std::int16_t, 150> Sonstiges{};
    std::int16_t Reserve6 = 0;

    static Datensatz lesen(const char* daten);
    void schreiben(char* ziel) const;

    std::int16_t* codes(Feld feld);
    const std::int16_t* codes(Feld feld) const;
};

// Decodes a record into a row (cells trimmed, date as "dd.mmm.yyyy"). Sets fehler when a code
// or the date does not decode.
Zeile zeileAusSatz(const Datensatz& satz, const DatumsFormat& format, bool& fehler);

// The row that stands for a record of another file.
Zeile manipulierteZeile();

// Encodes a row straight into the bytes of a Datensatz (format::SatzLaenge at ziel), as a save
// stores it: cells untrimmed, the category cut to 15 characters, the date cell parsed by the
// locale's rules (a cell that is no date is stored as day 0). Returns the 0-based column of a
// cell longer than its field, or -1 when the row fits.
int zeileKodieren(const Zeile& zeile, std::int16_t datenbankId, const DatumsFormat& format, char* ziel);

} // namespace passwortdatei
