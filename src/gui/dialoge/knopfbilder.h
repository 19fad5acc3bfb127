// The pictures of the entry dialogs' small buttons: copy to the clipboard, show the password,
// open the web page. Each comes from the desktop's icon theme when it has one, else it is drawn
// here, so the buttons never stand empty.
#pragma once

#include <QIcon>

namespace gui {

QIcon kopierSymbol(); // two sheets of paper
QIcon augenSymbol();  // an eye
QIcon weltSymbol();   // a globe

} // namespace gui
