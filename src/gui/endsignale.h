// The end of the desktop session and a plain "kill": SIGTERM, SIGHUP and SIGINT reach the event
// loop as a call of the given function (the program's exit routine), so that the options and the
// window's geometry are saved as on every other way out. The signal handler only writes a byte to
// a pipe; the rest runs on the event loop.
#pragma once

#include <QObject>

#include <functional>

namespace gui {

class EndSignale final : public QObject
{
public:
    explicit EndSignale(std::function<void()> beenden, QObject* eltern = nullptr);
    ~EndSignale() override;

private:
    std::function<void()> m_beenden;
};

} // namespace gui
