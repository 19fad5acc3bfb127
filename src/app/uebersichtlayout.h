// The main window's layout rule: where the controls that follow the window's size go, and the
// closing animation's step on the window's rectangle. Plain functions in twips.
#pragma once

#include "sitzung/uebersichtzustand.h"

namespace app {

struct Rechteck
{
    int links = 0, oben = 0, breite = 0, hoehe = 0; // twips
    bool operator==(const Rechteck&) const = default;
};

// Positions of the controls that follow the window size, for an outer size W × H in twips.
struct Layout
{
    int fensterBreite = 0, fensterHoehe = 0; // after the minimum size
    int ssTabBreite = 0, ssTabHoehe = 0;
    int titelHoehe = 0; // both gradient title bars
    int listeBreite = 0, listeHoehe = 0;
    int befehleObenOben = 0, befehleUntenOben = 0;
    int endeLinks = 0, endeOben = 0;
    int logoOben = 0;
    int datenbankNameBreite = 0;
    int frameBreite = 0;
    int titelLabelBreite = 0; // Label_Anmeldung 6
    int sperrenLinks = 0;
    int linieBreite = 0;
};
inline constexpr int MinBreite = sitzung::FensterMinBreite;
inline constexpr int MinHoehe = sitzung::FensterMinHoehe;
Layout layoutBerechnen(int breite, int hoehe);

// One step of the closing animation on the window's outer rectangle (twips): the step counter
// grows by one, the window moves by it towards its centre and shrinks by twice it. True when the
// window is then 750 twips high or less and the program ends.
bool schrumpfen(Rechteck& fenster, double& schritt);

} // namespace app
