// The main window's per-file options (the check boxes Check_Option) and its entry commands (the
// buttons cmd_Befehle) by what they do. One table gives each its number: for an option the index
// of its check box, which is also its place in the header's Optionen; for a command the index of
// its button and, for the four a double click can run, the value that chooses it under
// Setup/RoList_Doppelklick. Every other place names options and commands by these enums.
#pragma once

#include "passwortdatei/spalte.h"

#include <array>
#include <optional>

namespace sitzung {

enum class Option {
    AutomatischSchliessen,  // "Passwortdatei automatisch nach" (with Combo_AutoLogout)
    UnsichtbarStarten,      // "Übersicht unsichbar starten"
    Andersfarbig,           // "Bezeichnung andersfarbig darstellen"
    Gitter,                 // "Übersicht mit Gitter"
    ProgrammBeenden,        // "nach schließen, Programm beenden"
    Fettschrift,            // "Bezeichnung in Fettschrift darstellen"
    PasswortVerstecken,     // "Spalte "Passwort" verstecken (Breite = 0)"
    PasswortNachVerstecken, // "aller 15 sekunden auf Versteckt setzen"
    ZumSperrenAuffordern,   // "zum Sperren auffordern"
    ZurUebersicht,          // "nach öffnen zur Übersicht wechseln"
    Reserve,                // "Reserve"
};

enum class Befehl {
    NeuerEintrag, // "&neuer Eintrag"
    Aendern,      // "&Ändern"
    Loeschen,     // "&Löschen"
    Suchen,       // "&Suchen"
    Webseite,     // "zur &Webseite"
    Drucken,      // "&Drucken"
    Betrachten,   // "&Betrachten"
    Schutz,       // "Schutz &EIN" / "Schutz &AUS"
};

struct OptionsNummer
{
    Option option;
    int index; // Check_Option and the header's Optionen
};

struct BefehlsNummer
{
    Befehl befehl;
    int index;                      // cmd_Befehle
    std::optional<int> doppelklick; // the value under Setup/RoList_Doppelklick that runs it
};

inline constexpr std::array<OptionsNummer, passwortdatei::OptionenAnzahl> OptionsNummern{{
    {Option::AutomatischSchliessen, 0},
    {Option::UnsichtbarStarten, 1},
    {Option::Andersfarbig, 2},
    {Option::Gitter, 3},
    {Option::ProgrammBeenden, 4},
    {Option::Fettschrift, 5},
    {Option::PasswortVerstecken, 6},
    {Option::PasswortNachVerstecken, 7},
    {Option::ZumSperrenAuffordern, 8},
    {Option::ZurUebersicht, 9},
    {Option::Reserve, 10},
}};

inline constexpr int BefehleAnzahl = 8;

inline constexpr std::array<BefehlsNummer, BefehleAnzahl> BefehlsNummern{{
    {Befehl::NeuerEintrag, 0, std::nullopt},
    {Befehl::Aendern, 1, 1},
    {Befehl::Loeschen, 2, 3},
    {Befehl::Suchen, 3, std::nullopt},
    {Befehl::Webseite, 4, 2},
    {Befehl::Drucken, 5, std::nullopt},
    {Befehl::Betrachten, 6, 0},
    {Befehl::Schutz, 7, std::nullopt},
}};

// Every enum value stands in its table once, and the numbers are 0 … size-1, each once; so the
// look-ups below always find their value (the compiler checks it here).
template <typename Enum, typename Tabelle>
constexpr bool tabelleVollstaendig(const Tabelle& tabelle, Enum (*eintrag)(const typename Tabelle::value_type&))
{
    const int n = int(tabelle.size());
    for (int wert = 0; wert < n; ++wert) {
        int alsEnum = 0;
        int alsNummer = 0;
        for (const auto& zeile : tabelle) {
            alsEnum += int(eintrag(zeile)) == wert;
            alsNummer += zeile.index == wert;
        }
        if (alsEnum != 1 || alsNummer != 1)
            return false;
    }
    return true;
}
static_assert(tabelleVollstaendig<Option>(OptionsNummern, [](const OptionsNummer& o) { return o.option; }));
static_assert(tabelleVollstaendig<Befehl>(BefehlsNummern, [](const BefehlsNummer& b) { return b.befehl; }));

constexpr int nr(Option option)
{
    for (const OptionsNummer& o : OptionsNummern) {
        if (o.option == option)
            return o.index;
    }
    return 0; // not reached: every option is in the table
}

constexpr int nr(Befehl befehl)
{
    for (const BefehlsNummer& b : BefehlsNummern) {
        if (b.befehl == befehl)
            return b.index;
    }
    return 0; // not reached: every command is in the table
}

// The option of check box index; none outside 0..10.
constexpr std::optional<Option> optionMitNummer(int index)
{
    for (const OptionsNummer& o : OptionsNummern) {
        if (o.index == index)
            return o.option;
    }
    return std::nullopt;
}

// The command a double click runs for the value stored under Setup/RoList_Doppelklick; none for
// any other value.
constexpr std::optional<Befehl> doppelklickBefehl(int wert)
{
    for (const BefehlsNummer& b : BefehlsNummern) {
        if (b.doppelklick == wert)
            return b.befehl;
    }
    return std::nullopt;
}

} // namespace sitzung
