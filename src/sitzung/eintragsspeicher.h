// The data side of adding, changing and deleting entries while a file is open: each change is
// made on the list and written at once through the engine. When another program changed the
// file since it was loaded, the file's current content is loaded into the list first and the
// change is applied to that (DateiAbgleich), so neither side's change is lost; a changed entry
// that has gone from the file meanwhile is only saved again when the user says so. A change the
// file does not take is taken back in the list as well: the list never shows what the file
// does not hold.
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

    // Which open file and which database number the rows belong to (set at every login; none
    // after the logout). The file is the session's and outlives its use here.
    void dateiSetzen(passwortdatei::OffeneDatei* datei, std::int16_t datenbankId)
    {
        m_datei = datei;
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

    // All rows at once (a merge): erzeugen gets the rows as they are when written and fills the
    // whole new list; false writes nothing. nichtGespeichert names what was not saved.
    Ausgang
    alleSetzen(const std::function<bool(const std::vector<Zeile>& vorhandene, std::vector<Zeile>& alle)>& erzeugen,
               const QString& nichtGespeichert);

    static QString neuGeladenText();
    static QString verschwundenFrage(const QString& bezeichnung);
    // What was not saved, named by the entry's label; fehlschlagText adds the reason.
    static QString neuNichtGespeichertText(const QString& bezeichnung);
    static QString aenderungNichtGespeichertText(const QString& bezeichnung);
    static QString nichtGeloeschtText(const QString& bezeichnung);
    static QString mehrereNichtGeloeschtText(qsizetype anzahl);
    static QString importNichtGespeichertText();
    static QString fehlschlagText(const QString& nichtGespeichert, const QString& grund);

private:
    // Applies the change and writes the file; when the file does not take it (or cannot be read
    // again), the list is taken back to what it showed before the change and the user is told
    // what was not saved (nichtGespeichert) and why.
    // aenderung applies the change, sets zeile to the added or changed row and zuruecknehmen to
    // what takes it back exactly; false: the change no longer applies.
    using Aenderung = std::function<bool(int& zeile, std::function<void()>& zuruecknehmen)>;
    Ausgang ausfuehren(const Aenderung& aenderung, const QString& nichtGespeichert);
    // Takes back to the list as it stands now (for changes of many rows).
    std::function<void()> sicherungZuruecknehmen();

    ListenModell& m_liste;
    plattform::Dialoge& m_dialoge;
    DateiAbgleich m_abgleich;
    passwortdatei::OffeneDatei* m_datei = nullptr;
    std::int16_t m_datenbankId = 0;
};

} // namespace sitzung
