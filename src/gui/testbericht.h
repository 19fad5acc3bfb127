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

} // namespace gui
