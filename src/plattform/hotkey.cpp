#include "hotkey.h"

#include <utility>

namespace plattform {

namespace {
QString sammlungsSchluessel(int id)
{
    return QStringLiteral("ID") + QString::number(id);
}
} // namespace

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

int Hotkeys::hotkeyRegistrieren(int taste, int umschaltmaske)
{
    const int flags = hotkeyModifikatoren(umschaltmaske);
    m_zaehler = (m_zaehler + 1) % HotkeyIdGrenze;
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
        return m_zaehler;
    }
    // The counter stays advanced; the receiver goes when nothing else is registered.
    if (m_hotkeysammlung->empty())
        sammlungAufloesen();
    return 0;
}

void Hotkeys::hotkeyEntfernen(int id)
{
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
}

void Hotkeys::umleitung(bool an)
{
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
    if (nachricht.art == HotkeyNachricht::Art::Zerstoert) {
        umleitung(false);
        m_hotkeysammlung.reset();
    } else if (m_hotkeysammlung && m_hotkeysammlung->contains(sammlungsSchluessel(nachricht.id))) {
        if (QObject* fenster = m_aktivesFenster.data())
            m_plattform.fokussieren(*fenster);
    }
    if (weiter)
        weiter(nachricht);
}

} // namespace plattform
