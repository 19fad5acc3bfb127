// The global hotkey module: system-wide key combinations that reach the program while another
// program has the keyboard focus. The program uses one, Alt+F1, which brings its most recently
// activated window (the record kept here) back to the front.
//
// The module keeps the identifier counter, the collection of registered identifiers (keys "ID"
// and the identifier) and the routing switch. How the desktop delivers a hotkey is the business of
// a HotkeyPlattform: it owns a receiver for the hotkey messages (created with the collection and
// destroyed with it), passes the receiver's messages to the procedure installed while the routing
// is on, grabs and releases key combinations and brings a window to the front. On X11 that is a
// key grab on the root window (gui/x11hotkey); where no global grab exists, the receiver cannot be
// made and every registration returns 0.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace plattform {

// The platform's modifier flags of a grab.
namespace hotkeymodifikator {
inline constexpr int Alt = 1;
inline constexpr int Strg = 2;
inline constexpr int Umschalt = 4;
} // namespace hotkeymodifikator

// Input bits of a shift mask (the usual keyboard-event convention): 1 Shift, 2 Ctrl, 4 Alt.
// Other bits are ignored.
int hotkeyModifikatoren(int umschaltmaske);

// The key code of F1 (the desktop-neutral virtual-key numbering: F1..F24 are 112..135, letters and
// digits their capital ASCII codes) and the shift mask of Alt.
inline constexpr int TasteF1 = 112;
inline constexpr int MaskeAlt = 4;

// A key combination as the settings write it ("Ctrl+Alt+A", also "Strg", "Shift"/"Umschalt"): the
// virtual-key code (letters, digits, F1..F24) and the shift mask. None for anything else and for a
// key without Ctrl or Alt, which a global grab would take from every program.
std::optional<std::pair<int, int>> hotkeyLesen(QStringView text);

// Identifiers are counted modulo this value (the largest identifier is one less).
inline constexpr int HotkeyIdGrenze = 49151;

// A message to the receiver of the hotkey messages.
struct HotkeyNachricht
{
    enum class Art { Zerstoert, Hotkey };
    Art art = Art::Hotkey;
    int id = 0; // the identifier of the hotkey (Art::Hotkey)
};

using HotkeyProzedur = std::function<void(const HotkeyNachricht&)>;

class HotkeyPlattform
{
public:
    virtual ~HotkeyPlattform() = default;
    // Creates the receiver of the hotkey messages; false when there is none to be had (no global
    // key grab on this desktop).
    virtual bool empfaengerAnlegen() = 0;
    virtual void empfaengerEntfernen() = 0;
    // Replaces the procedure that gets the receiver's messages and returns the previous one (empty:
    // the receiver's own handling, which does nothing).
    virtual HotkeyProzedur prozedurErsetzen(HotkeyProzedur prozedur) = 0;
    // Grabs the key (virtual-key code) with the modifier flags under the identifier; false when the
    // desktop refuses (another program holds the combination).
    virtual bool greifen(int id, int modifikatoren, int taste) = 0;
    // Releases the grab of the identifier; false when nothing is grabbed under it.
    virtual bool loslassen(int id) = 0;
    // Gives the window the input focus: shown, raised and activated.
    virtual void fokussieren(QObject& fenster) = 0;
};

// The module state of one process: the main program makes one and keeps it for its whole run.
class Hotkeys final
{
public:
    explicit Hotkeys(HotkeyPlattform& plattform) : m_plattform(plattform) {}
    ~Hotkeys();
    Hotkeys(const Hotkeys&) = delete;
    Hotkeys& operator=(const Hotkeys&) = delete;

    // Records the window as the most recently activated one. A window that is destroyed later
    // leaves the record empty.
    void aktivesFensterSetzen(QObject* fenster) { m_aktivesFenster = fenster; }
    QObject* aktivesFenster() const { return m_aktivesFenster.data(); }

    // Registers the key (virtual-key code) with the shift mask; returns its identifier, or 0 when
    // the registration fails. aktion is what the hotkey does; without one it brings the recorded
    // active window to the front.
    int hotkeyRegistrieren(int taste, int umschaltmaske, std::function<void()> aktion = {});
    // Removes a hotkey registered here; an identifier that is not registered changes nothing.
    void hotkeyEntfernen(int id);
    // Switches the routing of the receiver's messages through hotkeyFensterprozedur on or off.
    void umleitung(bool an);
    // The receiver's procedure while the routing is on.
    void hotkeyFensterprozedur(const HotkeyNachricht& nachricht);

    int zaehler() const { return m_zaehler; }
    // The collection of the registered identifiers, keyed "ID" and the identifier; none while
    // nothing is registered (and the receiver does not exist).
    const std::optional<std::map<QString, int>>& hotkeysammlung() const { return m_hotkeysammlung; }
    bool umgeleitet() const { return m_umleitung; }

private:
    void sammlungAufloesen();

    HotkeyPlattform& m_plattform;
    QPointer<QObject> m_aktivesFenster;
    int m_zaehler = 0;
    std::optional<std::map<QString, int>> m_hotkeysammlung;
    HotkeyProzedur m_gespeicherteProzedur;
    bool m_umleitung = false;
    std::map<int, std::function<void()>> m_aktionen;
};

} // namespace plattform
