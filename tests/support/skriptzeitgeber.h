// The Zeitgeber port for tests: time passes only when the test says so.
#pragma once

#include "plattform/ports.h"

#include <vector>

namespace testhilfe {

class SkriptZeitgeber final : public plattform::Zeitgeber
{
public:
    void wiederholen(int intervallMs, std::function<void()> aufruf) override
    {
        m_zeitgeber.push_back({intervallMs, m_jetztMs + intervallMs, std::move(aufruf)});
    }

    // Lets ms milliseconds pass; every timer fires as often as it falls due, in time order.
    void vorruecken(qint64 ms)
    {
        const qint64 ende = m_jetztMs + ms;
        for (;;) {
            Eintrag* naechster = nullptr;
            for (Eintrag& e : m_zeitgeber) {
                if (e.faellig <= ende && (!naechster || e.faellig < naechster->faellig))
                    naechster = &e;
            }
            if (!naechster)
                break;
            m_jetztMs = naechster->faellig;
            naechster->faellig += naechster->intervall;
            naechster->aufruf();
        }
        m_jetztMs = ende;
    }

    std::size_t anzahl() const { return m_zeitgeber.size(); }

private:
    struct Eintrag
    {
        qint64 intervall;
        qint64 faellig;
        std::function<void()> aufruf;
    };
    std::vector<Eintrag> m_zeitgeber;
    qint64 m_jetztMs = 0;
};

} // namespace testhilfe
