// Merging the entries of a second password file (the source, e.g. a sync service's conflict copy)
// into the open one (the target), as plain functions on rows. The file format has no entry
// identifiers, so the rules look only at what an entry holds:
//
// - an entry equal in both (all eight text fields; the date aside) appears once;
// - an entry only in the target stays, an entry only in the source is added. A deletion on one
//   side cannot be told from an addition on the other, so nothing is ever deleted: an entry one
//   side deleted comes back when the other side still has it;
// - an entry of the source that looks like an entry of the target changed on both sides (same
//   label and user name, or same label and web address, letter case aside, other fields
//   different) is a conflict. The user chooses for the whole merge: keep both, or keep the newer
//   by the date of the last change (the older target version is handed back for a report; an
//   older source version stays in the source; on the same day both are kept), or cancel;
// - tampered or foreign rows of either side are kept as their bytes; the source's are added once
//   unless the target holds the same bytes.
//
// Each row of either side pairs with at most one row of the other, so duplicates within one file
// survive as often as the side that has more of them holds them.
#pragma once

#include "passwortdatei/datensatz.h"

#include <cstdint>
#include <vector>

namespace sitzung {

using passwortdatei::Zeile;

// Two rows that look like the same entry changed on both sides: indexes into target and source.
struct Konflikt
{
    int ziel = -1;
    int quelle = -1;
    friend bool operator==(const Konflikt&, const Konflikt&) = default;
};

struct Vergleich
{
    int gleich = 0;                  // source rows with an equal row in the target
    std::vector<int> nurQuelle;      // source rows only in the source, in source order
    int fremd = 0;                   // of nurQuelle: tampered or foreign rows (kept as bytes)
    std::vector<Konflikt> konflikte; // in source order
    int nurZiel = 0;                 // target rows the source lacks (they stay)
    // Nothing of the source is missing in the target.
    bool nichtsNeues() const { return nurQuelle.empty() && konflikte.empty(); }
};

Vergleich vergleichen(const std::vector<Zeile>& ziel, const std::vector<Zeile>& quelle);

enum class Konfliktwahl { Beide, Neuere };

struct Zusammenfuehrung
{
    // The target's rows in their order (with Neuere a newer source version in the place of the
    // older one), then the source rows added, in source order.
    std::vector<Zeile> zeilen;
    std::vector<Zeile> aeltere; // target versions replaced by a newer source version
    int hinzugefuegt = 0;       // source rows added (only in the source, or a conflict kept twice)
    int ersetzt = 0;            // target rows replaced by a newer source version
    int quelleAelter = 0;       // conflicts whose source version is older: it stays in the source only
    int gleicherTag = 0;        // conflicts changed on the same day on both sides: both kept
};

// The result of the comparison v of ziel and quelle under the choice; zielId is the target's
// database number (a source row kept as its bytes because it did not decode without loss gets it,
// so that it stays an entry of the target and does not turn into a tampered row).
Zusammenfuehrung zusammenfuehren(const std::vector<Zeile>& ziel, const std::vector<Zeile>& quelle, const Vergleich& v,
                                 Konfliktwahl wahl, std::int16_t zielId);

// The same conflicts after the target was read again (the source is read once): the same source
// rows against target rows of the same content.
bool gleicheKonflikte(const std::vector<Zeile>& zielVorher, const std::vector<Konflikt>& vorher,
                      const std::vector<Zeile>& zielJetzt, const std::vector<Konflikt>& jetzt);

// The texts the program and tresoria-cli show (German, lines without their end).
namespace zusammenfuehrungstext {
// One conflict: the label, user name and web address, the two dates and the fields that differ.
QString konflikt(const Zeile& ziel, const Zeile& quelle);
// What the comparison found, before anything is written.
QString vergleich(const Vergleich& v);
// What a merge did.
QString ergebnis(const Zusammenfuehrung& z);
// Why nothing is ever deleted.
QString nieLoeschen();
} // namespace zusammenfuehrungstext

} // namespace sitzung
