/*
 * Builds the report's table once, at construction: it runs the health check and copies only each
 * finding's label, text and date cell into a row, in the check's order. The summary line counts
 * the findings against the non-foreign rows.
 */
#include "pruefberichtmodell.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

PruefberichtModell::PruefberichtModell(const std::vector<passwortdatei::Zeile>& zeilen, QDate heute)
{
    const std::vector<PasswortBefund> befunde = passwoerterPruefen(zeilen, heute);
    m_tabelle.reserve(befunde.size());
    for (const PasswortBefund& b : befunde)
        m_tabelle.push_back({b.bezeichnung, b.text, b.seit});
    // Foreign rows are left out of the entry count, matching the rows the check looked at.
    const auto eintraege = std::size_t(
        std::count_if(zeilen.begin(), zeilen.end(), [](const passwortdatei::Zeile& z) { return !z.istFremd(); }));
    m_zusammenfassung = befundZusammenfassung(befunde.size(), eintraege);
}

} // namespace dialoge
