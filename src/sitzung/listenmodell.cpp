/*
 * Wraps an Eintragsliste as a table model and keeps m_anzeige parallel to its rows: every step
 * that inserts, removes or reorders rows in m_liste does the same to m_anzeige, shifts or clears
 * m_aktuell to follow the current row, and drops the hovered row. Single-row changes use insert
 * and remove notices; changes of many rows or moves across the list use one model reset. The
 * marked count is recounted after changes rather than tracked, and sichern and zuruecknehmen copy
 * rows and display state so a change can be undone as shown.
 */
#include "listenmodell.h"

#include "dialoge/beschriftungen.h"

#include <algorithm>
#include <numeric>

namespace sitzung {

ListenModell::ListenModell(const QLocale& locale, QObject* parent) : QAbstractTableModel(parent), m_liste(locale) {}

int ListenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_liste.anzahl();
}

int ListenModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : passwortdatei::SpaltenAnzahl;
}

QVariant ListenModell::data(const QModelIndex& index, int rolle) const
{
    // Only the row is checked against the count; the column goes straight to the cell.
    if (!index.isValid() || index.row() >= m_liste.anzahl())
        return {};
    // m_anzeige is indexed like the list's rows, so the row index serves both.
    const auto& a = m_anzeige[std::size_t(index.row())];
    switch (rolle) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_liste.zeile(index.row())[index.column()];
    case FarbeRolle:
        return a.farbe;
    case FettRolle:
        return a.fett;
    case MarkiertRolle:
        return a.markiert;
    case HoverRolle:
        // hoverZeile() is -1 while hover is off, so no row then reports true.
        return index.row() == hoverZeile();
    default:
        return {};
    }
}

QVariant ListenModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole)
        return dialoge::spaltenUeberschrift(abschnitt);
    return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
}

void ListenModell::sort(int spalte, Qt::SortOrder ordnung)
{
    if (spalte < 0 || spalte >= passwortdatei::SpaltenAnzahl)
        return;
    // The hint tells views that only the order of rows changes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList alt = persistentIndexList();
    // reihenfolge holds, for each new position, the old row index: {2,0,1} moves old row 2 to the
    // top, giving neuePosition {1,2,0}.
    const std::vector<std::size_t> reihenfolge = m_liste.sortieren(spalte, ordnung);
    std::vector<int> neuePosition(reihenfolge.size());
    std::vector<Anzeige> anzeige(m_anzeige.size());
    for (std::size_t neu = 0; neu < reihenfolge.size(); ++neu) {
        neuePosition[reihenfolge[neu]] = int(neu);
        anzeige[neu] = m_anzeige[reihenfolge[neu]];
    }
    m_anzeige = std::move(anzeige);
    m_hoverZeile = -1; // the mouse is over another row now; its next move says which
    if (m_aktuell >= 0)
        m_aktuell = neuePosition[std::size_t(m_aktuell)];
    QModelIndexList neuListe;
    neuListe.reserve(alt.size());
    for (const QModelIndex& i : alt)
        neuListe << index(neuePosition[std::size_t(i.row())], i.column());
    // Persistent indexes are moved with their rows so selections and editors stay on the same
    // entries.
    changePersistentIndexList(alt, neuListe);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit sortierungGeaendert(spalte, ordnung);
}

void ListenModell::kopfGeklickt(int spalte)
{
    // Only an ascending sort by the clicked column turns descending; a descending one or another
    // column gives ascending.
    const bool umkehren = m_liste.sortSpalte() == spalte && m_liste.sortOrdnung() == Qt::AscendingOrder;
    sort(spalte, umkehren ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListenModell::leeren()
{
    beginResetModel();
    m_liste.leeren();
    m_anzeige.clear();
    m_markiertAnzahl = 0;
    m_aktuell = -1;
    m_hoverZeile = -1;
    endResetModel();
}

void ListenModell::zeilenSetzen(std::vector<Zeile> zeilen)
{
    beginResetModel();
    const std::size_t n = zeilen.size();
    m_liste.setzen(std::move(zeilen));
    // New rows start with default display state, so colours, bold and marks are all cleared.
    m_anzeige.assign(n, Anzeige{});
    m_markiertAnzahl = 0;
    m_aktuell = -1;
    m_hoverZeile = -1;
    endResetModel();
}

ListenModell::Sicherung ListenModell::sichern() const
{
    Sicherung s;
    s.zeilen = m_liste.zeilen();
    s.anzeige = m_anzeige;
    s.aktuell = m_aktuell;
    return s;
}

void ListenModell::zuruecknehmen(Sicherung sicherung)
{
    beginResetModel();
    m_liste.zuruecknehmen(std::move(sicherung.zeilen));
    m_anzeige = std::move(sicherung.anzeige);
    m_aktuell = sicherung.aktuell;
    m_hoverZeile = -1;
    endResetModel();
    // The count is recomputed from the restored marks instead of being kept in the Sicherung.
    markierungZaehlen();
    emit markierungGeaendert();
}

int ListenModell::hinzufuegen(Zeile zeile)
{
    // Find the place first so that the views hear of exactly one inserted row.
    const int stelle = m_liste.einfuegeStelle(zeile);
    beginInsertRows({}, stelle, stelle);
    m_liste.hinzufuegen(std::move(zeile));
    m_anzeige.insert(m_anzeige.begin() + stelle, Anzeige{});
    // A current row at or after the insertion point moves down one: stelle 3, current 3 becomes 4.
    if (m_aktuell >= stelle)
        ++m_aktuell;
    m_hoverZeile = -1;
    endInsertRows();
    return stelle;
}

int ListenModell::zeileErsetzen(int zeile, Zeile neu)
{
    // The display state is copied first because entfernen erases it and clears the current row
    // when it is this one.
    const Anzeige a = m_anzeige[std::size_t(zeile)];
    const bool warAktuell = m_aktuell == zeile;
    entfernen(zeile);
    const int stelle = hinzufuegen(std::move(neu));
    // hinzufuegen gave the new row default state; the old colour, bold and mark are put back.
    m_anzeige[std::size_t(stelle)] = a;
    if (warAktuell)
        m_aktuell = stelle;
    markierungZaehlen();
    emit dataChanged(index(stelle, 0), index(stelle, passwortdatei::SpaltenAnzahl - 1));
    return stelle;
}

void ListenModell::zeileZuruecksetzen(int jetzt, int frueher, Zeile alt)
{
    const Anzeige a = m_anzeige[std::size_t(jetzt)];
    const bool warAktuell = m_aktuell == jetzt;
    // One reset because the row may move anywhere in the list.
    beginResetModel();
    m_liste.zuruecksetzen(jetzt, frueher, std::move(alt));
    m_anzeige.erase(m_anzeige.begin() + jetzt);
    m_anzeige.insert(m_anzeige.begin() + frueher, a);
    if (warAktuell) {
        m_aktuell = frueher;
    } else {
        // Shifting as if the row were taken out at jetzt and put in at frueher: jetzt 5, frueher
        // 2, current 3 stays 3 then becomes 4; current 6 becomes 5 then 6 again.
        if (m_aktuell > jetzt)
            --m_aktuell;
        if (m_aktuell >= frueher)
            ++m_aktuell;
    }
    m_hoverZeile = -1;
    endResetModel();
    markierungZaehlen();
    emit markierungGeaendert();
}

void ListenModell::zeilenEntfernen(std::vector<int> zeilen)
{
    // Sorted and without duplicates so that one walk with naechste finds each removed row: {4,1,4}
    // becomes {1,4}.
    std::sort(zeilen.begin(), zeilen.end());
    zeilen.erase(std::unique(zeilen.begin(), zeilen.end()), zeilen.end());
    if (zeilen.empty())
        return;
    beginResetModel();
    std::vector<Anzeige> rest;
    rest.reserve(m_anzeige.size() - zeilen.size());
    int aktuell = -1;
    std::size_t naechste = 0;
    for (std::size_t i = 0; i < m_anzeige.size(); ++i) {
        if (naechste < zeilen.size() && zeilen[naechste] == int(i)) {
            ++naechste;
            continue;
        }
        // A removed current row is never found here, so the current row becomes -1.
        if (int(i) == m_aktuell)
            aktuell = int(rest.size());
        rest.push_back(m_anzeige[i]);
    }
    m_anzeige = std::move(rest);
    m_aktuell = aktuell;
    m_liste.entfernen(std::move(zeilen));
    endResetModel();
    markierungZaehlen();
}

void ListenModell::entfernen(int zeile)
{
    beginRemoveRows({}, zeile, zeile);
    m_liste.entfernen(zeile);
    m_anzeige.erase(m_anzeige.begin() + zeile);
    m_hoverZeile = -1;
    // The removed current row leaves none; a later one moves up by one.
    if (m_aktuell == zeile)
        m_aktuell = -1;
    else if (m_aktuell > zeile)
        --m_aktuell;
    endRemoveRows();
    markierungZaehlen();
}

void ListenModell::markierteEntfernen()
{
    std::vector<int> markierte;
    // The stored count serves only as a size hint; the loop reads the marks themselves.
    markierte.reserve(std::size_t(m_markiertAnzahl));
    for (int z = 0; z < anzahl(); ++z) {
        if (m_anzeige[std::size_t(z)].markiert)
            markierte.push_back(z);
    }
    zeilenEntfernen(std::move(markierte));
}

void ListenModell::aktuelleZeileSetzen(int zeile)
{
    if (zeile < 0 || zeile >= anzahl())
        return;
    for (Anzeige& a : m_anzeige)
        a.markiert = false;
    m_anzeige[std::size_t(zeile)].markiert = true;
    m_markiertAnzahl = 1;
    m_aktuell = zeile;
    // Marks change without a dataChanged notice; the markierungGeaendert signal carries it.
    emit markierungGeaendert();
}

void ListenModell::markierungLeeren()
{
    for (Anzeige& a : m_anzeige)
        a.markiert = false;
    m_markiertAnzahl = 0;
    emit markierungGeaendert();
}

void ListenModell::markierungUebernehmen(const std::vector<int>& zeilen, int aktuell)
{
    for (Anzeige& a : m_anzeige)
        a.markiert = false;
    for (int z : zeilen) {
        if (z >= 0 && z < anzahl())
            m_anzeige[std::size_t(z)].markiert = true;
    }
    // A focus outside the list becomes -1; no signal is sent because the view is the source.
    m_aktuell = aktuell >= 0 && aktuell < anzahl() ? aktuell : -1;
    markierungZaehlen();
}

void ListenModell::markierungZaehlen()
{
    m_markiertAnzahl = 0;
    for (const Anzeige& a : m_anzeige)
        m_markiertAnzahl += a.markiert ? 1 : 0;
}

void ListenModell::farbeSetzen(int zeile, int farbe)
{
    // An unchanged colour sends no notice.
    if (zeile < 0 || zeile >= anzahl() || m_anzeige[std::size_t(zeile)].farbe == farbe)
        return;
    m_anzeige[std::size_t(zeile)].farbe = farbe;
    zeileGeaendert(zeile, FarbeRolle);
}

void ListenModell::fettSetzen(int zeile, bool fett)
{
    if (zeile < 0 || zeile >= anzahl())
        return;
    m_anzeige[std::size_t(zeile)].fett = fett;
    zeileGeaendert(zeile, FettRolle);
}

void ListenModell::alleFett(bool fett)
{
    for (Anzeige& a : m_anzeige)
        a.fett = fett;
    // With no rows there is no valid range, so no notice is sent.
    if (anzahl() > 0)
        emit dataChanged(index(0, 0), index(anzahl() - 1, 8), {FettRolle});
}

void ListenModell::alleFaerben(const std::function<int(const Zeile&)>& farbeVon)
{
    for (int z = 0; z < anzahl(); ++z)
        m_anzeige[std::size_t(z)].farbe = farbeVon(m_liste.zeile(z));
    if (anzahl() > 0)
        emit dataChanged(index(0, 0), index(anzahl() - 1, 8), {FarbeRolle});
}

void ListenModell::spaltenBreiteSetzen(int spalte, int twips)
{
    if (spalte < 0 || spalte >= passwortdatei::SpaltenAnzahl)
        return;
    // Negative widths are stored as 0.
    m_breiten[std::size_t(spalte)] = std::max(0, twips);
    emit darstellungGeaendert();
}

std::vector<int> ListenModell::laengsteZeilen(int spalte, int anzahl) const
{
    if (spalte < 0 || spalte >= passwortdatei::SpaltenAnzahl || anzahl <= 0)
        return {};
    std::vector<int> zeilen(std::size_t(this->anzahl()));
    std::iota(zeilen.begin(), zeilen.end(), 0);
    // Fewer rows than asked for are all returned.
    const auto n = std::min(zeilen.size(), std::size_t(anzahl));
    std::partial_sort(zeilen.begin(), zeilen.begin() + std::ptrdiff_t(n), zeilen.end(), [&](int a, int b) {
        const qsizetype la = zelle(a, spalte).size(), lb = zelle(b, spalte).size();
        // Equal lengths keep the lower row first: lengths 5, 8, 8 with anzahl 2 give rows {1,2}.
        return la != lb ? la > lb : a < b;
    });
    zeilen.resize(n);
    return zeilen;
}

void ListenModell::ansichtSetzen(int ansicht)
{
    // Only the four values of Ansicht are taken.
    if (ansicht < 0 || ansicht > 3)
        return;
    m_ansicht = ansicht;
    emit darstellungGeaendert();
}

void ListenModell::gitterSetzen(bool an)
{
    m_gitter = an;
    emit darstellungGeaendert();
}

void ListenModell::hoverSetzen(bool an)
{
    // Read before the switch so that turning hover off repaints the row that was highlighted.
    const int vorher = hoverZeile();
    m_hover = an;
    if (vorher >= 0)
        zeileGeaendert(vorher, HoverRolle);
    emit darstellungGeaendert();
}

void ListenModell::hoverZeileSetzen(int zeile)
{
    // Any row outside the list means the mouse is over no row.
    if (zeile < 0 || zeile >= anzahl())
        zeile = -1;
    // Compares the stored row, so the row is tracked even while hover highlighting is off.
    if (zeile == m_hoverZeile)
        return;
    const int vorher = hoverZeile();
    m_hoverZeile = zeile;
    if (vorher >= 0)
        zeileGeaendert(vorher, HoverRolle);
    // Only a row that is now highlighted gets a notice.
    if (hoverZeile() >= 0)
        zeileGeaendert(zeile, HoverRolle);
}

void ListenModell::zeileGeaendert(int zeile, int rolle)
{
    emit dataChanged(index(zeile, 0), index(zeile, 8), {rolle});
}

void ListenModell::automatischeBreiteSetzen(bool an)
{
    m_autoBreite = an;
    emit darstellungGeaendert();
}

} // namespace sitzung
