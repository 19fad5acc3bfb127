// The window of a Listenwahl model (listenwahl.h): the text above, the list of findings with its
// name for screen readers, and a row of buttons, each one choice that closes the dialog; the last
// button (Abbrechen) is the default, so Enter never takes an irreversible way by accident.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace gui {

struct WahlKnopf
{
    QString beschriftung;
    QString name;                  // objectName, as the model's cmd_ member
    std::function<void()> waehlen; // tells the model the choice
};

// Fills dialog with the text, the list (objectName listenName, accessible name zugangsName) and the
// buttons, in this order from left to right.
void listenwahlAufbauen(QDialog& dialog, const QString& text, const QString& listenName, const QString& zugangsName,
                        const QStringList& zeilen, const std::vector<WahlKnopf>& knoepfe);

} // namespace gui
