#include "qtfenster.h"

#include "x11.h"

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
    m_fenster.hide();
}

void QtFenster::zeigen()
{
    m_fenster.show();
}

} // namespace gui
