// The one JSON writer of tresoria-cli: objects and arrays laid out four spaces a level, as ls,
// search and show print them, with the keys of the command line's own table.
#pragma once

#include "ausgabe.h"

#include "dialoge/staerke.h"
#include "passwortdatei/spalte.h"

#include <QStringView>

#include <array>
#include <string>
#include <vector>

namespace cli {

namespace jsonschluessel {
// The keys of a row: its number, the nine columns in column order, the strength of show --staerke.
inline constexpr const char* Nr = "Nr";
inline constexpr std::array<const char*, passwortdatei::SpaltenAnzahl> Spalten = {
    "Bezeichnung", "Kategorie",         "Benutzername", "Passwort",       "Kundennummer",
    "Webseite",    "hinterlegte Email", "sonstiges",    "letzte Änderung"};
inline constexpr const char* Staerke = "Stärke";
inline constexpr const char* Staerkestufe = "Stärkestufe";
} // namespace jsonschluessel

class JsonSchreiber final
{
public:
    explicit JsonSchreiber(Ausgabe& aus) : m_aus(aus) {}

    JsonSchreiber& listeAnfangen() { return anfangen('['); }
    JsonSchreiber& listeBeenden() { return beenden(']'); }
    JsonSchreiber& objektAnfangen() { return anfangen('{'); }
    JsonSchreiber& objektBeenden() { return beenden('}'); }
    // A member of the open object; keys are the program's own and need no escapes.
    JsonSchreiber& feld(const char* schluessel, QStringView text);
    JsonSchreiber& feld(const char* schluessel, long long zahl);

private:
    JsonSchreiber& anfangen(char klammer);
    JsonSchreiber& beenden(char klammer);
    // Writes the separator and the indentation before the next element of the open level, and
    // the key when one is given, as one piece.
    void element(const char* schluessel = nullptr);
    void einruecken(std::string& ziel) const;

    Ausgabe& m_aus;
    std::vector<bool> m_leer; // per open level: nothing in it yet
    std::string m_stueck;     // the piece being prepared, kept to spare an allocation per field
};

// One row as an object: its number (as ls counts), the nine columns (the password PROTECTED
// unless shown) and, with staerke, its word and level.
void zeileSchreiben(JsonSchreiber& json, int nummer, const std::array<QStringView, passwortdatei::SpaltenAnzahl>& z,
                    bool passwortZeigen, const dialoge::Staerke* staerke = nullptr);

} // namespace cli
