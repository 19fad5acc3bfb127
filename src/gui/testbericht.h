// For the desktop tests: with TRESORIA_TESTBERICHT set, a window that has appeared writes the
// centre of each of its visible named buttons and check boxes, and of each menu of its menu bar
// ("Menue_" and the menu's title), in window coordinates, one "objectName x y" line each, to that file name with the
// given ending (".knoepfe" for dialogs,
// ".hauptfenster" for the main window), so that a test can click a control that has no key.
// Nothing is written without the variable; no text of an entry is.
#pragma once

class QWidget;

namespace gui {

void knoepfeMelden(QWidget& fenster, const char* endung = ".knoepfe");

// With TRESORIA_TESTBERICHT set: every control that gets the keyboard focus ("fokus" and its
// objectName) and every item of fenster's menus the keyboard reaches ("aktion" and its objectName,
// or its text without "&" when it has none) is appended to that file name with ".fokus", so that
// a test that works by keys alone knows where it is. No text of an entry is written.
void fokusMelden(QWidget& fenster);

} // namespace gui
