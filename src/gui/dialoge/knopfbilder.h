// The pictures of the entry dialogs' picture buttons and of the web-address mark, drawn rather
// than loaded so that they scale with the screen: an eye (show or hide the password), a die
// (generate a password), a globe (put "http://www." in front, open the web page), a cross
// (close), the green tick and the red cross of the mark; and the copy button's two sheets of
// paper, from the desktop's theme when it has them.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace gui {

QIcon augeSymbol();
QIcon wuerfelSymbol();
QIcon weltSymbol();
QIcon schliessenSymbol();
QPixmap hakenBild(int groesse);
QPixmap kreuzBild(int groesse);
QIcon kopierSymbol();

} // namespace gui
