// The display font of the lists and entry fields: what the settings hold (section Font) and the
// font dialog of the menu item "Schriftart (…)", which starts at the stored font and stores the
// chosen one. Applying the font to the windows is the GUI's part (gui/anzeigeschrift.h): the
// caller hands it gespeichert() at start-up and after waehlen() returned true.
#pragma once

#include "plattform/einstellungen.h"
#include "plattform/ports.h"

namespace app {

class Schriftwahl final
{
public:
    // Sizes in points the program keeps to. Above 14 the windows' fixed places no longer hold
    // their texts; below 6 the program can no longer be read (a 1-point font would leave no way
    // back to the dialog but the settings file).
    static constexpr int KleinsteGroesse = 6;
    static constexpr int GroessteGroesse = 14;
    static constexpr int VorgabeGroesse = 8;

    Schriftwahl(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge);

    // The stored font with the defaults for what is missing or unreadable; a size that is no
    // whole number counts as 8, one outside 6..14 as the nearer limit.
    plattform::Schrift gespeichert() const;

    // The font dialog, starting at the stored font. Cancelled: nothing is written, false.
    // Otherwise face, bold and italic are stored as chosen and the size within 6..14 (above 14 with
    // a message), and the result is true: the font is to be applied. A settings file that cannot
    // be written keeps the values for this run (plattform::Einstellungen).
    bool waehlen();

    // The caption of the menu item: "Schriftart (" + face + ")".
    static QString menueText(const plattform::Schrift& schrift);

private:
    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
};

} // namespace app
