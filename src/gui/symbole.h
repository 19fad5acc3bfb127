// The program's painted pictures, in one place: the logo (a key on a shield) and the program's
// icon made from it, the lock of the settings button and the key before each entry of the list.
// They are drawn rather than loaded so that they scale with the screen.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace gui {

// The program's two blues: the title bands' gradient and the logo's shield.
inline const QColor FarbeDunkel(0x1f, 0x3a, 0x6e);
inline const QColor FarbeHell(0x8f, 0xb4, 0xe3);

QPixmap logo(int groesse);
QIcon programmSymbol();
QPixmap schlossBild(int groesse);
// The key before an entry in the list (16 and 32 pixels), drawn once.
const QIcon& eintragsSymbol();

} // namespace gui
