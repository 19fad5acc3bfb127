// What the dialog windows share when they mirror their models: a field's text set only when it
// changed (so the caret and the selection stay where the user left them), and the topmost state
// taken from the model before the window is shown (while the flag can change without re-showing).
#pragma once

#include <QLineEdit>
#include <QWidget>

namespace gui {

inline void textSetzen(QLineEdit* feld, const QString& text)
{
    if (feld->text() != text)
        feld->setText(text);
}

inline void obenHaltenVorDemZeigen(QWidget& fenster, bool oben)
{
    if (fenster.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != oben)
        fenster.setWindowFlag(Qt::WindowStaysOnTopHint, oben);
}

} // namespace gui
