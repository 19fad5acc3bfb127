/*
 * Caches the last strength display and recomputes it only when the password or the entry's words
 * differ from the previous call.
 */
#include "staerkeanzeige.h"

namespace dialoge {

const StaerkeAnzeige& StaerkeMerker::anzeige(const QString& passwort, const QStringList& eigeneWoerter)
{
    // The first call always computes, even for an empty password, whose display stays invisible.
    if (m_berechnet && passwort == m_passwort && eigeneWoerter == m_woerter)
        return m_anzeige;
    m_berechnet = true;
    m_passwort = passwort;
    m_woerter = eigeneWoerter;
    m_anzeige = {};
    if (!passwort.isEmpty()) {
        const Staerke s = staerkeSchaetzen(passwort, eigeneWoerter);
        m_anzeige = {true, s.stufe, staerkeWort(s.stufe), versucheText(s)};
    }
    return m_anzeige;
}

} // namespace dialoge
