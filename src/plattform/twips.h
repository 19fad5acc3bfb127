// Twips (1/1440 inch), the unit of every position and size in the windows' designs, and
// pixels at the screen's logical DPI (15 twips are one pixel at 96 DPI).
#pragma once

#include <cmath>

namespace plattform {

inline int twipsZuPixel(double twips, double dpi)
{
    return int(std::lround(twips * dpi / 1440.0));
}

inline double pixelZuTwips(int pixel, double dpi)
{
    return pixel * 1440.0 / dpi;
}

} // namespace plattform
