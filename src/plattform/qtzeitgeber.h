// The Qt side of the Zeitgeber port: repeating QTimers on the event loop, owned by this object.
#pragma once

#include "ports.h"

#include <QObject>

namespace plattform {

class QtZeitgeber final : public QObject, public Zeitgeber
{
    Q_OBJECT

public:
    explicit QtZeitgeber(QObject* eltern = nullptr) : QObject(eltern) {}
    void wiederholen(int intervallMs, std::function<void()> aufruf) override;
};

} // namespace plattform
