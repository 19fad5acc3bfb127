#include "aktivierung.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace gui {

Aktivierungsmelder::Aktivierungsmelder(std::function<void(QWidget&)> aufruf) : m_aufruf(std::move(aufruf))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

Aktivierungsmelder::~Aktivierungsmelder()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool Aktivierungsmelder::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::WindowActivate && objekt->isWidgetType()) {
        auto* fenster = static_cast<QWidget*>(objekt);
        if (fenster->isWindow())
            m_aufruf(*fenster);
    }
    return false;
}

} // namespace gui
