// Design positions of a window's controls in twips, as a table: each window keeps one table for
// its controls that do not follow the window's size, and places them with one call. A new dialog
// copies the pattern: name the controls (objectName), list them with their design rectangles, and
// call platzieren after creating them.
#pragma once

#include "plattform/twips.h"

#include <QStringView>
#include <QWidget>

#include <span>

namespace gui {

struct Platz
{
    QStringView name;               // the control's objectName
    int links, oben, breite, hoehe; // twips
};

// Places every control of the table found below wurzel, converting twips at the screen's logical
// DPI; obenVersatz is subtracted from every top (a tab page starts below the tabs). Returns false
// when a named control does not exist (a mistake in the table).
inline bool platzieren(const QWidget& wurzel, std::span<const Platz> plaetze, double dpi, int obenVersatz = 0)
{
    const auto pixel = [dpi](double twips) {
        return plattform::twipsZuPixel(twips, dpi);
    };
    bool alle = true;
    for (const Platz& p : plaetze) {
        auto* w = wurzel.findChild<QWidget*>(p.name.toString());
        if (!w) {
            alle = false;
            continue;
        }
        w->setGeometry(pixel(p.links), pixel(p.oben - obenVersatz), pixel(p.breite), pixel(p.hoehe));
    }
    return alle;
}

} // namespace gui
