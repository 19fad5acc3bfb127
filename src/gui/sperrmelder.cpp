#include "sperrmelder.h"

#include "plattform/beschaeftigung.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

const QString Logind = u"org.freedesktop.login1"_s;
const QString LogindPfad = u"/org/freedesktop/login1"_s;
const QString LogindManager = u"org.freedesktop.login1.Manager"_s;

bool systembusDa()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") ||
           QFileInfo::exists(u"/run/dbus/system_bus_socket"_s) ||
           QFileInfo::exists(u"/var/run/dbus/system_bus_socket"_s);
}

} // namespace

bool sitzungsbusDa()
{
    // Without an address and without the socket in the runtime folder, libdbus would try to start
    // a session bus of its own (autolaunch); there is none to listen to then.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !laufzeit.isEmpty() && QFileInfo::exists(laufzeit + u"/bus"_s);
}

void Sperrmelder::verbinden()
{
    if (sitzungsbusDa()) {
        QDBusConnection sitzung = QDBusConnection::sessionBus();
        // Any sender and path: desktops send it from /org/freedesktop/ScreenSaver or /ScreenSaver.
        if (sitzung.isConnected())
            sitzung.connect(QString(), QString(), u"org.freedesktop.ScreenSaver"_s, u"ActiveChanged"_s, this,
                            SLOT(bildschirmschoner(bool)));
    }
    if (!systembusDa())
        return;
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected())
        return;
    system.connect(Logind, LogindPfad, LogindManager, u"PrepareForSleep"_s, this, SLOT(schlafen(bool)));
    // Lock comes from the object of this process's session, which logind names on request.
    QDBusMessage frage = QDBusMessage::createMethodCall(Logind, LogindPfad, LogindManager, u"GetSessionByPID"_s);
    frage << quint32(QCoreApplication::applicationPid());
    auto* antwort = new QDBusPendingCallWatcher(system.asyncCall(frage), this);
    connect(antwort, &QDBusPendingCallWatcher::finished, this, &Sperrmelder::sitzungGefunden);
}

void Sperrmelder::sitzungGefunden(QDBusPendingCallWatcher* antwort)
{
    antwort->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> pfad = *antwort;
    if (pfad.isError())
        return; // not in a logind session
    QDBusConnection::systemBus().connect(Logind, pfad.value().path(), u"org.freedesktop.login1.Session"_s, u"Lock"_s,
                                         this, SLOT(gesperrt()));
}

void Sperrmelder::bildschirmschoner(bool aktiv)
{
    if (aktiv)
        plattform::beschaeftigung::nachher(this, m_beimSperren);
}

void Sperrmelder::schlafen(bool beginnt)
{
    if (beginnt)
        plattform::beschaeftigung::nachher(this, m_beimSperren);
}

void Sperrmelder::gesperrt()
{
    plattform::beschaeftigung::nachher(this, m_beimSperren);
}

} // namespace gui
