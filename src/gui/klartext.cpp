#include "klartext.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace gui {

Klartextwaechter::Klartextwaechter()
{
    if (QApplication::instance())
        QApplication::instance()->installEventFilter(this);
}

Klartextwaechter::~Klartextwaechter()
{
    if (QApplication::instance())
        QApplication::instance()->removeEventFilter(this);
}

bool Klartextwaechter::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // A widget is polished once, before it is first shown; a label keeps its text format for every
    // text it gets afterwards (a tooltip's label is made once and reused for every tooltip).
    if (ereignis->type() == QEvent::Polish) {
        if (auto* label = qobject_cast<QLabel*>(objekt))
            label->setTextFormat(Qt::PlainText);
    }
    return false;
}

} // namespace gui
