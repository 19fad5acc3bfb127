// Model of the merge dialog: what the merge would do, the entries changed on both sides (one line
// each), and the user's choice for them: keep both, keep the newer, or cancel the merge. Closed
// any other way, the merge is cancelled.
#pragma once

#include "listenwahl.h"

#include <QString>
#include <QStringList>

namespace dialoge {

enum class ZusammenfuehrungWahl { Abbrechen, Beide, Neuere };

class ZusammenfuehrungModell final : public Listenwahl<ZusammenfuehrungWahl>
{
public:
    // quelle: the source's path as shown; zusammenfassung: what the comparison found; konflikte:
    // one line per entry changed on both sides.
    ZusammenfuehrungModell(const QString& quelle, const QString& zusammenfassung, QStringList konflikte);

    QStringList List_Konflikte; // one line per conflict

    void cmdBeide() { waehlen(Wahl::Beide); }
    void cmdNeuere() { waehlen(Wahl::Neuere); }
};

} // namespace dialoge
