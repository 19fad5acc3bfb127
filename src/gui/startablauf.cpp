#include "startablauf.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace app {

Nachlauf::Nachlauf(QWidget& fenster, int hoechstensMs) : m_fenster(fenster)
{
    m_frist.setSingleShot(true);
    connect(&m_frist, &QTimer::timeout, this, &Nachlauf::jetzt);
    m_frist.start(hoechstensMs);
    qApp->installEventFilter(this);
}

void Nachlauf::anhaengen(std::function<void()> arbeit)
{
    if (m_erledigt)
        arbeit();
    else
        m_arbeiten.push_back(std::move(arbeit));
}

void Nachlauf::jetzt()
{
    if (m_erledigt)
        return;
    m_erledigt = true;
    m_frist.stop();
    qApp->removeEventFilter(this);
    const std::vector<std::function<void()>> arbeiten = std::move(m_arbeiten);
    m_arbeiten.clear();
    for (const auto& arbeit : arbeiten)
        arbeit();
}

bool Nachlauf::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (m_erledigt || !objekt->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(objekt);
    if (ereignis->type() == QEvent::Paint && widget->window() == &m_fenster && !m_angestossen) {
        // The paint goes on to the other widgets and to the screen in this same pass; the work
        // follows in the next turn of the event loop.
        m_angestossen = true;
        QTimer::singleShot(0, this, &Nachlauf::jetzt);
    } else if (ereignis->type() == QEvent::Show && widget->isWindow() && widget != &m_fenster) {
        jetzt();
    }
    return false;
}

} // namespace app
