/*
 * Keeps the full list fixed and rebuilds the visible indexes on every filter change. aktuell
 * counts within the visible rows, and cmdEintippen maps it back to an index into the given list.
 */
#include "eintragswahlmodell.h"

#include <algorithm>
#include <utility>

namespace dialoge {

EintragswahlModell::EintragswahlModell(QStringList eintraege) : m_eintraege(std::move(eintraege))
{
    filterSetzen({});
}

void EintragswahlModell::filterSetzen(const QString& text)
{
    Text_Filter = text.left(FilterLaenge);
    m_sichtbar.clear();
    for (int i = 0; i < int(m_eintraege.size()); ++i)
        if (m_eintraege.at(i).contains(Text_Filter, Qt::CaseInsensitive))
            m_sichtbar.push_back(i);
    // Set to 0 even when nothing is visible; cmdEintippen checks the range.
    aktuell = 0;
}

void EintragswahlModell::aktuellSetzen(int zeile)
{
    // With three visible rows, a request for row 3 stays on 2.
    if (!m_sichtbar.empty())
        aktuell = std::clamp(zeile, 0, int(m_sichtbar.size()) - 1);
}

void EintragswahlModell::cmdEintippen()
{
    // With nothing left by the filter, Enter does nothing: the window stays.
    if (aktuell < 0 || aktuell >= int(m_sichtbar.size()))
        return;
    m_gewaehlt = m_sichtbar[std::size_t(aktuell)];
    m_geschlossen = true;
}

} // namespace dialoge
