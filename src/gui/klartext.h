// Every label of the program shows plain text. Texts from outside (a password file, an import,
// the update server, a file name, what the user typed) reach labels, message boxes and tooltips;
// Qt would take one that looks like HTML as rich text: "<a href=file:///etc/passwd>Klick</a>"
// would become a live link that hands any address to the desktop's opener, past the program's own
// check of addresses, and a few tags draw a convincing page of their own. The program has no rich
// text of its own, so one watcher turns every label to plain text before it is first shown: the
// program's own, the labels inside Qt's message boxes and dialogs, and the label a tooltip is shown
// in (tooltips of widgets and of list cells alike).
#pragma once

#include <QObject>

namespace gui {

class Klartextwaechter final : public QObject
{
public:
    // Watches every widget of the running application from now on.
    Klartextwaechter();
    ~Klartextwaechter() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};

} // namespace gui
