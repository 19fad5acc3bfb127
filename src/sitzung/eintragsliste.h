// The entry table while a file is open: rows of nine cells kept in sorted order (by a chosen
// column, text columns by the locale's collation, the date column by date), with sorted placing
// of added rows and the find operation of the list. The list widget and the command-line tool
// work on it; marking, colours and widths live in the window's model on top of it.
#pragma once

#include "passwortdatei/datensatz.h"
#include "passwortdatei/datum.h"

#include <QCollator>
#include <QLocale>
#include <QStringMatcher>

#include <vector>

namespace sitzung {

using passwortdatei::Zeile;

// A search term of the find operation, prepared once for a search over many cells: a cell
// matches when it contains the term without regard to letter case.
class Suchbegriff final
{
public:
    explicit Suchbegriff(QStringView begriff) : m_begriff(begriff.toString()), m_muster(m_begriff, Qt::CaseInsensitive)
    {}
    bool in(QStringView zelle) const { return m_begriff.isEmpty() || m_muster.indexIn(zelle) >= 0; }

private:
    QString m_begriff;
    QStringMatcher m_muster;
};

class Eintragsliste final
{
public:
    static constexpr int DatumsSpalte = passwortdatei::nr(passwortdatei::Spalte::Datum);

    explicit Eintragsliste(const QLocale& locale = QLocale());

    // Takes the rows of a load and sorts them (rows that compare equal keep their order).
    // Returns the file index of each row in its sorted order.
    std::vector<std::size_t> setzen(std::vector<Zeile> zeilen);
    // Takes back rows this list held before, in their order then (no sorting: the order is the
    // list's own, and the sort column has not changed since).
    void zuruecknehmen(std::vector<Zeile> zeilen) { m_zeilen = std::move(zeilen); }
    void leeren() { m_zeilen.clear(); }

    int anzahl() const { return int(m_zeilen.size()); }
    const Zeile& zeile(int index) const { return m_zeilen[std::size_t(index)]; }
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }

    // Places the row after every row that sorts equal or before it; returns its index.
    int hinzufuegen(Zeile zeile);
    // The index hinzufuegen would give the row.
    int einfuegeStelle(const Zeile& zeile) const;
    // Replaces a row and moves it to its sorted place; returns the new index.
    int ersetzen(int index, Zeile zeile);
    // Replaces the row at von and puts it at nach, without sorting: takes back an ersetzen.
    void zuruecksetzen(int von, int nach, Zeile zeile);
    void entfernen(int index);
    // Removes the rows with the given indexes (any order, duplicates allowed).
    void entfernen(std::vector<int> indexe);

    // Sorts by a 0-based column; the list stays sorted that way from then on. Returns the old
    // index of each row in its new order.
    std::vector<std::size_t> sortieren(int spalte, Qt::SortOrder ordnung);
    int sortSpalte() const { return m_spalte; }
    Qt::SortOrder sortOrdnung() const { return m_ordnung; }

    // The first row from the top whose cell in the 1-based column (0: any column) contains the
    // term without regard to letter case; -1 when none does.
    int finden(QStringView begriff, int spalte1) const;

    const passwortdatei::DatumsFormat& datumsFormat() const { return m_format; }

    // The match rule of finden for one row.
    static bool passt(const Zeile& zeile, const Suchbegriff& begriff, int spalte1);
    static bool passt(const std::array<QStringView, passwortdatei::SpaltenAnzahl>& zellen, const Suchbegriff& begriff,
                      int spalte1);

private:
    int vergleichen(const Zeile& a, const Zeile& b) const;

    std::vector<Zeile> m_zeilen;
    QCollator m_collator;
    passwortdatei::DatumsFormat m_format;
    int m_spalte = 0;
    Qt::SortOrder m_ordnung = Qt::AscendingOrder;
};

} // namespace sitzung
