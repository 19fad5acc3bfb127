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

// The JSON output of every verb is one object: the format's version and, for ls, search and
// show, the entries. Keys are fixed ASCII identifiers, dates ISO 8601, the same in every locale;
// the manual page lists them. A later version may add keys, never change one.
namespace jsonschluessel {
inline constexpr long long Version = 1;
inline constexpr const char* Format = "format";
inline constexpr const char* Eintraege = "entries";
inline constexpr const char* Datei = "file";
// A row: its number as ls counts, the nine fields by their keys in feldnamen.h, and with
// --strength its word and level.
inline constexpr const char* Nr = "row";
inline constexpr const char* Staerke = "strength";
inline constexpr const char* Staerkestufe = "strength_level";
} // namespace jsonschluessel

class JsonSchreiber final
{
public:
    explicit JsonSchreiber(Ausgabe& aus) : m_aus(aus) {}

    JsonSchreiber& listeAnfangen() { return anfangen(nullptr, '['); }
    JsonSchreiber& listeBeenden() { return beenden(']'); }
    JsonSchreiber& objektAnfangen() { return anfangen(nullptr, '{'); }
    JsonSchreiber& objektBeenden() { return beenden('}'); }
    // A member of the open object; keys are the program's own and need no escapes.
    JsonSchreiber& feld(const char* schluessel, QStringView text);
    JsonSchreiber& feld(const char* schluessel, long long zahl);
    JsonSchreiber& jaNein(const char* schluessel, bool wert);
    JsonSchreiber& leer(const char* schluessel); // null
    // A member that is an object or an array; close it with objektBeenden/listeBeenden.
    JsonSchreiber& objektAnfangen(const char* schluessel) { return anfangen(schluessel, '{'); }
    JsonSchreiber& listeAnfangen(const char* schluessel) { return anfangen(schluessel, '['); }

private:
    JsonSchreiber& anfangen(const char* schluessel, char klammer);
    JsonSchreiber& beenden(char klammer);
    // Writes the separator and the indentation before the next element of the open level, and
    // the key when one is given, as one piece.
    void element(const char* schluessel = nullptr);
    void einruecken(std::string& ziel) const;

    Ausgabe& m_aus;
    std::vector<bool> m_leer; // per open level: nothing in it yet
    std::string m_stueck;     // the piece being prepared, kept to spare an allocation per field
};

// The beginning of the output: the object with the format's version (and the entries' array
// opened, for the verbs that list entries); ende closes what anfang opened.
void ausgabeAnfangen(JsonSchreiber& json, bool mitEintraegen);
void ausgabeBeenden(JsonSchreiber& json, bool mitEintraegen);

// One row as an object: its number (as ls counts), the fields (all nine, or those in nur), the
// password PROTECTED unless shown, and with staerke its word and level. The date cell is
// expected in ISO form (DatumsFormat::iso()); an empty one is null.
void zeileSchreiben(JsonSchreiber& json, int nummer, const std::array<QStringView, passwortdatei::SpaltenAnzahl>& z,
                    bool passwortZeigen, const dialoge::Staerke* staerke = nullptr,
                    const std::vector<int>* nur = nullptr);

} // namespace cli
