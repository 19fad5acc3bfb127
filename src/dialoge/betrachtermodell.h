// Model of the entry viewer Betrachter: one entry read-only in the eight fields Info 0..7 (list
// columns 1..8), the password masked until cmd_Codieren shows it, a copy button for each field
// from the user name on, and cmd_Web to open the web address. The viewer hands nothing back.
#pragma once

#include "plattform/ports.h"

#include <QString>

#include <array>

namespace dialoge {

class BetrachterModell final : public plattform::DialogModell
{
public:
    // The fields with a copy button, and the two the viewer treats apart.
    static constexpr int ErstesKopierbares = 2, LetztesKopierbares = 7;
    static constexpr int PasswortFeld = 3, WebadresseFeld = 5;

    BetrachterModell(plattform::Dialoge& dialoge, plattform::Zwischenablage& zwischenablage,
                     plattform::Oeffner& oeffner);

    QString titel = QStringLiteral("Betrachten"); // the caller sets "letzte Änderung am " + date
    std::array<QString, 8> Info;                  // cells 1..8 of the row
    bool obenHalten = false;                      // keep the window on top ("Programm im Vordergrund")
    bool passwortSichtbar = false;                // the password is masked at first

    void cmdCodieren() { passwortSichtbar = !passwortSichtbar; }
    // roCommand i (2..7): Info[i] as plain text to the clipboard, the password also while masked.
    void kopieren(int i);
    // Opens the web address in its safe form; tells the user when there is none or it is refused.
    void cmdWeb();
    void cmdEnde() { m_geschlossen = true; }
    // cmd_Eintippen: the viewer closes, and the entry is typed into the window the user came from.
    void cmdEintippen()
    {
        m_eintippen = true;
        m_geschlossen = true;
    }
    bool eintippenGewaehlt() const { return m_eintippen; }
    void fensterGeschlossen() override { m_geschlossen = true; }
    bool geschlossen() const { return m_geschlossen; }

private:
    plattform::Dialoge& m_dialoge;
    plattform::Zwischenablage& m_zwischenablage;
    plattform::Oeffner& m_oeffner;
    bool m_geschlossen = false;
    bool m_eintippen = false;
};

QString keineInternetseiteMeldung();

} // namespace dialoge
