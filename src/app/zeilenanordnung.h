// Lays out one row of controls of a window (captions, values, check boxes) so that each is as
// wide as its text needs and none touches the next: the controls keep their design places where
// they fit and give way where a text needs more room than the design allowed, as a caption does
// at a wider font. Plain numbers in one unit (the window uses pixels); the window measures what
// each text needs with its font and applies the result.
#pragma once

#include <vector>

namespace app {

// What stays put when a control grows beyond its design width.
enum class Anker {
    Links,  // its left edge (a value, a check box)
    Rechts, // its right edge (a caption that ends just before its value)
    Mitte,  // its centre (a caption above its value)
};

struct Platz
{
    int links = 0;  // design place
    int breite = 0; // design width
    int bedarf = 0; // the width its text needs
    Anker anker = Anker::Links;
};

struct Spanne
{
    int links = 0;
    int breite = 0;
    int rechts() const { return links + breite; }
    bool operator==(const Spanne&) const = default;
};

// Places the controls of one row, given from left to right, between anfang and ende with at
// least abstand between neighbours:
// 1. each as wide as its design width or its text, whichever is more, grown from its anchor,
//    pushed right by its left neighbour, then pulled left where the row would pass its end;
// 2. if that does not fit, each as wide as its text alone;
// 3. if even that does not fit, from anfang on, and what passes ende is cut off.
std::vector<Spanne> zeileAnordnen(const std::vector<Platz>& zeile, int anfang, int ende, int abstand);

// The least room (from anfang to ende) in which zeileAnordnen cuts nothing off.
int zeilenBreite(const std::vector<Platz>& zeile, int abstand);

} // namespace app
