// Model of the about box "Copyright": the application title twice, the version text, the maker's
// web and mail address and the copyright notice. The texts are filled each time the box becomes
// active, so the year of the notice is always the clock's current year.
#pragma once

#include "plattform/ports.h"

#include <QString>

#include <array>

namespace app {

// " Version 1.03.012": each number in decimal, minor and revision after ".0".
QString versionsText(int haupt, int neben, int revision);
// "Copyright © 2003–<jahr> Tresoria"
QString copyrightText(int jahr);

class CopyrightModell final : public plattform::DialogModell
{
public:
    explicit CopyrightModell(const plattform::Uhr& uhr) : m_uhr(uhr) {}

    std::array<QString, 2> txt_Titel; // both the application title
    QString roLabel;                  // the version text on the gradient bar
    std::array<QString, 2> roLabel1;  // the maker's web address and mail address
    QString copyright;                // the copyright notice
    bool obenHalten = false;          // menu "Programm im Vordergrund"

    // The box became active: fills every text anew.
    void aktivieren();
    void cmdOK() { m_geschlossen = true; }
    void fensterGeschlossen() override { m_geschlossen = true; }
    bool geschlossen() const { return m_geschlossen; }

private:
    const plattform::Uhr& m_uhr;
    bool m_geschlossen = false;
};

} // namespace app
