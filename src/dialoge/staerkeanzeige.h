// What the editor and the generator show of a password's strength: the level of the bar, the word
// and the tooltip. The estimate runs again only when the password or the entry's words changed.
#pragma once

#include "staerke.h"

namespace dialoge {

struct StaerkeAnzeige
{
    bool sichtbar = false; // nothing is shown for an empty password
    int stufe = 0;         // 0 … 4, the bar's level
    QString wort;          // "sehr schwach" … "sehr stark"
    QString tooltip;       // the estimated guesses
    bool operator==(const StaerkeAnzeige&) const = default;
};

class StaerkeMerker
{
public:
    const StaerkeAnzeige& anzeige(const QString& passwort, const QStringList& eigeneWoerter = {});

private:
    bool m_berechnet = false;
    QString m_passwort;
    QStringList m_woerter;
    StaerkeAnzeige m_anzeige;
};

} // namespace dialoge
