// The program's painted pictures, in one place: the logo (a key on a shield) and the program's
// icon made from it, the lock of the settings button and the key before each entry of the list.
// They are drawn rather than loaded so that they scale with the screen.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace gui {

QPixmap logo(int groesse);
QIcon programmSymbol();
QPixmap schlossBild(int groesse);
// The key before an entry in the list (16 and 32 pixels), drawn once.
const QIcon& eintragsSymbol();

} // namespace gui
