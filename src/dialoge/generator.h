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
    bool alleZeichen = false;     // "alle Zeichen", codes 32-191 except DEL and the undefined 0x81, 0x8D, 0x8F, 0x90, 0x9D
    bool grossbuchstaben = true;  // "Großbuchstaben", A-Z
    bool satzzeichen = false;     // the printable ASCII punctuation (tresoria-cli --symbole)
    bool keine() const { return !zahlen && !kleinbuchstaben && !alleZeichen && !grossbuchstaben && !satzzeichen; }
};

inline constexpr int GeneratorMinLaenge = 1;
inline constexpr int GeneratorMaxLaenge = 50;

QString keineZeichenklasseMeldung();

// An empty text when no class is chosen or the length is outside 1..50.
QString passwortErzeugen(const Zeichenklassen& klassen, int laenge, plattform::Zufallsquelle& zufall);
// The same, drawn again until every chosen class occurs at least once (when the length allows it):
// uniform over the passwords that hold each class.
QString passwortMitJederKlasse(const Zeichenklassen& klassen, int laenge, plattform::Zufallsquelle& zufall);

// The defaults of tresoria-cli, where nobody sees a dialog: 20 characters of lower case, upper
// case and digits; shorter than 12 earns a warning.
inline constexpr int KommandozeileLaenge = 20;
inline constexpr int KommandozeileMindestLaenge = 12;
inline constexpr Zeichenklassen KommandozeileKlassen{true, true, false, true, false};

} // namespace dialoge
