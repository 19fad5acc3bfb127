// German texts for Qt's own dialogs, standard buttons and text-field menus (qtbase_de from the
// system's Qt translations).
#pragma once

class QCoreApplication;

namespace app {

// Returns false when no German translation of Qt could be loaded.
bool deutscheQtTexteLaden(QCoreApplication& anwendung);

} // namespace app
