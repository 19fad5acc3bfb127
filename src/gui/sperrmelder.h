// Tells the program when the desktop locks the screen or the machine goes to sleep, from D-Bus:
// org.freedesktop.ScreenSaver ActiveChanged(true) on the session bus, and logind on the system bus
// (Lock of this process's session, PrepareForSleep(true) of the manager). Where a bus is missing,
// nothing happens and nothing is printed.
#pragma once

#include <QObject>

#include <functional>

class QDBusPendingCallWatcher;

namespace gui {

// Whether a session bus is there to connect to (without starting one).
bool sitzungsbusDa();

class Sperrmelder final : public QObject
{
    Q_OBJECT

public:
    explicit Sperrmelder(std::function<void()> beimSperren, QObject* eltern = nullptr)
        : QObject(eltern), m_beimSperren(std::move(beimSperren))
    {}

    // Connects to the buses that are there (once, after the window's first picture).
    void verbinden();

private slots:
    void bildschirmschoner(bool aktiv);
    void schlafen(bool beginnt);
    void gesperrt();

private:
    void sitzungGefunden(QDBusPendingCallWatcher* antwort);

    std::function<void()> m_beimSperren;
};

} // namespace gui
