/*
 * Computes the spans of one row in up to three passes. The first two call anordnen with a
 * different width list, and the first pass that keeps the leftmost control at or after anfang
 * wins. anordnen places controls left to right from their anchored positions, each pushed right
 * past its neighbour plus abstand. It then walks right to left, pulling each one left so it ends
 * before ende or before its right neighbour minus abstand. The last pass packs controls from
 * anfang and cuts them off at ende.
 */
#include "zeilenanordnung.h"

#include <algorithm>

namespace app {

namespace {

// Step 1 or 2 for the given widths; false when the row does not fit between anfang and ende.
bool anordnen(const std::vector<Platz>& zeile, const std::vector<int>& breiten, int anfang, int ende, int abstand,
              std::vector<Spanne>& ergebnis)
{
    const std::size_t n = zeile.size();
    ergebnis.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const Platz& p = zeile[i];
        const int b = breiten[i];
        int links = p.links;
        // A right-anchored control with links 100, breite 60 and width 80 starts at 80, so its
        // right edge stays at 160. Centred, it starts at 90.
        if (p.anker == Anker::Rechts)
            links = p.links + p.breite - b;
        else if (p.anker == Anker::Mitte)
            links = p.links + (p.breite - b) / 2;
        const int frei = i == 0 ? anfang : ergebnis[i - 1].rechts() + abstand;
        ergebnis[i] = {std::max(links, frei), b};
    }
    // Counting down with i-- > 0 lets the unsigned index reach 0 without wrapping. Pulling left
    // can push a control before anfang, and only the check below catches that.
    for (std::size_t i = n; i-- > 0;) {
        const int grenze = i + 1 == n ? ende : ergebnis[i + 1].links - abstand;
        if (ergebnis[i].rechts() > grenze)
            ergebnis[i].links = grenze - ergebnis[i].breite;
    }
    // Only the first span is checked: if it still starts at or after anfang, every later one fits
    // between its neighbours.
    return n == 0 || ergebnis[0].links >= anfang;
}

} // namespace

std::vector<Spanne> zeileAnordnen(const std::vector<Platz>& zeile, int anfang, int ende, int abstand)
{
    std::vector<int> breiten;
    for (const Platz& p : zeile)
        breiten.push_back(std::max(p.breite, p.bedarf));
    std::vector<Spanne> ergebnis;
    if (anordnen(zeile, breiten, anfang, ende, abstand, ergebnis))
        return ergebnis;
    for (std::size_t i = 0; i < zeile.size(); ++i)
        breiten[i] = zeile[i].bedarf;
    if (anordnen(zeile, breiten, anfang, ende, abstand, ergebnis))
        return ergebnis;
    int links = anfang;
    for (std::size_t i = 0; i < zeile.size(); ++i) {
        // Each width is clamped to the room left, so once links reaches ende the remaining
        // controls get width 0 at ende.
        ergebnis[i] = {links, std::clamp(ende - links, 0, breiten[i])};
        links = std::min(ende, ergebnis[i].rechts() + abstand);
    }
    return ergebnis;
}

int zeilenBreite(const std::vector<Platz>& zeile, int abstand)
{
    int breite = 0;
    for (const Platz& p : zeile)
        breite += p.bedarf;
    // For needs of 50, 60 and 70 with abstand 8, the result is 180 + 2·8 = 196.
    return zeile.empty() ? 0 : breite + int(zeile.size() - 1) * abstand;
}

} // namespace app
