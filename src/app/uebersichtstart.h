// Rules of the main window's start-up that need no window: the command-line argument and the
// choices of the auto-logout minutes. The start-up itself is UebersichtModell::formLoad.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace app {

// The 68 choices of Combo_AutoLogout.
QStringList autoLogoutAuswahl();

struct BefehlszeilenErgebnis
{
    bool akzeptiert = false;
    QString initDir; // empty when the path holds no separator
    QString datei;
    QString meldung; // for a refused argument
};
// Start-up rule for the command-line argument; dateiLaenge returns -1 when it cannot be measured.
BefehlszeilenErgebnis befehlszeilePruefen(const QString& argument,
                                          const std::function<qint64(const QString&)>& dateiLaenge);

} // namespace app
