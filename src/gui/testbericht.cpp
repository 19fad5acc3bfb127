#include "testbericht.h"

#include <QAbstractButton>
#include <QFile>
#include <QTimer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace gui {

void knoepfeMelden(QWidget& fenster, const char* endung)
{
    const QString bericht = qEnvironmentVariable("TRESORIA_TESTBERICHT");
    if (bericht.isEmpty())
        return;
    // Once the window is on the screen and laid out.
    const QString pfad = bericht + QLatin1StringView(endung);
    QTimer::singleShot(0, &fenster, [&fenster, pfad] {
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        for (const QAbstractButton* knopf : fenster.findChildren<QAbstractButton*>()) {
            if (!knopf->isVisible() || knopf->objectName().isEmpty())
                continue;
            const QPoint mitte = knopf->mapTo(&fenster, knopf->rect().center());
            datei.write(u"%1 %2 %3\n"_s.arg(knopf->objectName()).arg(mitte.x()).arg(mitte.y()).toUtf8());
        }
    });
}

} // namespace gui
