// The entry list as the main window shows it: the sorted entry table (Eintragsliste) plus what
// the list control keeps per row (fore colour, bold, marked) and for the whole list (current
// row, column widths in twips, view style, grid, hover with the row under the mouse, automatic
// widths). A table model for the views; colour, bold and the hovered row travel as the roles below
// and the GUI turns them into brushes and fonts.
#pragma once

#include "eintragsliste.h"

#include <QAbstractTableModel>

#include <array>
#include <functional>
#include <vector>

namespace sitzung {

class ListenModell final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Rolle { FarbeRolle = Qt::UserRole + 1, FettRolle, MarkiertRolle, HoverRolle };
    // View styles as the list numbers them.
    enum Ansicht { GrosseSymbole = 0, KleineSymbole = 1, Liste = 2, Details = 3 };

    explicit ListenModell(const QLocale& locale = QLocale(), QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;
    void sort(int spalte, Qt::SortOrder ordnung) override;
    // A click on a column header: ascending, or the other way round when already sorted by it.
    void kopfGeklickt(int spalte);

    // Operations of the list (rows 0-based here; -1 means none).
    void leeren();
    void zeilenSetzen(std::vector<Zeile> zeilen);
    int hinzufuegen(Zeile zeile);
    // Returns the row's new index (the list keeps its sort order).
    int zeileErsetzen(int zeile, Zeile neu);
    // Takes back zeileErsetzen: the row now at jetzt becomes alt again at its former index, with
    // its colour, mark and current state.
    void zeileZuruecksetzen(int jetzt, int frueher, Zeile alt);
    void entfernen(int zeile);
    // Removes many rows in one pass with one reset (any order, duplicates allowed).
    void zeilenEntfernen(std::vector<int> zeilen);
    void markierteEntfernen();

    // The rows, their colours and marks, and the current row, kept before a change of many rows
    // so that a change that could not be saved is taken back exactly as the list showed it.
    class Sicherung;
    Sicherung sichern() const;
    void zuruecknehmen(Sicherung sicherung);

    int anzahl() const { return m_liste.anzahl(); }
    const QString& zelle(int zeile, int spalte) const { return m_liste.zeile(zeile)[spalte]; }
    const Zeile& zeile(int zeile) const { return m_liste.zeile(zeile); }
    const std::vector<Zeile>& zeilen() const { return m_liste.zeilen(); }
    int finden(QStringView begriff, int spalte1) const { return m_liste.finden(begriff, spalte1); }
    const Eintragsliste& liste() const { return m_liste; }
    // Up to anzahl rows whose cell in the column has the most characters, the longest first:
    // the rows a view measures to fit a column or an item to its texts without measuring all.
    std::vector<int> laengsteZeilen(int spalte, int anzahl) const;

    int markierteAnzahl() const { return m_markiertAnzahl; }
    bool markiert(int zeile) const { return m_anzeige[std::size_t(zeile)].markiert; }
    int aktuelleZeile() const { return m_aktuell; }
    // Writing the current row marks it (alone) and shows it.
    void aktuelleZeileSetzen(int zeile);
    void markierungLeeren();
    // From the view: the marked rows and the row with the focus.
    void markierungUebernehmen(const std::vector<int>& zeilen, int aktuell);

    void farbeSetzen(int zeile, int farbe);
    void fettSetzen(int zeile, bool fett);
    void alleFett(bool fett);
    // Sets every row's colour from its cells with one change notice (ListeFaerben on 100 000 rows).
    void alleFaerben(const std::function<int(const Zeile&)>& farbeVon);
    int farbe(int zeile) const { return m_anzeige[std::size_t(zeile)].farbe; }
    bool fett(int zeile) const { return m_anzeige[std::size_t(zeile)].fett; }

    // Twips. A column at the default width (never sized by the user: a width dragged with the
    // mouse is a whole number of pixels, which 1000 twips are not at 96 DPI) is shown at least as
    // wide as its header.
    static constexpr int StandardBreite = 1000;
    int spaltenBreite(int spalte) const { return m_breiten[std::size_t(spalte)]; }
    bool spaltenBreiteStandard(int spalte) const { return spaltenBreite(spalte) == StandardBreite; }
    void spaltenBreiteSetzen(int spalte, int twips);
    int ansicht() const { return m_ansicht; }
    void ansichtSetzen(int ansicht);
    bool gitter() const { return m_gitter; }
    void gitterSetzen(bool an);
    bool hover() const { return m_hover; }
    void hoverSetzen(bool an);
    // The row under the mouse, highlighted as a whole while hover highlighting is on; -1: none.
    int hoverZeile() const { return m_hover ? m_hoverZeile : -1; }
    void hoverZeileSetzen(int zeile);
    bool automatischeBreite() const { return m_autoBreite; }
    void automatischeBreiteSetzen(bool an);

signals:
    // The model changed the marking or the current row itself (not on markierungUebernehmen).
    void markierungGeaendert();
    void darstellungGeaendert(); // widths, view style, grid, hover or automatic widths
    void sortierungGeaendert(int spalte, Qt::SortOrder ordnung);

private:
    struct Anzeige
    {
        int farbe = 0;
        bool fett = false;
        bool markiert = false;
    };

public:
    class Sicherung
    {
        friend class ListenModell;
        std::vector<Zeile> zeilen;
        std::vector<Anzeige> anzeige;
        int aktuell = -1;
    };

private:
    void markierungZaehlen();
    void zeileGeaendert(int zeile, int rolle);

    Eintragsliste m_liste;
    std::vector<Anzeige> m_anzeige;
    int m_markiertAnzahl = 0;
    int m_aktuell = -1;
    std::array<int, passwortdatei::SpaltenAnzahl> m_breiten{StandardBreite, StandardBreite, StandardBreite,
                                                            StandardBreite, StandardBreite, StandardBreite,
                                                            StandardBreite, StandardBreite, StandardBreite};
    int m_ansicht = Details;
    bool m_gitter = false;
    bool m_hover = false;
    int m_hoverZeile = -1;
    bool m_autoBreite = true;
};

} // namespace sitzung
