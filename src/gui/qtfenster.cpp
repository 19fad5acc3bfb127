#include "qtfenster.h"

#include <QWidget>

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
    // Changing a window flag hides a visible window; it comes back where it was.
    const bool sichtbar = m_fenster.isVisible();
    const QRect lage = m_fenster.geometry();
    m_fenster.setWindowFlag(Qt::WindowStaysOnTopHint, oben);
    if (sichtbar) {
        m_fenster.setGeometry(lage);
        m_fenster.show();
    }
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
