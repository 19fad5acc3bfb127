#include "qtzeitgeber.h"

#include "beschaeftigung.h"

#include <QTimer>

namespace plattform {

void QtZeitgeber::wiederholen(int intervallMs, std::function<void()> aufruf)
{
    auto* zeitgeber = new QTimer(this);
    // A tick during work on another thread runs once that work has ended.
    connect(zeitgeber, &QTimer::timeout, this,
            [zeitgeber, aufruf = std::move(aufruf)] { beschaeftigung::nachher(zeitgeber, aufruf); });
    zeitgeber->start(intervallMs);
}

} // namespace plattform
