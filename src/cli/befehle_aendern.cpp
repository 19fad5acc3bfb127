// The verbs that change entries: add, edit and rm.
#include "anmeldung.h"
#include "ausgabe.h"
#include "befehle.h"
#include "feldoptionen.h"
#include "meldungen.h"
#include "speichern.h"

#include "dialoge/eintragspruefung.h"
#include "passwortdatei/datum.h"

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli::befehl {

// The order of checks matters. Wrong usage is refused before signing in, so nobody types the
// master password for a call that cannot succeed. Each later step hands back its own nonzero
// status unchanged, so the first step that fails decides the exit status.
int add(const Argumente& a, Eingabe& eingabe)
{
    // With --fields-from-stdin the label may come as a line label=…; a missing one is refused with
    // the editor's message once the fields are read.
    if (!a.hat(optionen::feld::Bezeichnung) && !a.hat(optionen::FelderVonStdin))
        return falscherAufruf(u"Geben Sie die Bezeichnung mit --label oder mit --fields-from-stdin als Zeile "
                              u"label=… an."_s);
    Sitzung s;
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    Zeile z;
    if (const int status = felderUebernehmen(a, eingabe, z); status != Erfolg)
        return status;
    // This check only runs when the label already exists and --force is absent. The question text
    // holds a statement before '\r' and a question after it. Without a terminal, only the
    // statement is reported, with a hint about --force. On a terminal, both parts are asked,
    // separated by a newline, and a "no" adds nothing.
    if (dialoge::bezeichnungVorhanden(s.zeilen, z[Spalte::Bezeichnung]) && !a.hat(optionen::Erzwingen)) {
        const QString frage = dialoge::doppelteBezeichnungFrage(sicher(z[Spalte::Bezeichnung]));
        if (!eingabe.terminal())
            return melden(frage.section(u'\r', 0, 0) + u" Mit --force wird der Eintrag trotzdem hinzugefügt."_s);
        if (!eingabe.frage(frage.section(u'\r', 0, 0) + u'\n' + frage.section(u'\r', 1)))
            return melden(u"Es wurde nichts hinzugefügt."_s);
    }
    // A new entry is stamped with today in the short date form. Edit uses the cell form instead.
    z.datumSetzen(QDate::currentDate(), DatumsFormat().kurz(QDate::currentDate()));
    // Appended last, the stable sort places it after every row that sorts equal, as the list does.
    return aenderungSpeichern(
        s,
        [&z](std::vector<Zeile>& zeilen, QString&) {
            // The lambda appends a copy of the finished row. Returning true lets the change go
            // ahead. Import's lambda returns false, with a message, to stop its change.
            zeilen.push_back(z);
            return true;
        },
        u"Eintrag „%1“ hinzugefügt."_s.arg(sicher(z[Spalte::Bezeichnung])));
}

int edit(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    // The session's row is copied so that it stays as it was read. That original is passed to
    // zeileAendern beside the changed copy.
    Zeile z = s.zeilen[index];
    // A foreign or tampered row cannot be edited, only removed with rm. Its number is reported
    // one-based, as index + 1.
    if (z.istFremd())
        return melden(
            u"Zeile %1 ist ein manipulierter oder fremder Datensatz; er kann nur gelöscht werden."_s.arg(index + 1));
    if (const int status = felderUebernehmen(a, eingabe, z); status != Erfolg)
        return status;
    // The date is refreshed on every edit, whether or not a field changed.
    z.datumSetzen(QDate::currentDate(), DatumsFormat().zelle(QDate::currentDate()));
    // The callback writes to the position i that zeileAendern hands it, not to the index chosen at
    // login.
    return zeileAendern(
        s, s.zeilen[index], [&z](std::vector<Zeile>& zeilen, int i) { zeilen[std::size_t(i)] = z; },
        u"Eintrag „%1“ geändert."_s.arg(sicher(z[Spalte::Bezeichnung])));
}

int rm(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    // The label for the message is read when the call's arguments are evaluated. That happens
    // before the lambda erases the row, so the message still names the removed entry.
    return zeileAendern(
        s, s.zeilen[index], [](std::vector<Zeile>& zeilen, int i) { zeilen.erase(zeilen.begin() + i); },
        u"Eintrag „%1“ gelöscht."_s.arg(sicher(s.zeilen[index][Spalte::Bezeichnung])));
}

} // namespace cli::befehl
