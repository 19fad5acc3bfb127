#include "aktivierung.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace gui {

Aktivierungsmelder::Aktivierungsmelder(std::function<void(QWidget&)> aufruf) : m_aufruf(std::move(aufruf))
{
    if (QApplication::instance())
        QApplication::instance()->installEventFilter(this);
}

Aktivierungsmelder::~Aktivierungsmelder()
{
    if (QApplication::instance())
        QApplication::instance()->removeEventFilter(this);
}

bool Aktivierungsmelder::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::WindowActivate && objekt->isWidgetType()) {
        // Qt also tells the window of an active dialog that it counts as active: only the window
        // that has become the active one is reported.
        auto* fenster = static_cast<QWidget*>(objekt);
        if (fenster->isWindow() && fenster == QApplication::activeWindow())
            m_aufruf(*fenster);
    }
    return false;
}

} // namespace gui
