// The program's widget style: the desktop's style (or the one chosen with -style or
// QT_STYLE_OVERRIDE) unchanged, except that the icon of the menu bar's overflow button is read
// when it is first drawn. Qt asks for it when a menu bar is created; reading it loads every
// image-format plugin of the system before the window is on the screen, and the button only
// shows in a window too narrow for its menus.
#pragma once

#include <QProxyStyle>

namespace gui {

class Stil final : public QProxyStyle
{
public:
    // basis: the style it stands in for (owned; none: the desktop's default style).
    explicit Stil(QStyle* basis);

    QIcon standardIcon(StandardPixmap symbol, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace gui
