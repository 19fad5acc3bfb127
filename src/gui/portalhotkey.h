// The desktop side of the global hotkey module on Wayland, where no program may grab a key: the
// desktop portal's org.freedesktop.portal.GlobalShortcuts (Qt D-Bus, on the session bus). The
// first grab opens a session (CreateSession) and binds one shortcut with Alt+F1 as the preferred
// trigger and a German description (BindShortcuts); the desktop may ask the user, so both answers
// come later as Request.Response. Its Activated signal becomes the hotkey message; the activation
// token it hands over goes to Qt for the compositor. Where there is no portal, the
// grab fails at once (identifier 0); where the portal refuses later, or binds nothing, beimAusfall
// gets one German line for the status bar.
#pragma once

#include "plattform/hotkey.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace gui {

class PortalHotkeys final : public plattform::HotkeyPlattform
{
public:
    explicit PortalHotkeys(std::function<void(const QString&)> beimAusfall);
    ~PortalHotkeys() override;
    PortalHotkeys(const PortalHotkeys&) = delete;
    PortalHotkeys& operator=(const PortalHotkeys&) = delete;

    // Whether a portal with global shortcuts is on the session bus.
    bool empfaengerAnlegen() override;
    void empfaengerEntfernen() override;
    plattform::HotkeyProzedur prozedurErsetzen(plattform::HotkeyProzedur prozedur) override;
    // One shortcut at a time (the program has one); the modifiers and key become the preferred
    // trigger.
    bool greifen(int id, int modifikatoren, int taste) override;
    bool loslassen(int id) override;
    void fokussieren(QObject& fenster) override;

    // What the portal sends (through the listener on the bus).
    void antwort(uint code, const QVariantMap& ergebnisse);
    void aktiviert(const QString& sitzung, const QString& kennung, const QVariantMap& optionen);

private:
    enum class Schritt {
        Ruht,
        SitzungAnlegen,
        Binden,
        Gebunden,
    };
    // Calls a method of the portal that answers through a Request object; false when the call
    // itself fails.
    bool anfragen(const QString& methode, QList<QVariant> argumente, QVariantMap optionen);
    void binden();
    void ausfallen(const QString& meldung);
    void sitzungSchliessen();

    std::function<void(const QString&)> m_beimAusfall;
    std::unique_ptr<QObject> m_hoerer; // the slots Qt D-Bus delivers to
    plattform::HotkeyProzedur m_prozedur;
    Schritt m_schritt = Schritt::Ruht;
    int m_id = 0;
    QString m_ausloeser; // the preferred trigger, "ALT+F1"
    QString m_anfrage;   // the path of the Request object whose answer is awaited
    QString m_sitzung;   // the session's path once it is open
    QString m_marke;     // the activation token of the last Activated
    int m_zaehler = 0;   // for the handle tokens
};

// The preferred trigger as the desktop portal writes shortcuts ("ALT+F1"); empty for a key the
// module does not name.
QString portalAusloeser(int modifikatoren, int taste);

} // namespace gui
