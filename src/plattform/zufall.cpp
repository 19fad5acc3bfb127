#include "zufall.h"

#include <QRandomGenerator>

namespace plattform {

std::uint32_t SystemZufall::ziehen(std::uint32_t grenze)
{
    // Rejection sampling: values from the incomplete last block of size grenze would favour the
    // small results, so they are drawn again.
    const std::uint32_t rest = std::uint32_t(-grenze) % grenze; // 2^32 mod grenze
    for (;;) {
        const std::uint32_t x = QRandomGenerator::system()->generate();
        if (x >= rest)
            return x % grenze;
    }
}

} // namespace plattform
