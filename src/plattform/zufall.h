// Source of random numbers. The program draws from the operating system's cryptographic source;
// tests hand in a scripted one.
#pragma once

#include <cstdint>
#include <functional>

namespace plattform {

class Zufallsquelle
{
public:
    virtual ~Zufallsquelle() = default;
    // A uniformly distributed whole number 0 .. grenze-1 (grenze > 0), without modulo bias.
    virtual std::uint32_t ziehen(std::uint32_t grenze) = 0;
};

// The operating system's cryptographic random source (getrandom / /dev/urandom via Qt).
class SystemZufall final : public Zufallsquelle
{
public:
    std::uint32_t ziehen(std::uint32_t grenze) override;
};

// Maps uniform 32-bit values onto 0 .. grenze-1 by rejection: values from the incomplete last
// block of size grenze would favour the small results, so they are drawn again.
std::uint32_t gleichverteilt(std::uint32_t grenze, const std::function<std::uint32_t()>& quelle);

} // namespace plattform
