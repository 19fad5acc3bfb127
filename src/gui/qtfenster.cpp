#include "qtfenster.h"

#include "x11.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace gui {

void QtFenster::aktivieren()
{
    m_fenster.raise();
    m_fenster.activateWindow();
}

void QtFenster::obenHalten(bool oben)
{
    if (m_fenster.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == oben)
        return;
    Qt::WindowFlags flags = m_fenster.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, oben);
    // QWidget::setWindowFlags would make a new native window, which hides a shown one. The widget
    // and its native window learn the flag in place instead: the native window carries it into the
    // next time it is shown, and a widget without one yet creates it with the flag.
    m_fenster.overrideWindowFlags(flags);
    if (QWindow* nativ = m_fenster.windowHandle())
        nativ->setFlags(flags);
    // A shown window is managed by the window manager: ask it to add or remove the "above" state
    // (EWMH _NET_WM_STATE: 1 add, 0 remove; source 1, an application).
    if (m_fenster.isVisible())
        x11::wmNachricht(std::uint32_t(m_fenster.winId()), "_NET_WM_STATE",
                         {oben ? 1u : 0u, x11::atom("_NET_WM_STATE_ABOVE"), 0, 1, 0});
}

void QtFenster::verstecken()
{
    if (m_fenster.isVisible() && m_fenster.windowHandle())
        m_lage = m_fenster.windowHandle()->framePosition();
    m_fenster.hide();
}

void QtFenster::zeigen()
{
    // Back where it was: a window whose place the window manager chose would be placed anew when
    // it is shown again. The native window carries the place to the window manager (QWidget::move
    // to the place it already has does not).
    const bool zurueck =
        m_lage && !m_fenster.isVisible() && m_fenster.windowHandle() &&
        !(m_fenster.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    const QPoint lage = m_lage.value_or(QPoint());
    m_lage.reset();
    if (zurueck)
        m_fenster.windowHandle()->setFramePosition(lage);
    m_fenster.show();
    if (!zurueck)
        return;
    // A window manager that put the inner corner there (before the frame was known) is asked once
    // more, once the window has its frame.
    QTimer::singleShot(100, &m_fenster, [fenster = &m_fenster, lage] {
        if (fenster->isVisible() && !fenster->isMaximized() && fenster->pos() != lage)
            fenster->move(lage);
    });
}

} // namespace gui
