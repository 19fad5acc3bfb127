#include "qtzeitgeber.h"

#include <QTimer>

namespace plattform {

void QtZeitgeber::wiederholen(int intervallMs, std::function<void()> aufruf)
{
    auto* zeitgeber = new QTimer(this);
    connect(zeitgeber, &QTimer::timeout, this, std::move(aufruf));
    zeitgeber->start(intervallMs);
}

} // namespace plattform
