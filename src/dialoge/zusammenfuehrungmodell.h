// Model of the merge dialog: what the merge would do, the entries changed on both sides (one line
// each), and the user's choice for them: keep both, keep the newer, or cancel the merge. Closed
// any other way, the merge is cancelled.
#pragma once

#include "plattform/ports.h"

#include <QString>
#include <QStringList>

namespace dialoge {

class ZusammenfuehrungModell final : public plattform::DialogModell
{
public:
    enum class Wahl { Abbrechen, Beide, Neuere };

    // quelle: the source's path as shown; zusammenfassung: what the comparison found; konflikte:
    // one line per entry changed on both sides.
    ZusammenfuehrungModell(const QString& quelle, const QString& zusammenfassung, QStringList konflikte);

    QString roLabel;            // what the list is about
    QStringList List_Konflikte; // one line per conflict
    bool obenHalten = false;    // menu "Programm im Vordergrund"

    void cmdBeide() { schliessen(Wahl::Beide); }
    void cmdNeuere() { schliessen(Wahl::Neuere); }
    void cmdAbbrechen() { schliessen(Wahl::Abbrechen); }
    void fensterGeschlossen() override
    {
        if (!m_geschlossen)
            schliessen(Wahl::Abbrechen);
    }

    bool geschlossen() const { return m_geschlossen; }
    Wahl wahl() const { return m_wahl; }

private:
    void schliessen(Wahl w)
    {
        m_wahl = w;
        m_geschlossen = true;
    }

    Wahl m_wahl = Wahl::Abbrechen;
    bool m_geschlossen = false;
};

} // namespace dialoge
