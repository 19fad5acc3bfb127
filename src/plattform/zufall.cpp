/*
 * Draws unbiased bounded numbers by rejection sampling, with Qt's system generator as the source.
 */
#include "zufall.h"

#include <QRandomGenerator>

namespace plattform {

std::uint32_t gleichverteilt(std::uint32_t grenze, const std::function<std::uint32_t()>& quelle)
{
    // Example: grenze 3 gives rest 1, so only x = 0 is drawn again.
    const std::uint32_t rest = std::uint32_t(-grenze) % grenze; // 2^32 mod grenze
    for (;;) {
        const std::uint32_t x = quelle();
        if (x >= rest)
            return x % grenze;
    }
}

std::uint32_t SystemZufall::ziehen(std::uint32_t grenze)
{
    return gleichverteilt(grenze, [] { return QRandomGenerator::system()->generate(); });
}

} // namespace plattform
