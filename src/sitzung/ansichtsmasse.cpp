#include "ansichtsmasse.h"

#include <algorithm>

namespace sitzung {

int automatischeSpaltenBreite(int inhalt, int kopf, int listenBreite)
{
    return std::max(kopf, std::min(inhalt, listenBreite / 3));
}

int standardSpaltenBreite(int standard, int kopf)
{
    return std::max(standard, kopf);
}

} // namespace sitzung
