// The desktop's clipboard and opener for the Zwischenablage and Oeffner ports.
#pragma once

#include "ablagedaten.h"

#include "plattform/ports.h"

#include <QPointer>

namespace gui {

class QtZwischenablage final : public plattform::Zwischenablage
{
public:
    // Puts the text on the clipboard as plain text marked as a secret.
    void setzen(const QString& text) override;
    void eigenesLeeren() override;

private:
    QString m_gesetzt;
    QPointer<GeheimDaten> m_daten; // what the clipboard serves, while it exists
};

class QtOeffner final : public plattform::Oeffner
{
public:
    // Hands the address to the desktop's opener (xdg-open) with the wait cursor shown meanwhile;
    // the outcome is not examined.
    void oeffnen(const QUrl& adresse) override;
};

} // namespace gui
