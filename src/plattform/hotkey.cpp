/*
 * Registers hotkeys through m_plattform and dispatches their messages. The first registration
 * creates a receiver and swaps in hotkeyFensterprozedur, saving the previous procedure. Each
 * granted id is recorded as "ID<n>", with an optional action. Messages for recorded ids run the
 * action or focus the active window, and all messages go on to the saved procedure. Removing the
 * last hotkey undoes the setup.
 */
#include "hotkey.h"

#include <utility>

namespace plattform {

namespace {
QString sammlungsSchluessel(int id)
{
    return QStringLiteral("ID") + QString::number(id);
}
} // namespace

// Bit 1 maps to Umschalt, 2 to Strg and 4 to Alt. Example: mask 6 gives Strg|Alt.
int hotkeyModifikatoren(int umschaltmaske)
{
    int flags = 0;
    if (umschaltmaske & 1)
        flags |= hotkeymodifikator::Umschalt;
    if (umschaltmaske & 2)
        flags |= hotkeymodifikator::Strg;
    if (umschaltmaske & 4)
        flags |= hotkeymodifikator::Alt;
    return flags;
}

Hotkeys::~Hotkeys()
{
    // The platform may outlive the module: it must not call back into it.
    umleitung(false);
}

std::optional<std::pair<int, int>> hotkeyLesen(QStringView text)
{
    // Every part but the last must be a distinct modifier, including Ctrl or Alt. "Ctrl+Alt+A"
    // gives mask 6 and the code of 'A'; "Shift+A" and "Ctrl+Ctrl+A" are refused.
    const QList<QStringView> teile = text.trimmed().split(u'+');
    if (teile.size() < 2 || teile.size() > 4)
        return std::nullopt;
    int maske = 0;
    for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
        const QStringView teil = teile.at(i).trimmed();
        int bit = 0;
        if (teil.compare(u"Ctrl", Qt::CaseInsensitive) == 0 || teil.compare(u"Strg", Qt::CaseInsensitive) == 0)
            bit = 2;
        else if (teil.compare(u"Alt", Qt::CaseInsensitive) == 0)
            bit = 4;
        else if (teil.compare(u"Shift", Qt::CaseInsensitive) == 0 ||
                 teil.compare(u"Umschalt", Qt::CaseInsensitive) == 0)
            bit = 1;
        if (!bit || (maske & bit))
            return std::nullopt;
        maske |= bit;
    }
    if (!(maske & (2 | 4)))
        return std::nullopt;
    const QStringView taste = teile.last().trimmed();
    // Upper-casing makes "a" and "A" the same key.
    if (taste.size() == 1 && taste.at(0).isLetterOrNumber() && taste.at(0).unicode() < 0x80)
        return std::pair{int(taste.at(0).toUpper().unicode()), maske};
    if (taste.size() >= 2 && taste.size() <= 3 && (taste.at(0) == u'F' || taste.at(0) == u'f')) {
        bool zahl = false;
        const int n = taste.mid(1).toInt(&zahl);
        // "F12" gives TasteF1 + 11. A leading zero, as in "F01" or "F0", is refused.
        if (zahl && n >= 1 && n <= 24 && taste.at(1) != u'0')
            return std::pair{TasteF1 + n - 1, maske};
    }
    return std::nullopt;
}

int Hotkeys::hotkeyRegistrieren(int taste, int umschaltmaske, std::function<void()> aktion)
{
    const int flags = hotkeyModifikatoren(umschaltmaske);
    // The id advances even when registration fails.
    m_zaehler = (m_zaehler + 1) % HotkeyIdGrenze;
    // If the receiver cannot be created, 0 reports failure and nothing stays set up.
    if (!m_hotkeysammlung) {
        m_hotkeysammlung.emplace();
        if (!m_plattform.empfaengerAnlegen()) {
            m_hotkeysammlung.reset();
            return 0;
        }
        umleitung(true);
    }
    if (m_plattform.greifen(m_zaehler, flags, taste)) {
        m_hotkeysammlung->insert_or_assign(sammlungsSchluessel(m_zaehler), m_zaehler);
        if (aktion)
            m_aktionen[m_zaehler] = std::move(aktion);
        return m_zaehler;
    }
    // The counter stays advanced; the receiver goes when nothing else is registered.
    if (m_hotkeysammlung->empty())
        sammlungAufloesen();
    return 0;
}

void Hotkeys::hotkeyEntfernen(int id)
{
    // The action is removed even if the release fails; the id then stays recorded.
    m_aktionen.erase(id);
    if (!m_plattform.loslassen(id))
        return;
    if (!m_hotkeysammlung)
        return;
    m_hotkeysammlung->erase(sammlungsSchluessel(id));
    if (m_hotkeysammlung->empty())
        sammlungAufloesen();
}

void Hotkeys::sammlungAufloesen()
{
    umleitung(false);
    m_plattform.empfaengerEntfernen();
    m_hotkeysammlung.reset();
    m_aktionen.clear();
}

void Hotkeys::umleitung(bool an)
{
    // A repeated call does nothing, so the saved procedure is never overwritten with this object's
    // own.
    if (m_umleitung == an)
        return;
    if (an)
        m_gespeicherteProzedur =
            m_plattform.prozedurErsetzen([this](const HotkeyNachricht& n) { hotkeyFensterprozedur(n); });
    else
        m_plattform.prozedurErsetzen(std::exchange(m_gespeicherteProzedur, {}));
    m_umleitung = an;
}

void Hotkeys::hotkeyFensterprozedur(const HotkeyNachricht& nachricht)
{
    // The saved procedure gets every message, also these two: keep it before the routing drops it.
    const HotkeyProzedur weiter = m_gespeicherteProzedur;
    // Only the bookkeeping is dropped here; empfaengerEntfernen is not called.
    if (nachricht.art == HotkeyNachricht::Art::Zerstoert) {
        umleitung(false);
        m_hotkeysammlung.reset();
        m_aktionen.clear();
    } else if (m_hotkeysammlung && m_hotkeysammlung->contains(sammlungsSchluessel(nachricht.id))) {
        // A copy: the action may remove its own hotkey.
        if (const auto it = m_aktionen.find(nachricht.id); it != m_aktionen.end()) {
            const std::function<void()> aktion = it->second;
            aktion();
        } else if (QObject* fenster = m_aktivesFenster.data()) {
            m_plattform.fokussieren(*fenster);
        }
    }
    if (weiter)
        weiter(nachricht);
}

} // namespace plattform
