// The program's style: the menu bar's overflow icon is read only when it is drawn, shows the base
// style's picture for the layout direction, and every other icon comes from the base style as it is.
#include "gui/stil.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <map>

class TstStil : public QObject
{
    Q_OBJECT

private slots:
    void ueberlaufSymbolErstBeimZeichnen_data();
    void ueberlaufSymbolErstBeimZeichnen();
    void menueleisteLiestKeinSymbol();
    void andereSymboleUnveraendert();
};

namespace {

// The base style, counting the icons asked of it.
class Zaehlstil final : public QProxyStyle
{
public:
    Zaehlstil() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QIcon standardIcon(StandardPixmap symbol, const QStyleOption* option, const QWidget* widget) const override
    {
        ++anfragen[symbol];
        return QProxyStyle::standardIcon(symbol, option, widget);
    }
    mutable std::map<StandardPixmap, int> anfragen;
};

QImage bild(const QIcon& symbol)
{
    return symbol.pixmap(QSize(16, 16)).toImage();
}

QImage fusionBild(QStyle::StandardPixmap symbol, Qt::LayoutDirection richtung)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyleOption option;
    option.direction = richtung;
    return bild(fusion->standardIcon(symbol, &option));
}

} // namespace

void TstStil::ueberlaufSymbolErstBeimZeichnen_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("symbol");
    QTest::addColumn<Qt::LayoutDirection>("richtung");
    QTest::addRow("waagrecht, links nach rechts") << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::LeftToRight;
    QTest::addRow("waagrecht, rechts nach links") << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::RightToLeft;
    QTest::addRow("senkrecht") << QStyle::SP_ToolBarVerticalExtensionButton << Qt::LeftToRight;
}

void TstStil::ueberlaufSymbolErstBeimZeichnen()
{
    QFETCH(QStyle::StandardPixmap, symbol);
    QFETCH(Qt::LayoutDirection, richtung);
    auto* basis = new Zaehlstil;
    gui::Stil stil(basis);
    QStyleOption option;
    option.direction = richtung;
    const QIcon symbolBild = stil.standardIcon(symbol, &option);
    QCOMPARE(basis->anfragen[symbol], 0);
    QVERIFY(!symbolBild.isNull());

    const QImage gezeichnet = bild(symbolBild);
    QCOMPARE(basis->anfragen[symbol], 1);
    QCOMPARE(gezeichnet, fusionBild(symbol, richtung));
    // The two directions have pictures of their own: the comparison tells them apart.
    if (symbol == QStyle::SP_ToolBarHorizontalExtensionButton)
        QVERIFY(gezeichnet != fusionBild(symbol, richtung == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight));
    // Asked once: the copies share the picture read.
    const QIcon kopie = symbolBild;
    QCOMPARE(bild(kopie), gezeichnet);
    QCOMPARE(basis->anfragen[symbol], 1);
}

void TstStil::menueleisteLiestKeinSymbol()
{
    auto* basis = new Zaehlstil;
    QApplication::setStyle(new gui::Stil(basis));
    {
        QMenuBar leiste;
        leiste.addMenu(QStringLiteral("Datei"));
        leiste.resize(20, 30);
        QCOMPARE(basis->anfragen[QStyle::SP_ToolBarHorizontalExtensionButton], 0);
        // Too narrow for its menu: the overflow button shows the picture.
        leiste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&leiste));
        leiste.grab();
        QCOMPARE(basis->anfragen[QStyle::SP_ToolBarHorizontalExtensionButton], 1);
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void TstStil::andereSymboleUnveraendert()
{
    auto* basis = new Zaehlstil;
    gui::Stil stil(basis);
    for (QStyle::StandardPixmap symbol :
         {QStyle::SP_ArrowUp, QStyle::SP_DialogOkButton, QStyle::SP_TitleBarCloseButton}) {
        const QIcon symbolBild = stil.standardIcon(symbol);
        QCOMPARE(basis->anfragen[symbol], 1);
        QCOMPARE(bild(symbolBild), fusionBild(symbol, Qt::LeftToRight));
    }
}

QTEST_MAIN(TstStil)
#include "tst_stil.moc"
