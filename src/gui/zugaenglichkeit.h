// What screen readers are told beyond Qt's own accessibility interfaces. On Linux Qt names a combo
// box by the text it shows, so a screen reader announces "30" for the minutes box; here a combo
// box is named by its accessible name or, without one, by its buddy label, and its text is its
// value. Installed once, right after the QApplication.
#pragma once

namespace gui {

void zugaenglichkeitEinrichten();

} // namespace gui
