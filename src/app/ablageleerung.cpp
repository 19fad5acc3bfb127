/*
 * Forwards each copy to the desktop's clipboard and empties it again once the configured seconds
 * have passed. setzen records the deadline, takt compares it with the clock and calls
 * eigenesLeeren, which also serves logout and program end.
 */
#include "ablageleerung.h"

#include <algorithm>

namespace app {

int AblageLeerung::sekunden() const
{
    // A missing setting gives 30 seconds; a negative one is clamped to 0, e.g. -5 becomes 0, so it
    // never empties.
    return std::max(0, m_einstellungen.ganzzahl(plattform::schluessel::AblageSekunden).value_or(StandardSekunden));
}

void AblageLeerung::setzen(const QString& text)
{
    if (!m_desktop)
        return;
    m_desktop->setzen(text);
    m_kopiert = true;
    const int s = sekunden();
    m_faellig = s > 0 ? m_uhr.jetzt().addSecs(s) : QDateTime();
}

void AblageLeerung::eigenesLeeren()
{
    if (!m_kopiert)
        return;
    m_kopiert = false;
    m_faellig = QDateTime();
    m_desktop->eigenesLeeren();
}

void AblageLeerung::takt()
{
    if (m_kopiert && m_faellig.isValid() && m_uhr.jetzt() >= m_faellig)
        eigenesLeeren();
}

} // namespace app
