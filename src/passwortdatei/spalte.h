// The nine columns of the entry table in their order, and the counts that go with the file:
// every place that walks the columns or the per-file options uses these names.
#pragma once

namespace passwortdatei {

enum class Spalte : int {
    Bezeichnung,
    Kategorie,
    Benutzername,
    Passwort,
    Kundennummer,
    Webseite,
    Email,
    Sonstiges,
    Datum, // "letzte Änderung"
};

inline constexpr int SpaltenAnzahl = 9;
inline constexpr int OptionenAnzahl = 11; // Check_Option 0..10, kept in the header's Optionen

constexpr int nr(Spalte spalte)
{
    return static_cast<int>(spalte);
}

} // namespace passwortdatei
