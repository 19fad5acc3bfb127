/*
 * Keeps the rows sorted by the column and order held in m_spalte and m_ordnung. vergleichen is the
 * single comparison behind hinzufuegen, einfuegeStelle and the near-sorted path of sortieren, so
 * every insertion assumes the list was last sorted with the current settings. Full sorts use keys
 * computed once per row instead. zuruecksetzen and zuruecknehmen skip sorting to restore earlier
 * positions exactly. finden scans from the top with one prepared Suchbegriff.
 */
#include "eintragsliste.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <limits>
#include <numeric>

namespace sitzung {

namespace {
// The day of a row for sorting; rows without a valid date sort first.
qint64 tagSchluessel(const Zeile& zeile)
{
    const auto tag = passwortdatei::tagAusWert(zeile.datum);
    // The smallest qint64 puts undated rows first when ascending and, through the negation in
    // vergleichen, last when descending.
    return tag ? tag->toJulianDay() : std::numeric_limits<qint64>::min();
}
} // namespace

Eintragsliste::Eintragsliste(const QLocale& locale) : m_collator(locale), m_format(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode compares digit runs by value, so "Konto 2" sorts before "Konto 10"; letter case
    // is ignored.
    m_collator.setNumericMode(true);
}

int Eintragsliste::vergleichen(const Zeile& a, const Zeile& b) const
{
    int ergebnis;
    if (m_spalte == DatumsSpalte) {
        const qint64 ta = tagSchluessel(a);
        const qint64 tb = tagSchluessel(b);
        ergebnis = ta < tb ? -1 : ta > tb ? 1 : 0;
    } else {
        ergebnis = m_collator.compare(a[m_spalte], b[m_spalte]);
    }
    // Descending only negates the result, so rows that compare equal stay 0 in both orders.
    return m_ordnung == Qt::AscendingOrder ? ergebnis : -ergebnis;
}

std::vector<std::size_t> Eintragsliste::setzen(std::vector<Zeile> zeilen)
{
    m_zeilen = std::move(zeilen);
    return sortieren(m_spalte, m_ordnung);
}

int Eintragsliste::einfuegeStelle(const Zeile& zeile) const
{
    // upper_bound needs the rows sorted by the current column and order. It yields the first row
    // that sorts strictly after, so a new row follows its equals.
    const auto stelle = std::upper_bound(m_zeilen.begin(), m_zeilen.end(), zeile,
                                         [this](const Zeile& a, const Zeile& b) { return vergleichen(a, b) < 0; });
    return int(stelle - m_zeilen.begin());
}

int Eintragsliste::hinzufuegen(Zeile zeile)
{
    const int index = einfuegeStelle(zeile);
    m_zeilen.insert(m_zeilen.begin() + index, std::move(zeile));
    return index;
}

int Eintragsliste::ersetzen(int index, Zeile zeile)
{
    // After the removal the row is placed among the remaining rows, so its new index may lie
    // anywhere in the list.
    entfernen(index);
    return hinzufuegen(std::move(zeile));
}

void Eintragsliste::zuruecksetzen(int von, int nach, Zeile zeile)
{
    entfernen(von);
    // nach counts in the list without the row. Undoing an ersetzen passes the index ersetzen
    // returned as von and the old index as nach.
    m_zeilen.insert(m_zeilen.begin() + nach, std::move(zeile));
}

void Eintragsliste::entfernen(int index)
{
    m_zeilen.erase(m_zeilen.begin() + index);
}

void Eintragsliste::entfernen(std::vector<int> indexe)
{
    std::sort(indexe.begin(), indexe.end());
    // Example: {3, 1, 3} becomes {1, 3}; one pass then keeps every other row in its order.
    indexe.erase(std::unique(indexe.begin(), indexe.end()), indexe.end());
    std::vector<Zeile> rest;
    rest.reserve(m_zeilen.size() - indexe.size());
    std::size_t naechster = 0;
    for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
        if (naechster < indexe.size() && indexe[naechster] == int(i)) {
            ++naechster;
            continue;
        }
        rest.push_back(std::move(m_zeilen[i]));
    }
    m_zeilen = std::move(rest);
}

std::vector<std::size_t> Eintragsliste::sortieren(int spalte, Qt::SortOrder ordnung)
{
    m_spalte = spalte;
    m_ordnung = ordnung;
    // The rows of a file this program wrote are in order already, but for the few a change
    // appended: those are placed by binary search, without a collation key for every row.
    constexpr std::size_t WenigeAmEnde = 64;
    // Length of the leading run already in order; min(1, size) gives 0 for an empty list, so the
    // loop never reads before the first row.
    std::size_t geordnet = std::min<std::size_t>(1, m_zeilen.size());
    while (geordnet < m_zeilen.size() && vergleichen(m_zeilen[geordnet - 1], m_zeilen[geordnet]) <= 0)
        ++geordnet;
    // Example: 1000 rows with the first 990 in order leave 10 for binary insertion instead of a
    // full sort.
    const bool fastGeordnet = m_zeilen.size() - geordnet <= WenigeAmEnde;
    std::vector<std::size_t> reihenfolge(fastGeordnet ? geordnet : m_zeilen.size());
    std::iota(reihenfolge.begin(), reihenfolge.end(), 0);
    if (fastGeordnet) {
        for (std::size_t i = geordnet; i < m_zeilen.size(); ++i) {
            const auto stelle =
                std::upper_bound(reihenfolge.begin(), reihenfolge.end(), i, [this](std::size_t a, std::size_t b) {
                    return vergleichen(m_zeilen[a], m_zeilen[b]) < 0;
                });
            // upper_bound puts each tail row after its equals, so this path keeps equal rows in
            // file order like the stable_sort paths.
            reihenfolge.insert(stelle, i);
        }
    } else if (spalte == DatumsSpalte) {
        std::vector<qint64> tage(m_zeilen.size());
        for (std::size_t i = 0; i < m_zeilen.size(); ++i)
            tage[i] = tagSchluessel(m_zeilen[i]);
        std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&](std::size_t a, std::size_t b) {
            // Dates compare as day numbers, with no collation involved.
            return ordnung == Qt::AscendingOrder ? tage[a] < tage[b] : tage[a] > tage[b];
        });
    } else {
        // Collation keys once per row instead of a full collation per comparison.
        std::vector<QCollatorSortKey> schluessel;
        schluessel.reserve(m_zeilen.size());
        for (const Zeile& z : m_zeilen)
            schluessel.push_back(m_collator.sortKey(z[spalte]));
        std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&](std::size_t a, std::size_t b) {
            const int v = schluessel[a].compare(schluessel[b]);
            return ordnung == Qt::AscendingOrder ? v < 0 : v > 0;
        });
    }
    // When the whole list was in order, reihenfolge is 0…n-1 and the rows stay where they are.
    if (geordnet == m_zeilen.size())
        return reihenfolge;
    std::vector<Zeile> sortiert;
    sortiert.reserve(m_zeilen.size());
    for (std::size_t i : reihenfolge)
        sortiert.push_back(std::move(m_zeilen[i]));
    // After the move, position k holds old row reihenfolge[k], which is the mapping returned to
    // the caller.
    m_zeilen = std::move(sortiert);
    return reihenfolge;
}

bool Eintragsliste::passt(const std::array<QStringView, passwortdatei::SpaltenAnzahl>& zellen,
                          const Suchbegriff& begriff, int spalte1)
{
    // Any spalte1 outside 1…SpaltenAnzahl, 0 included, searches every column.
    if (spalte1 >= 1 && spalte1 <= passwortdatei::SpaltenAnzahl)
        return begriff.in(zellen[std::size_t(spalte1 - 1)]);
    for (QStringView zelle : zellen) {
        if (begriff.in(zelle))
            return true;
    }
    return false;
}

bool Eintragsliste::passt(const Zeile& z, const Suchbegriff& begriff, int spalte1)
{
    std::array<QStringView, passwortdatei::SpaltenAnzahl> zellen;
    for (std::size_t i = 0; i < zellen.size(); ++i)
        zellen[i] = z[i];
    return passt(zellen, begriff, spalte1);
}

int Eintragsliste::finden(QStringView begriff, int spalte1) const
{
    // An empty term matches every cell, so finden then returns 0 on a non-empty list.
    const Suchbegriff muster(begriff);
    for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
        if (passt(m_zeilen[i], muster, spalte1))
            return int(i);
    }
    return -1;
}

} // namespace sitzung
