// The data side of adding, changing and deleting entries while a file is open: each change is
// made on the list and written at once through the engine. When another program changed the
// file since it was loaded, the file's current content is loaded into the list first and the
// change is applied to that (DateiAbgleich), so neither side's change is lost; a changed entry
// that has gone from the file meanwhile is only saved again when the user says so.
#pragma once

#include "dateiabgleich.h"
#include "listenmodell.h"
#include "plattform/ports.h"

namespace sitzung {

class Eintragsspeicher final
{
public:
    Eintragsspeicher(ListenModell& liste, plattform::Dialoge& dialoge) : m_liste(liste), m_dialoge(dialoge) {}

    DateiAbgleich& abgleich() { return m_abgleich; }

    // Which file and which database number the rows belong to (set at every login).
    void dateiSetzen(const QString& pfad, std::int16_t datenbankId)
    {
        m_pfad = pfad;
        m_datenbankId = datenbankId;
    }

    struct Ausgang
    {
        bool gespeichert = false;
        int zeile = -1;          // the added or changed row's index in the list
        bool neuGeladen = false; // the list now shows the file as another program left it
    };

    Ausgang hinzufuegen(Zeile neu);
    // alt: the row as the user opened it for editing.
    Ausgang ersetzen(const Zeile& alt, Zeile neu);
    Ausgang entfernen(const std::vector<Zeile>& alte);
    // Many rows in one rewrite (an import): erzeugen gets the rows as they are when written and
    // fills the rows to add; false writes nothing.
    Ausgang mehrereHinzufuegen(
        const std::function<bool(const std::vector<Zeile>& vorhandene, std::vector<Zeile>& neu)>& erzeugen);

    static QString neuGeladenText();
    static QString verschwundenFrage(const QString& bezeichnung);

private:
    Ausgang ausfuehren(const std::function<bool(int& zeile)>& aenderung);

    ListenModell& m_liste;
    plattform::Dialoge& m_dialoge;
    DateiAbgleich m_abgleich;
    QString m_pfad;
    std::int16_t m_datenbankId = 0;
};

} // namespace sitzung
