// The clipboard as the entry dialogs use it: it passes each copy on to the desktop's clipboard and
// empties that again after the seconds of the setting Setup/Zwischenablage_Sekunden (0: never),
// at logout and at the end of the program; each time only if the clipboard still holds the copy.
#pragma once

#include "plattform/einstellungen.h"
#include "plattform/ports.h"

namespace app {

class AblageLeerung final : public plattform::Zwischenablage
{
public:
    static constexpr int StandardSekunden = 30;
    // How often takt() should run, in milliseconds.
    static constexpr int Takt = 1000;

    AblageLeerung(plattform::Einstellungen& einstellungen, plattform::Uhr& uhr)
        : m_einstellungen(einstellungen), m_uhr(uhr)
    {}

    // The desktop's clipboard; none: copies go nowhere.
    void desktopSetzen(plattform::Zwischenablage* desktop) { m_desktop = desktop; }
    bool hatDesktop() const { return m_desktop != nullptr; }

    void setzen(const QString& text) override;
    // Logout and the end of the program.
    void eigenesLeeren() override;
    // Empties the clipboard once the seconds since the last copy have passed.
    void takt();

    // Seconds of the setting; 0 when it is switched off.
    int sekunden() const;

private:
    plattform::Einstellungen& m_einstellungen;
    plattform::Uhr& m_uhr;
    plattform::Zwischenablage* m_desktop = nullptr;
    bool m_kopiert = false; // a copy that was not emptied yet
    QDateTime m_faellig;    // when it is emptied; invalid: never
};

} // namespace app
