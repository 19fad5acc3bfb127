#include "uebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace app {

bool deutscheQtTexteLaden(QCoreApplication& anwendung)
{
    // qtbase_de holds every text of Qt's widgets and dialogs. qt_de is only a list of the module
    // catalogues (qtbase_de again, qtmultimedia_de …) and serves where qtbase_de is missing.
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : {u"qtbase_de"_s, u"qt_de"_s}) {
        auto* uebersetzer = new QTranslator(&anwendung);
        if (uebersetzer->load(name, ordner)) {
            QCoreApplication::installTranslator(uebersetzer);
            return true;
        }
        delete uebersetzer;
    }
    return false;
}

} // namespace app
