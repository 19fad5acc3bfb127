#include "beschaeftigung.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

namespace plattform::beschaeftigung {

namespace {
struct Wartend
{
    const void* schluessel;
    std::function<void()> aufruf;
};

int g_tiefe = 0;
std::vector<Wartend>& warteliste()
{
    static std::vector<Wartend> liste;
    return liste;
}
} // namespace

bool aktiv()
{
    return g_tiefe > 0;
}

void nachher(const void* schluessel, std::function<void()> aufruf)
{
    if (!aktiv()) {
        aufruf();
        return;
    }
    std::vector<Wartend>& liste = warteliste();
    if (schluessel) {
        for (Wartend& w : liste) {
            if (w.schluessel == schluessel) {
                w.aufruf = std::move(aufruf);
                return;
            }
        }
    }
    liste.push_back({schluessel, std::move(aufruf)});
}

Sperre::Sperre()
{
    ++g_tiefe;
}

Sperre::~Sperre()
{
    if (--g_tiefe > 0)
        return;
    // What waited runs from the event loop, after the flow that did the work has ended, and
    // waits again if new work has begun by then.
    for (Wartend& w : std::exchange(warteliste(), {})) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            w.aufruf();
            continue;
        }
        QMetaObject::invokeMethod(
            app, [w = std::move(w)] { nachher(w.schluessel, w.aufruf); }, Qt::QueuedConnection);
    }
}

} // namespace plattform::beschaeftigung
