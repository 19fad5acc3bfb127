/*
 * Provides the global hotkey on Wayland through the desktop portal's GlobalShortcuts interface
 * over D-Bus. greifen connects the Activated signal and asks for a session. Each request goes
 * through anfragen, which listens for the Response of the Request object; antwort then moves
 * m_schritt from SitzungAnlegen to Binden (BindShortcuts) and on to Gebunden. Once bound,
 * aktiviert passes each activation to the installed procedure with the grabbed id. Any failure
 * reports through m_beimAusfall, and sitzungSchliessen returns everything to Ruht. Hoerer is the
 * QObject whose slots Qt D-Bus calls.
 */
#include "portalhotkey.h"

#include "sperrmelder.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QWidget>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry of BindShortcuts' list: (sa{sv}).
struct Kuerzel
{
    QString kennung;
    QVariantMap eigenschaften;
};

// Written as a D-Bus structure of a string and an a{sv} map; operator>> reads the fields in the
// same order.
QDBusArgument& operator<<(QDBusArgument& a, const Kuerzel& k)
{
    a.beginStructure();
    a << k.kennung << k.eigenschaften;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Kuerzel& k)
{
    a.beginStructure();
    a >> k.kennung >> k.eigenschaften;
    a.endStructure();
    return a;
}

} // namespace

// Lets Kuerzel be stored in a QVariant and registered with qDBusRegisterMetaType in binden.
Q_DECLARE_METATYPE(Kuerzel)

namespace gui {

namespace {

// Receives the portal's signals for PortalHotkeys (Qt D-Bus delivers to slots).
class Hoerer final : public QObject
{
    Q_OBJECT

public:
    explicit Hoerer(PortalHotkeys& ziel) : m_ziel(ziel) {}

public slots:
    // The slot signatures here must match the SLOT strings used for connect and disconnect below,
    // or those calls find no slot.
    void antwort(uint code, const QVariantMap& ergebnisse) { m_ziel.antwort(code, ergebnisse); }
    // The unnamed third argument of Activated, the portal's timestamp, is not used.
    void aktiviert(const QDBusObjectPath& sitzung, const QString& kennung, qulonglong, const QVariantMap& optionen)
    {
        m_ziel.aktiviert(sitzung.path(), kennung, optionen);
    }

private:
    PortalHotkeys& m_ziel;
};

const QString Portal = u"org.freedesktop.portal.Desktop"_s;
const QString PortalPfad = u"/org/freedesktop/portal/desktop"_s;
const QString Kuerzelschnittstelle = u"org.freedesktop.portal.GlobalShortcuts"_s;
const QString Anfrageschnittstelle = u"org.freedesktop.portal.Request"_s;
// Identifies the one shortcut both in BindShortcuts and in the Activated signals that aktiviert
// accepts.
const QString Kennung = u"vordergrund"_s;

QString pfadAus(const QVariant& wert)
{
    // The session handle may arrive either as an object path or as a plain string; both become
    // path text.
    return wert.canConvert<QDBusObjectPath>() ? wert.value<QDBusObjectPath>().path() : wert.toString();
}

} // namespace

// Builds the portal's trigger text with modifiers in the fixed order CTRL, ALT, SHIFT. For
// example, Strg|Alt with TasteF1 gives "CTRL+ALT+F1". Keys other than F1–F24, A–Z and 0–9 give an
// empty string, which greifen refuses.
QString portalAusloeser(int modifikatoren, int taste)
{
    QString taste_;
    if (taste >= plattform::TasteF1 && taste < plattform::TasteF1 + 24)
        taste_ = u"F%1"_s.arg(taste - plattform::TasteF1 + 1);
    else if ((taste >= 'A' && taste <= 'Z') || (taste >= '0' && taste <= '9'))
        taste_ = QString(QChar(taste));
    if (taste_.isEmpty())
        return {};
    QString ausloeser;
    if (modifikatoren & plattform::hotkeymodifikator::Strg)
        ausloeser += u"CTRL+"_s;
    if (modifikatoren & plattform::hotkeymodifikator::Alt)
        ausloeser += u"ALT+"_s;
    if (modifikatoren & plattform::hotkeymodifikator::Umschalt)
        ausloeser += u"SHIFT+"_s;
    return ausloeser + taste_;
}

PortalHotkeys::PortalHotkeys(std::function<void(const QString&)> beimAusfall)
    : m_beimAusfall(std::move(beimAusfall)), m_hoerer(std::make_unique<Hoerer>(*this))
{}

PortalHotkeys::~PortalHotkeys()
{
    sitzungSchliessen();
}

bool PortalHotkeys::empfaengerAnlegen()
{
    // Only checks that the bus is reachable; the session itself is asked for later, in greifen.
    return sitzungsbusDa() && QDBusConnection::sessionBus().isConnected();
}

void PortalHotkeys::empfaengerEntfernen()
{
    sitzungSchliessen();
}

plattform::HotkeyProzedur PortalHotkeys::prozedurErsetzen(plattform::HotkeyProzedur prozedur)
{
    // Returns the procedure that was installed before, so the caller can restore it.
    std::swap(prozedur, m_prozedur);
    return prozedur;
}

bool PortalHotkeys::greifen(int id, int modifikatoren, int taste)
{
    // One shortcut per session: a second registration leaves the first one's trigger alone.
    const QString ausloeser = portalAusloeser(modifikatoren, taste);
    // A grab is accepted only while no session is in progress, including while one is still being
    // created or bound.
    if (m_schritt != Schritt::Ruht || ausloeser.isEmpty())
        return false;
    m_ausloeser = ausloeser;
    m_id = id;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Qt D-Bus finds the slot's parameter types by name: a type never used before is unknown to it,
    // and the connection fails without a word. Without it the shortcut could never arrive.
    qRegisterMetaType<QDBusObjectPath>();
    if (!bus.connect(Portal, PortalPfad, Kuerzelschnittstelle, u"Activated"_s, m_hoerer.get(),
                     SLOT(aktiviert(QDBusObjectPath, QString, qulonglong, QVariantMap))))
        return false;
    m_schritt = Schritt::SitzungAnlegen;
    // The session token and every request token share m_zaehler, so each is unique within the
    // process. A result of true only means the request was sent.
    return anfragen(u"CreateSession"_s, {}, {{u"session_handle_token"_s, u"tresoria%1"_s.arg(++m_zaehler)}});
}

bool PortalHotkeys::loslassen(int id)
{
    // Only the id of the current grab releases it.
    if (id != m_id || m_schritt == Schritt::Ruht)
        return false;
    sitzungSchliessen();
    return true;
}

void PortalHotkeys::fokussieren(QObject& fenster)
{
    auto* w = qobject_cast<QWidget*>(&fenster);
    // Only a visible top-level window is brought forward.
    if (!w || !w->isWindow() || !w->isVisible())
        return;
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    // Qt's Wayland platform hands this token to the compositor with an activation request where
    // it reads it (Qt 6.4: only when a window's surface is made).
    if (const QString marke = std::exchange(m_marke, QString()); !marke.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", marke.toUtf8());
    w->raise();
    w->activateWindow();
}

bool PortalHotkeys::anfragen(const QString& methode, QList<QVariant> argumente, QVariantMap optionen)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With the counter at 2, this makes the token "tresoria3".
    const QString marke = u"tresoria%1"_s.arg(++m_zaehler);
    optionen.insert(u"handle_token"_s, marke);
    // The portal names the Request object after the caller and the token; its answer may come
    // before the call returns, so it is listened for first.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    m_anfrage = PortalPfad + u"/request/"_s + sender + u'/' + marke;
    bus.connect(Portal, m_anfrage, Anfrageschnittstelle, u"Response"_s, m_hoerer.get(),
                SLOT(antwort(uint, QVariantMap)));
    QDBusMessage aufruf = QDBusMessage::createMethodCall(Portal, PortalPfad, Kuerzelschnittstelle, methode);
    argumente << optionen;
    aufruf.setArguments(argumente);
    auto* warten = new QDBusPendingCallWatcher(bus.asyncCall(aufruf), m_hoerer.get());
    // The step is captured so that a reply which arrives after the state has moved on, or after
    // the session was closed, changes nothing.
    const Schritt schritt = m_schritt;
    QObject::connect(
        warten, &QDBusPendingCallWatcher::finished, m_hoerer.get(), [this, schritt](QDBusPendingCallWatcher* w) {
            // The watcher is freed after its slot; pending watchers are also freed with m_hoerer,
            // their parent.
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> r = *w;
            if (m_schritt != schritt)
                return;
            // An error reply to any request ends the whole registration.
            if (r.isError()) {
                ausfallen(u"Alt+F1 bringt das Fenster nicht nach vorn: Das Desktop-Portal für globale Tastenkürzel "
                          u"fehlt oder verweigert sie (%1)."_s.arg(r.error().name()));
                return;
            }
            // An older portal may name the Request object otherwise.
            if (const QString pfad = r.value().path(); pfad != m_anfrage) {
                QDBusConnection b = QDBusConnection::sessionBus();
                b.disconnect(Portal, m_anfrage, Anfrageschnittstelle, u"Response"_s, m_hoerer.get(),
                             SLOT(antwort(uint, QVariantMap)));
                m_anfrage = pfad;
                b.connect(Portal, m_anfrage, Anfrageschnittstelle, u"Response"_s, m_hoerer.get(),
                          SLOT(antwort(uint, QVariantMap)));
            }
        });
    return true;
}

void PortalHotkeys::binden()
{
    // The types are registered once per process, before the first list of shortcuts is marshalled.
    static const bool registriert = [] {
        qDBusRegisterMetaType<Kuerzel>();
        qDBusRegisterMetaType<QList<Kuerzel>>();
        return true;
    }();
    Q_UNUSED(registriert)
    const QList<Kuerzel> kuerzel{
        {Kennung,
         {{u"description"_s, u"Tresoria-Fenster in den Vordergrund holen"_s}, {u"preferred_trigger"_s, m_ausloeser}}}};
    m_schritt = Schritt::Binden;
    // The arguments are the session handle, the list of shortcuts, and an empty parent-window
    // identifier.
    anfragen(u"BindShortcuts"_s,
             {QVariant::fromValue(QDBusObjectPath(m_sitzung)), QVariant::fromValue(kuerzel), QString()}, {});
}

void PortalHotkeys::antwort(uint code, const QVariantMap& ergebnisse)
{
    // A Request object answers only once, so its listener is removed before the answer is handled.
    QDBusConnection::sessionBus().disconnect(Portal, m_anfrage, Anfrageschnittstelle, u"Response"_s, m_hoerer.get(),
                                             SLOT(antwort(uint, QVariantMap)));
    m_anfrage.clear();
    if (m_schritt == Schritt::SitzungAnlegen) {
        m_sitzung = pfadAus(ergebnisse.value(u"session_handle"_s));
        // A code other than 0 means the portal refused or the user cancelled; a missing handle is
        // treated the same way.
        if (code != 0 || m_sitzung.isEmpty())
            ausfallen(u"Alt+F1 bringt das Fenster nicht nach vorn: Das Desktop-Portal hat die globalen "
                      u"Tastenkürzel abgelehnt."_s);
        else
            binden();
    } else if (m_schritt == Schritt::Binden) {
        bool gebunden = false;
        if (code == 0) {
            // The list arrives as a raw QDBusArgument and is read with Kuerzel's operator>>.
            const auto liste = ergebnisse.value(u"shortcuts"_s).value<QDBusArgument>();
            QList<Kuerzel> kuerzel;
            liste >> kuerzel;
            // The binding succeeded only if the portal's answer lists this program's identifier;
            // an answer holding other shortcuts alone counts as a failure.
            gebunden =
                std::any_of(kuerzel.begin(), kuerzel.end(), [](const Kuerzel& k) { return k.kennung == Kennung; });
        }
        if (gebunden)
            m_schritt = Schritt::Gebunden;
        else
            ausfallen(u"Alt+F1 bringt das Fenster nicht nach vorn: Der Desktop hat das Tastenkürzel nicht "
                      u"vergeben."_s);
    }
}

void PortalHotkeys::aktiviert(const QString& sitzung, const QString& kennung, const QVariantMap& optionen)
{
    // Activations from another session, for another shortcut, or before binding finished are
    // ignored.
    if (m_schritt != Schritt::Gebunden || sitzung != m_sitzung || kennung != Kennung)
        return;
    // The activation token is kept for the next call of fokussieren, which uses it once.
    m_marke = optionen.value(u"activation_token"_s).toString();
    if (m_prozedur)
        m_prozedur({plattform::HotkeyNachricht::Art::Hotkey, m_id});
}

void PortalHotkeys::ausfallen(const QString& meldung)
{
    // The module releases the identifier in the callback (loslassen), which closes the session.
    if (m_beimAusfall)
        m_beimAusfall(meldung);
    // This can run after the callback has already closed the session through loslassen; a second
    // call finds every field cleared and changes nothing.
    sitzungSchliessen();
}

void PortalHotkeys::sitzungSchliessen()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_anfrage.isEmpty())
        bus.disconnect(Portal, m_anfrage, Anfrageschnittstelle, u"Response"_s, m_hoerer.get(),
                       SLOT(antwort(uint, QVariantMap)));
    // Activated is connected only when greifen leaves Ruht, so it is disconnected only in the
    // other states.
    if (m_schritt != Schritt::Ruht)
        bus.disconnect(Portal, PortalPfad, Kuerzelschnittstelle, u"Activated"_s, m_hoerer.get(),
                       SLOT(aktiviert(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // The session is closed asynchronously, and no reply is waited for.
    if (!m_sitzung.isEmpty())
        bus.asyncCall(
            QDBusMessage::createMethodCall(Portal, m_sitzung, u"org.freedesktop.portal.Session"_s, u"Close"_s));
    m_anfrage.clear();
    m_sitzung.clear();
    m_schritt = Schritt::Ruht;
}

} // namespace gui

#include "portalhotkey.moc"
