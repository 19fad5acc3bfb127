#include "uebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace app {

bool deutscheQtTexteLaden(QCoreApplication& anwendung)
{
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool geladen = false;
    for (const QString& name : {u"qtbase_de"_s, u"qt_de"_s}) {
        auto* uebersetzer = new QTranslator(&anwendung);
        if (uebersetzer->load(name, ordner)) {
            QCoreApplication::installTranslator(uebersetzer);
            geladen = true;
        } else {
            delete uebersetzer;
        }
    }
    return geladen;
}

} // namespace app
