/*
 * Computes the size-following controls' positions as fixed twip offsets from the window size,
 * clamped to the minimum first, and runs one step of the closing animation per call.
 */
#include "uebersichtlayout.h"

#include <algorithm>

namespace app {

Layout layoutBerechnen(int breite, int hoehe)
{
    Layout l;
    l.fensterBreite = std::max(breite, MinBreite);
    l.fensterHoehe = std::max(hoehe, MinHoehe);
    const int w = l.fensterBreite, h = l.fensterHoehe;
    l.ssTabBreite = w + 60;
    l.ssTabHoehe = h - 1540;
    l.titelHoehe = l.ssTabHoehe - 425;
    l.listeBreite = w - 660;
    l.listeHoehe = h - 2895;
    l.befehleObenOben = h - 2370;
    l.befehleUntenOben = h - 1975;
    l.endeOben = h - 1515;
    l.endeLinks = w - 1680;
    l.logoOben = h - 1515;
    l.datenbankNameBreite = w - 660;
    l.frameBreite = w - 660;
    l.titelLabelBreite = l.frameBreite - 180;
    l.sperrenLinks = l.ssTabBreite - 1325;
    l.linieBreite = l.ssTabBreite - 960;
    return l;
}

bool schrumpfen(Rechteck& fenster, double& schritt)
{
    schritt += 1;
    // Each call steps one more than the last: from 0 the moves are 1, 2, 3 twips, the height
    // losing 2, 4, 6.
    const int s = int(schritt);
    fenster.oben += s;
    fenster.links += s;
    fenster.hoehe -= 2 * s;
    fenster.breite -= 2 * s;
    return fenster.hoehe <= 750;
}

} // namespace app
