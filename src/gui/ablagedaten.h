// A secret on the desktop's clipboard: marked with the hint by which clipboard histories (Klipper
// and others) leave it out, and emptied only while the clipboard still holds it. (tresoria-cli's
// clip offers the same hint through src/ablage.)
#pragma once

#include <QString>

namespace gui {

inline constexpr char GeheimHinweisTyp[] = "x-kde-passwordManagerHint";
inline constexpr char GeheimHinweisWert[] = "secret";

// Puts the text on the clipboard as plain text with the hint.
void geheimSetzen(const QString& text);
// Whether this process still owns the clipboard and it holds the text.
bool ablageHaeltNoch(const QString& text);
// Empties the clipboard if it still holds the text; leaves what another program put there.
void eigenesLeerenWenn(const QString& text);

} // namespace gui
