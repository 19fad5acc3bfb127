// The password generator's algorithm: a password of a given length whose characters are drawn
// uniformly from the union of the chosen character classes (codes of the Windows-1252 code
// page). The dialog and the command-line tool both call it.
#pragma once

#include "plattform/zufall.h"

#include <QString>

namespace dialoge {

struct Zeichenklassen
{
    bool zahlen = true;           // "Zahlen", 0-9
    bool kleinbuchstaben = false; // "Kleinbuchstaben", a-z
    bool alleZeichen = false;     // "alle Zeichen", codes 32-191
    bool grossbuchstaben = true;  // "Großbuchstaben", A-Z
    bool keine() const { return !zahlen && !kleinbuchstaben && !alleZeichen && !grossbuchstaben; }
};

inline constexpr int GeneratorMinLaenge = 1;
inline constexpr int GeneratorMaxLaenge = 50;

QString keineZeichenklasseMeldung();

// An empty text when no class is chosen or the length is outside 1..50.
QString passwortErzeugen(const Zeichenklassen& klassen, int laenge, plattform::Zufallsquelle& zufall);

} // namespace dialoge
