#include "titelband.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace app {

namespace {
const QColor Dunkel(0x1f, 0x3a, 0x6e);
const QColor Hell(0x8f, 0xb4, 0xe3);
} // namespace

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

void Titelband::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    QLinearGradient verlauf = m_richtung == Qt::Horizontal ? QLinearGradient(r.topLeft(), r.topRight())
                                                           : QLinearGradient(r.bottomLeft(), r.topLeft());
    verlauf.setColorAt(0, Dunkel);
    verlauf.setColorAt(1, Hell);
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

QPixmap logo(int groesse)
{
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = groesse / 64.0;
    QPainterPath schild;
    schild.moveTo(32 * s, 3 * s);
    schild.lineTo(57 * s, 12 * s);
    schild.cubicTo(57 * s, 38 * s, 46 * s, 53 * s, 32 * s, 61 * s);
    schild.cubicTo(18 * s, 53 * s, 7 * s, 38 * s, 7 * s, 12 * s);
    schild.closeSubpath();
    QLinearGradient verlauf(0, 0, 0, groesse);
    verlauf.setColorAt(0, Hell);
    verlauf.setColorAt(1, Dunkel);
    p.setPen(QPen(Dunkel.darker(130), 2 * s));
    p.setBrush(verlauf);
    p.drawPath(schild);
    // The key: a ring and a bit.
    p.setPen(QPen(QColor(0xf2, 0xc1, 0x4e), 4.5 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32 * s, 22 * s), 8 * s, 8 * s);
    p.drawLine(QPointF(32 * s, 30 * s), QPointF(32 * s, 50 * s));
    p.drawLine(QPointF(32 * s, 42 * s), QPointF(39 * s, 42 * s));
    p.drawLine(QPointF(32 * s, 48 * s), QPointF(38 * s, 48 * s));
    return bild;
}

QIcon programmSymbol()
{
    // Drawn once: the application and the main window both set it during the start-up.
    static const QIcon symbol = [] {
        QIcon s;
        for (int g : {16, 24, 32, 48, 64, 128})
            s.addPixmap(logo(g));
        return s;
    }();
    return symbol;
}

} // namespace app
