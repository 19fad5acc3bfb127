// What the dialogs share that show a list of findings and ask how to go on (the import's entries
// that would not survive as they are, the merge's entries changed on both sides): the text above
// the list, the topmost state, and one choice out of a few, the first of them Abbrechen. Closed any
// other way than by a choice, the dialog counts as cancelled.
#pragma once

#include "plattform/ports.h"

#include <QString>

namespace dialoge {

template <typename WahlTyp> class Listenwahl : public plattform::DialogModell
{
public:
    using Wahl = WahlTyp;

    QString roLabel;         // what the list is about
    bool obenHalten = false; // menu "Programm im Vordergrund"

    void waehlen(Wahl w)
    {
        m_wahl = w;
        m_geschlossen = true;
    }
    void cmdAbbrechen() { waehlen(Wahl::Abbrechen); }
    void fensterGeschlossen() override
    {
        if (!m_geschlossen)
            waehlen(Wahl::Abbrechen);
    }

    bool geschlossen() const { return m_geschlossen; }
    Wahl wahl() const { return m_wahl; }

private:
    Wahl m_wahl = Wahl::Abbrechen;
    bool m_geschlossen = false;
};

} // namespace dialoge
