// The field encoding of a password file: entry fields add a per-field offset K to each
// character's Windows-1252 code, the header's user name and master password multiply it by a
// factor F. Empty positions hold the code of a blank. Decoding undoes this and reports codes
// that do not give a character (only a damaged file has them).
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace passwortdatei {

// The seven encoded entry fields in the order they stand in the record.
enum class Feld { Bezeichnung, Benutzername, Passwort, Email, Kundennummer, Webseite, Sonstiges };

struct FeldInfo
{
    int position; // byte offset in the Datensatz
    int offset;   // K
    int stellen;  // capacity in characters
    int spalte;   // 0-based column of the entry table
};

FeldInfo feldInfo(Feld feld);
inline constexpr std::array<Feld, 7> AlleFelder = {Feld::Bezeichnung,  Feld::Benutzername, Feld::Passwort, Feld::Email,
                                                   Feld::Kundennummer, Feld::Webseite,     Feld::Sonstiges};

// Removes blanks (code 32 only) from both ends, as the file's readers do.
QString blankTrim(QStringView text);

// Encodes a cell into exactly stellen codes. Returns false when the text has more characters
// than the field holds. A character the code page lacks is encoded as "?" and, when
// fremdesZeichen is given, the first such character is reported there (0 for none).
bool feldKodieren(Feld feld, QStringView text, std::int16_t* codes, char32_t* fremdesZeichen = nullptr);

// Decodes stellen codes and trims blanks. Sets fehler when a code does not give a character.
QString feldDekodieren(Feld feld, const std::int16_t* codes, bool& fehler);
// The same into ziel (room for the field's capacity), without allocating; the view points into ziel.
QStringView feldDekodierenIn(Feld feld, const std::int16_t* codes, char16_t* ziel, bool& fehler);

// Header user name (F_Benutzer) and master password (F_Kennwort): 30 positions.
enum class KopfFeld { Benutzer, Kennwort };
using KopfCodes = std::array<std::int16_t, 30>;

// Returns std::nullopt when the text has more than 30 characters.
std::optional<KopfCodes> kopfKodieren(KopfFeld feld, QStringView text);

// Untrimmed text of 30 characters, or std::nullopt when a code does not round to a character
// 0..255 (a file that is not a password file).
std::optional<QString> kopfDekodieren(KopfFeld feld, const KopfCodes& codes);

} // namespace passwortdatei
