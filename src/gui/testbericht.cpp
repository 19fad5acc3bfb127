#include "testbericht.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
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
        const auto melden = [&datei](const QString& name, QPoint mitte) {
            datei.write(u"%1 %2 %3\n"_s.arg(name).arg(mitte.x()).arg(mitte.y()).toUtf8());
        };
        for (const QAbstractButton* knopf : fenster.findChildren<QAbstractButton*>()) {
            if (knopf->isVisible() && !knopf->objectName().isEmpty())
                melden(knopf->objectName(), knopf->mapTo(&fenster, knopf->rect().center()));
        }
        // The menus of a menu bar, as "Menue_" and their title without blanks ("Menue_Info").
        for (const QMenuBar* leiste : fenster.findChildren<QMenuBar*>()) {
            for (QAction* aktion : leiste->actions()) {
                if (leiste->isVisible() && aktion->menu())
                    melden(u"Menue_"_s + aktion->text().remove(u'&').remove(u' '),
                           leiste->mapTo(&fenster, leiste->actionGeometry(aktion).center()));
            }
        }
    });
}

void fokusMelden(QWidget& fenster)
{
    const QString bericht = qEnvironmentVariable("TRESORIA_TESTBERICHT");
    if (bericht.isEmpty())
        return;
    const QString pfad = bericht + u".fokus"_s;
    const auto schreiben = [pfad](const QString& zeile) {
        QFile datei(pfad);
        if (datei.open(QIODevice::WriteOnly | QIODevice::Append))
            datei.write((zeile + u'\n').toUtf8());
    };
    QObject::connect(qApp, &QApplication::focusChanged, &fenster, [schreiben](QWidget*, QWidget* neu) {
        if (neu)
            schreiben(u"fokus "_s + (neu->objectName().isEmpty() ? QString::fromLatin1(neu->metaObject()->className())
                                                                 : neu->objectName()));
    });
    for (QMenu* menue : fenster.findChildren<QMenu*>()) {
        QObject::connect(menue, &QMenu::hovered, &fenster, [schreiben](QAction* aktion) {
            schreiben(u"aktion "_s +
                      (aktion->objectName().isEmpty() ? aktion->text().remove(u'&') : aktion->objectName()));
        });
    }
}

} // namespace gui
