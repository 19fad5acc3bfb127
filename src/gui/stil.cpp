/*
 * Passes every standard icon request on to the base style, except the two toolbar extension button
 * icons. For those it returns icons whose engine asks the base style only when the icon is first
 * painted, measured or turned into a pixmap. The engine holds a loader, runs it once on first use
 * and keeps the result; a clone made before then loads on its own.
 */
#include "stil.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <utility>

namespace gui {

namespace {

// An icon whose pictures are made on the first question about them.
class SpaetesSymbol final : public QIconEngine
{
public:
    explicit SpaetesSymbol(std::function<QIcon()> laden) : m_laden(std::move(laden)) {}

    void paint(QPainter* painter, const QRect& rechteck, QIcon::Mode modus, QIcon::State zustand) override
    {
        symbol().paint(painter, rechteck, Qt::AlignCenter, modus, zustand);
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return symbol().pixmap(groesse, modus, zustand);
    }
    QPixmap scaledPixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand, qreal faktor) override
    {
        // QIcon::pixmap with a device pixel ratio gives the picture for the requested scale
        // factor.
        return symbol().pixmap(groesse, faktor, modus, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return symbol().actualSize(groesse, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override
    {
        return symbol().availableSizes(modus, zustand);
    }
    QString key() const override { return QStringLiteral("tresoria-spaet"); }
    QIconEngine* clone() const override { return new SpaetesSymbol(*this); }

private:
    const QIcon& symbol()
    {
        // The loader is cleared after its first run, so later calls reuse m_symbol even when the
        // loaded icon is null.
        if (m_laden) {
            m_symbol = m_laden();
            m_laden = nullptr;
        }
        return m_symbol;
    }

    std::function<QIcon()> m_laden;
    QIcon m_symbol;
};

} // namespace

Stil::Stil(QStyle* basis) : QProxyStyle(basis) {}

QIcon Stil::standardIcon(StandardPixmap symbol, const QStyleOption* option, const QWidget* widget) const
{
    if (symbol != SP_ToolBarHorizontalExtensionButton && symbol != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(symbol, option, widget);
    // The direction decides between the two pictures; the option and the widget may be gone by then.
    const Qt::LayoutDirection richtung =
        option ? option->direction : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
    // QPointer becomes null if the base style is deleted before the icon is first used, and the
    // loader then returns an empty icon.
    QPointer<QStyle> basis(baseStyle());
    return QIcon(new SpaetesSymbol([basis, symbol, richtung] {
        if (!basis)
            return QIcon();
        QStyleOption nurRichtung;
        nurRichtung.direction = richtung;
        return basis->standardIcon(symbol, &nurRichtung, nullptr);
    }));
}

} // namespace gui
