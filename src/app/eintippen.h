// "Eintrag eintippen": types an entry's user name and password into the window of another program
// the user came from, as the open file's typing sequence says (dialoge/eintippfolge), instead of
// passing them through the clipboard. The main window steps aside, the flow waits until that
// window has the focus again, types key by key with the pause between keys from the settings,
// and stops at once when the focus moves elsewhere. It never types into a window of the program
// itself. The outcome is one line for the status bar; a sequence that cannot be read and a desktop
// that cannot type are told in a message, and nothing is typed.
#pragma once

#include "dialoge/eintippfolge.h"
#include "plattform/einstellungen.h"
#include "plattform/eintipper.h"
#include "plattform/ports.h"
#include "sitzung/listenmodell.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace app {

class Eintippen final
{
public:
    // How long the flow waits for the window to get the focus back.
    static constexpr int FokusWarteMs = 2000;
    static constexpr int FokusSchrittMs = 20;
    // A pause of the sequence looks at the focus this often.
    static constexpr int PauseSchrittMs = 50;

    Eintippen(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge)
        : m_einstellungen(einstellungen), m_dialoge(dialoge)
    {}

    // Types the row into the window the user came from. hauptfenster (may be null) steps aside
    // meanwhile and comes back after. Returns the status line.
    QString eintippen(plattform::Eintipper* eintipper, const sitzung::Zeile& zeile, const QString& dateipfad,
                      plattform::Fenster* hauptfenster);

    // The message where the desktop cannot type, and the status lines of the outcomes.
    static QString nichtMoeglichMeldung();
    static QString eingetipptText(const QString& bezeichnung);
    static QString eigenesFensterText();
    static QString keinFokusText();
    static QString fokusGewechseltText();
    static QString zeichenFehltText();
    // The typing hotkey found no entry for the window's title (shown shortened, control
    // characters as blanks).
    static QString keinTrefferText(const QString& titel);

private:
    enum class Ausgang { Getippt, FokusGewechselt, ZeichenFehlt };
    Ausgang schritteTippen(plattform::Eintipper& eintipper, const std::vector<dialoge::Eintippschritt>& schritte,
                           const sitzung::Zeile& zeile, std::uint64_t ziel);

    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
};

} // namespace app
