// While the interface thread waits for work on another thread (a key derivation, encrypting a
// large file), it keeps running its event loop so that its windows are drawn. Nothing that could
// reach the open file may run meanwhile: the timers and the outside requests (screen lock, end
// signals) are postponed until the work is done. Interface thread only.
#pragma once

#include <functional>

namespace plattform::beschaeftigung {

// Work on another thread is under way.
bool aktiv();

// Runs aufruf now, or once the work under way has ended. A call with the same non-null key that
// is still waiting is replaced (a timer that fires twice meanwhile runs once afterwards).
void nachher(const void* schluessel, std::function<void()> aufruf);

// Marks the work as under way for its lifetime; when the last one ends, what was postponed runs
// from the event loop.
class Sperre final
{
public:
    Sperre();
    ~Sperre();
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;
};

} // namespace plattform::beschaeftigung
