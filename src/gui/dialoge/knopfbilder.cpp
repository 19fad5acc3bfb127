/*
 * Draws the dialogs' button icons and status marks with QPainter at run time. Most drawings use a
 * 24-unit square that zeichnen scales to the pixel size, and symbol collects several sizes into
 * one QIcon; kopierSymbol prefers the theme's icon and otherwise draws on a 16-unit grid.
 */
#include "knopfbilder.h"

#include "gui/symbole.h"

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

// Stroke colour for outlines.
const QColor Strich(0x33, 0x33, 0x33);

// A picture drawn on a 24-unit square, scaled to groesse pixels.
QPixmap zeichnen(int groesse, const std::function<void(QPainter&)>& malen)
{
    QPixmap bild(groesse, groesse);
    // The pixmap is filled transparent first, so only the drawn strokes show over the button.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling maps the 24-unit square onto the pixmap; at groesse 20 the factor is 20/24 ≈ 0.83,
    // so a point at 12 lands at 10 pixels.
    p.scale(groesse / 24.0, groesse / 24.0);
    malen(p);
    return bild;
}

QIcon symbol(const std::function<void(QPainter&)>& malen)
{
    QIcon s;
    // Four sizes let QIcon pick the closest pixmap for the size a button asks for.
    for (int g : {16, 24, 32, 48})
        s.addPixmap(zeichnen(g, malen));
    return s;
}

// The theme's icon under the first name it knows, else the drawing at the usual button sizes.
QIcon ausThemaOderGemalt(std::initializer_list<QString> namen, const std::function<void(QPainter&, double)>& malen)
{
    for (const QString& name : namen) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    // The drawing gets the scale s = g/16 instead of a painter transform; at 32 pixels s is 2, so
    // pen widths grow with the icon.
    QIcon symbol;
    for (int g : {16, 20, 24, 32, 48}) {
        QPixmap bild(g, g);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        malen(p, g / 16.0);
        symbol.addPixmap(bild);
    }
    return symbol;
}

// A white sheet 8 by 10 units with its top-left corner at ecke and three text lines at heights 3,
// 5 and 7, running from 2 to 6 units in; every coordinate is multiplied by s.
void blatt(QPainter& p, double s, QPointF ecke)
{
    p.setPen(QPen(Strich, 1.1 * s));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(ecke.x() * s, ecke.y() * s, 8 * s, 10 * s));
    p.setPen(QPen(FarbeDunkel, 0.9 * s));
    for (double zeile : {3.0, 5.0, 7.0})
        p.drawLine(QPointF((ecke.x() + 2) * s, (ecke.y() + zeile) * s),
                   QPointF((ecke.x() + 6) * s, (ecke.y() + zeile) * s));
}

} // namespace

// An almond outline from two quadratic curves through the points (2,12) and (22,12), a blue iris
// and a black pupil in the middle.
QIcon augeSymbol()
{
    return symbol([](QPainter& p) {
        QPainterPath auge;
        auge.moveTo(2, 12);
        auge.quadTo(12, 2, 22, 12);
        auge.quadTo(12, 22, 2, 12);
        p.setPen(QPen(Strich, 1.8));
        p.setBrush(Qt::white);
        p.drawPath(auge);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2f, 0x6d, 0xb5));
        p.drawEllipse(QPointF(12, 12), 4.2, 4.2);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(12, 12), 1.8, 1.8);
    });
}

// A rounded cream square with five red pips in the pattern of the number five.
QIcon wuerfelSymbol()
{
    return symbol([](QPainter& p) {
        p.setPen(QPen(Strich, 1.6));
        p.setBrush(QColor(0xf7, 0xf3, 0xe8));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb0, 0x1e, 0x1e));
        for (const QPointF& auge : {QPointF(8, 8), QPointF(16, 8), QPointF(12, 12), QPointF(8, 16), QPointF(16, 16)})
            p.drawEllipse(auge, 1.9, 1.9);
    });
}

// A globe: outer circle, a narrower ellipse as meridian, the equator and two parallels at heights
// 7 and 17.
QIcon weltSymbol()
{
    return symbol([](QPainter& p) {
        p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 1.6));
        p.setBrush(QColor(0xdd, 0xec, 0xfa));
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 4.2, 9.5);
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
        p.drawLine(QPointF(4.5, 17), QPointF(19.5, 17));
    });
}

// Two crossing diagonals with round caps.
QIcon schliessenSymbol()
{
    return symbol([](QPainter& p) {
        p.setPen(QPen(Strich, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

// A green tick as one path of two strokes, with round caps and joins.
QPixmap hakenBild(int groesse)
{
    return zeichnen(groesse, [](QPainter& p) {
        p.setPen(QPen(QColor(0x1e, 0x8c, 0x2e), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath haken;
        haken.moveTo(4, 12.5);
        haken.lineTo(10, 18.5);
        haken.lineTo(20, 5.5);
        p.drawPath(haken);
    });
}

// A red cross, slightly longer than the close icon's and with a thicker pen.
QPixmap kreuzBild(int groesse)
{
    return zeichnen(groesse, [](QPainter& p) {
        p.setPen(QPen(QColor(0xc6, 0x1c, 0x1c), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
    });
}

// Two sheets offset by 3 units, the second drawn over the first; the lower-right corner reaches
// 13.5 by 14.5 units, inside the 16-unit square.
QIcon kopierSymbol()
{
    return ausThemaOderGemalt({u"edit-copy"_s}, [](QPainter& p, double s) {
        blatt(p, s, {2.5, 1.5});
        blatt(p, s, {5.5, 4.5});
    });
}

} // namespace gui
