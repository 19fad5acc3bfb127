/*
 * Draws the program's pictures with QPainter on transparent pixmaps instead of loading files: the
 * shield-and-key logo at any square size, a padlock picture, and the icon of the list entries.
 * Each picture is laid out on a fixed grid, 64 units for the logo and 24 for the lock, or in
 * fractions of the size for the entry icon, and scaled to the size asked for. The two icon
 * functions draw their sizes once into function-local statics, which are initialised on the first
 * call only, and afterwards return the stored icon.
 */
#include "symbole.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace gui {

QPixmap logo(int groesse)
{
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: groesse 32 gives s = 0.5, so the grid point (57, 12) lands at (28.5, 6) pixels.
    const double s = groesse / 64.0;
    QPainterPath schild;
    schild.moveTo(32 * s, 3 * s);
    schild.lineTo(57 * s, 12 * s);
    schild.cubicTo(57 * s, 38 * s, 46 * s, 53 * s, 32 * s, 61 * s);
    schild.cubicTo(18 * s, 53 * s, 7 * s, 38 * s, 7 * s, 12 * s);
    schild.closeSubpath();
    // The gradient runs from the top to the bottom of the whole picture, not of the shield's own
    // bounds.
    QLinearGradient verlauf(0, 0, 0, groesse);
    verlauf.setColorAt(0, FarbeHell);
    verlauf.setColorAt(1, FarbeDunkel);
    p.setPen(QPen(FarbeDunkel.darker(130), 2 * s));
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
        // Several sizes are added so that QIcon can pick or scale from the nearest one for each
        // size it is asked for.
        for (int g : {16, 24, 32, 48, 64, 128})
            s.addPixmap(logo(g));
        return s;
    }();
    return symbol;
}
QPixmap schlossBild(int groesse)
{
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = groesse / 24.0;
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2.2 * s));
    // Angles are in sixteenths of a degree, so 0 to 180·16 draws the upper half of the ellipse,
    // the shackle.
    p.drawArc(QRectF(7 * s, 3 * s, 10 * s, 12 * s), 0, 180 * 16);
    p.drawLine(QPointF(7 * s, 9 * s), QPointF(7 * s, 11 * s));
    p.drawLine(QPointF(17 * s, 9 * s), QPointF(17 * s, 11 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd4, 0xa0, 0x17));
    p.drawRoundedRect(QRectF(4 * s, 11 * s, 16 * s, 11 * s), 2 * s, 2 * s);
    return bild;
}

// Returns a reference to the static icon, which stays valid for the rest of the program.
const QIcon& eintragsSymbol()
{
    static const QIcon s = [] {
        QIcon i;
        for (int g : {16, 32}) {
            QPixmap bild(g, g);
            bild.fill(Qt::transparent);
            QPainter p(&bild);
            p.setRenderHint(QPainter::Antialiasing);
            // The pen width is an eighth of the size: 2 pixels at 16 and 4 at 32.
            p.setPen(QPen(QColor(0xb8, 0x86, 0x0b), g / 8.0, Qt::SolidLine, Qt::RoundCap));
            p.drawEllipse(QRectF(g * 0.12, g * 0.12, g * 0.38, g * 0.38));
            p.drawLine(QPointF(g * 0.45, g * 0.45), QPointF(g * 0.85, g * 0.85));
            p.drawLine(QPointF(g * 0.7, g * 0.7), QPointF(g * 0.82, g * 0.58));
            i.addPixmap(bild);
        }
        return i;
    }();
    return s;
}

} // namespace gui
