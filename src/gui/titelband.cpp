#include "titelband.h"

#include "symbole.h"

#include <QLinearGradient>
#include <QPainter>

namespace app {

Titelband::Titelband(QString text, Qt::Orientation richtung, QWidget* eltern)
    : QWidget(eltern), m_text(std::move(text)), m_richtung(richtung)
{
    setAccessibleName(m_text.trimmed());
}

QSize Titelband::sizeHint() const
{
    const int h = fontMetrics().height() + 10;
    return m_richtung == Qt::Horizontal ? QSize(200, h) : QSize(h, 200);
}

void Titelband::textSetzen(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text.trimmed());
    updateGeometry();
    update();
}

void Titelband::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    QLinearGradient verlauf = m_richtung == Qt::Horizontal ? QLinearGradient(r.topLeft(), r.topRight())
                                                           : QLinearGradient(r.bottomLeft(), r.topLeft());
    verlauf.setColorAt(0, gui::FarbeDunkel);
    verlauf.setColorAt(1, gui::FarbeHell);
    p.fillRect(r, verlauf);
    QFont schrift = font();
    schrift.setBold(true);
    p.setFont(schrift);
    p.setPen(Qt::white);
    if (m_richtung == Qt::Horizontal) {
        p.drawText(r.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    } else {
        p.translate(0, r.height());
        p.rotate(-90);
        p.drawText(QRect(6, 0, r.height() - 6, r.width()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
}

} // namespace app
