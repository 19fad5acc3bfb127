// The program's display font: the face, size and style the user chose for the lists and entry
// fields (app::Schriftwahl keeps it in the settings). The program sets it once at start-up and
// again after the font dialog; every window with such fields applies it to them when it is shown
// (the main window when it is set). Until it is set, the fields keep the application's font.
//
// Which fields take it, found by objectName below the window:
// - the entry list "roListBox", "txt_DatenbankName", every "Label_Anmeldung_<n>", every
//   "Eingabe_<n>", "Combo_Kategorie", "Combo_Email", every "Info_<n>": face, size, bold, italic;
// - "Label_Anmeldung_6" (the file's title) two points larger and always bold, "Info_0" (the
//   viewer's label) always bold;
// - "txt_Passwort" (the generator's password): face, bold and italic; it keeps its designed size,
//   and its designed fixed-width face stands behind the chosen one, so the stored default
//   "MS Sans Serif", which no desktop here has, leaves it fixed-width.
#pragma once

#include "plattform/ports.h"

#include <QFont>

class QWidget;

namespace gui {

// The font for a stored Schrift. A face the desktop lacks (the default "MS Sans Serif") falls
// back to a metric-compatible sans-serif, then to the desktop's own.
QFont qtSchrift(const plattform::Schrift& schrift);

// The families from the first installed one on (all of them when none is). For a first family
// the desktop lacks, Qt asks fontconfig for all its substitutes before it tries the next family
// in the list, which it then takes: leaving the missing ones out in front picks the same face
// without that search (milliseconds at the program's start).
QStringList abErsterVorhandener(QStringList familien);

void anzeigeSchriftSetzen(const plattform::Schrift& schrift);
// The display font as set (the defaults before that).
QFont anzeigeSchrift();
// Applies the display font to the named fields below fenster; fields it lacks are skipped.
void anzeigeSchriftAnwenden(QWidget& fenster);

} // namespace gui
