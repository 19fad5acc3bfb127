// The printed list of entries as a sequence of styled lines: per entry a heading with its label,
// the user name (and the password when asked for), the filled-in details, a greyed note of the
// last change and an empty line; at the end one footer line with the date and time of printing.
// Everything printed comes from the cells of the rows, not from the file; the category is not
// printed. The print flow (app::Drucken) picks the rows and hands the lines to the printer.
#pragma once

#include "passwortdatei/datensatz.h"
#include "plattform/drucker.h"

#include <QDateTime>
#include <QLocale>

#include <vector>

namespace sitzung {

using passwortdatei::Zeile;

// The text styles of the page. A style stays in force until the next one is set.
enum class Druckstil {
    Ueberschrift,  // bold, 10 pt, blue
    Detail,        // regular, 8 pt, black
    Datumsvermerk, // regular, 6 pt, the desktop's colour for greyed text
    Fusszeile,     // regular, 4 pt, black
};

// A line of text in a style.
plattform::Druckzeile druckzeile(Druckstil stil, const QString& text);

// The lines of one entry, appended to ziel.
void eintragDrucken(std::vector<plattform::Druckzeile>& ziel, const Zeile& zeile, bool mitPasswort);

// The lines of the rows in the given order, then the footer line.
std::vector<plattform::Druckzeile> druckzeilen(const std::vector<Zeile>& zeilen, bool mitPasswort,
                                               const QString& fusszeile);

// The footer: a blank, the date and the time of printing in the locale's short forms, " / " between
// them, followed by the maker's text.
QString fusszeile(const QDateTime& jetzt, const QLocale& locale, const QString& herstellerText);

} // namespace sitzung
