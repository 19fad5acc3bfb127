// What an import would lose or change: before anything is written, every entry that would not
// survive as it is (a field longer than its column, a character outside Windows-1252 or a control
// character, blanks at either end that the file does not keep, an attachment or an unreadable
// protected value, the same label, user name and web address as an entry already there) is listed. The user then takes
// them cut and replaced or skips them; the count of both goes into the closing message.
#pragma once

#include "eintrag.h"

#include "passwortdatei/datensatz.h"
#include "passwortdatei/datum.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace umzug {

struct Befund
{
    enum class Art { ZuLang, FremdesZeichen, Leerzeichen, Verloren, Doppelt };
    int eintrag = 0; // index into the imported entries
    Art art = Art::ZuLang;
    int spalte = -1;      // the column (ZuLang, FremdesZeichen, Leerzeichen); the loss (Verloren)
    qsizetype laenge = 0; // characters of the field (ZuLang)
    char32_t zeichen = 0; // the first character the code page lacks or a control character (FremdesZeichen)
    friend bool operator==(const Befund&, const Befund&) = default;
};

struct Bericht
{
    std::vector<Befund> befunde; // by entry, then column
    std::vector<bool> betroffen; // per imported entry: has at least one finding
    int betroffeneAnzahl = 0;
    bool leer() const { return befunde.empty(); }
};

// Duplicates are sought among vorhandene and the entries imported before.
Bericht berichtErstellen(const std::vector<Eintrag>& eintraege, const std::vector<passwortdatei::Zeile>& vorhandene);

// "Eintrag 3 „Bank“: Webseite zu lang (73 statt höchstens 50 Zeichen)"
QString befundText(const Befund& b, const std::vector<Eintrag>& eintraege);
QStringList berichtTexte(const Bericht& b, const std::vector<Eintrag>& eintraege);

enum class Umgang { Uebernehmen, Ueberspringen }; // take them cut and replaced, or leave them out

struct Uebernahme
{
    std::vector<passwortdatei::Zeile> zeilen; // to append, in the source's order
    int uebersprungen = 0;
    int geaendert = 0;
};

// The rows to append: each entry's cells, its change date or heute; entries with findings cut to
// their columns, with "?" for characters the code page lacks and for control characters, without
// blanks at the ends and without what no cell takes, or left out.
Uebernahme uebernehmen(const std::vector<Eintrag>& eintraege, const Bericht& bericht, Umgang umgang, QDate heute,
                       const passwortdatei::DatumsFormat& format);

// "12 Einträge importiert, 2 übersprungen, 1 gekürzt oder angepasst."
QString abschlussText(const Uebernahme& u, int andereArt);

} // namespace umzug
