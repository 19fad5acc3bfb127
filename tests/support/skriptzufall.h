// A random source that returns prepared values in turn (modulo the bound asked for).
#pragma once

#include "plattform/zufall.h"

#include <vector>

namespace testhilfe {

class SkriptZufall final : public plattform::Zufallsquelle
{
public:
    explicit SkriptZufall(std::vector<std::uint32_t> werte) : m_werte(std::move(werte)) {}
    std::uint32_t ziehen(std::uint32_t grenze) override
    {
        const std::uint32_t w = m_werte.empty() ? 0 : m_werte[m_naechster++ % m_werte.size()];
        m_grenzen.push_back(grenze);
        return w % grenze;
    }
    const std::vector<std::uint32_t>& grenzen() const { return m_grenzen; }

private:
    std::vector<std::uint32_t> m_werte;
    std::size_t m_naechster = 0;
    std::vector<std::uint32_t> m_grenzen;
};

} // namespace testhilfe
