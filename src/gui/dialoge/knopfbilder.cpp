#include "knopfbilder.h"

#include "gui/symbole.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

const QColor Strich(0x3c, 0x3c, 0x3c);

// The theme's icon under the first name it knows, else the drawing at the usual button sizes.
QIcon ausThemaOderGemalt(std::initializer_list<QString> namen, const std::function<void(QPainter&, double)>& malen)
{
    for (const QString& name : namen) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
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

QIcon kopierSymbol()
{
    return ausThemaOderGemalt({u"edit-copy"_s}, [](QPainter& p, double s) {
        blatt(p, s, {2.5, 1.5});
        blatt(p, s, {5.5, 4.5});
    });
}

QIcon augenSymbol()
{
    return ausThemaOderGemalt({u"view-reveal-symbolic"_s, u"view-visible"_s}, [](QPainter& p, double s) {
        QPainterPath lid;
        lid.moveTo(1 * s, 8 * s);
        lid.quadTo(8 * s, 0.5 * s, 15 * s, 8 * s);
        lid.quadTo(8 * s, 15.5 * s, 1 * s, 8 * s);
        p.setPen(QPen(Strich, 1.2 * s));
        p.setBrush(Qt::white);
        p.drawPath(lid);
        p.setPen(Qt::NoPen);
        p.setBrush(FarbeDunkel);
        p.drawEllipse(QPointF(8 * s, 8 * s), 3 * s, 3 * s);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(8 * s, 8 * s), 1.3 * s, 1.3 * s);
    });
}

QIcon weltSymbol()
{
    return ausThemaOderGemalt({u"applications-internet"_s, u"internet-web-browser"_s}, [](QPainter& p, double s) {
        const QRectF kugel(1.5 * s, 1.5 * s, 13 * s, 13 * s);
        p.setPen(Qt::NoPen);
        p.setBrush(FarbeHell);
        p.drawEllipse(kugel);
        p.setPen(QPen(FarbeDunkel, 1.0 * s));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(kugel);
        p.drawEllipse(QRectF(5 * s, 1.5 * s, 6 * s, 13 * s));
        p.drawLine(QPointF(8 * s, 1.5 * s), QPointF(8 * s, 14.5 * s));
        p.drawLine(QPointF(1.5 * s, 8 * s), QPointF(14.5 * s, 8 * s));
        p.drawLine(QPointF(3 * s, 4.5 * s), QPointF(13 * s, 4.5 * s));
        p.drawLine(QPointF(3 * s, 11.5 * s), QPointF(13 * s, 11.5 * s));
    });
}

} // namespace gui
