// Creating a new password file (the button "neue Passwortdatei erstellen"): shows the dialog
// NewDatei and, when it was accepted, runs DateiAnlegen: writes the header of the new, empty file
// (an existing file at the chosen place is replaced in one step, only now), reports the outcome,
// and only when the file was written makes it the current file in the settings. The main window
// then logs in to it (SitzungSetzen with true) and refreshes its list and count.
#pragma once

#include "passwortdatei/offenedatei.h"
#include "plattform/einstellungen.h"
#include "plattform/ports.h"
#include "plattform/zufall.h"

namespace dialoge {
class NeueDateiModell;
}

namespace sitzung {

class NeueDateiAblauf final
{
public:
    // zufall: draws the new file's database number (none: the operating system's source).
    NeueDateiAblauf(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge, const plattform::Uhr& uhr,
                    plattform::Zufallsquelle* zufall = nullptr)
        : m_einstellungen(einstellungen), m_dialoge(dialoge), m_uhr(uhr), m_zufall(zufall)
    {}

    // obenHalten: the dialog stays in front (menu "Programm im Vordergrund"). True when a new
    // file was created; it is then the current file.
    bool ausfuehren(bool obenHalten);

    // DateiAnlegen with the values of an accepted dialog, its messages through the port.
    bool dateiAnlegen(const dialoge::NeueDateiModell& modell);

    // The file created last, with the key of an encrypted one (taken once).
    std::unique_ptr<passwortdatei::OffeneDatei> angelegteDatei() { return std::move(m_angelegt); }

    // The cost of the key derivation for an encrypted file (tests take the least).
    passwortdatei::container::KdfKosten kdfKosten = passwortdatei::container::StandardKosten;

private:
    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
    const plattform::Uhr& m_uhr;
    plattform::Zufallsquelle* m_zufall;
    std::unique_ptr<passwortdatei::OffeneDatei> m_angelegt;
};

} // namespace sitzung
