/*
 * Pure pixel rules: each function only clamps what the view measured, using min and max.
 */
#include "ansichtsmasse.h"

#include <algorithm>

namespace sitzung {

int automatischeSpaltenBreite(int inhalt, int kopf, int listenBreite)
{
    // Example: content 500, header 80, list 900 gives min(500, 300) = 300; a header wider than a
    // third still wins.
    return std::max(kopf, std::min(inhalt, listenBreite / 3));
}

int standardSpaltenBreite(int standard, int kopf)
{
    return std::max(standard, kopf);
}

int hoechsteEintragsBreite(int zeichenBreite, int listenBreite)
{
    return std::max(1, std::min(50 * zeichenBreite, listenBreite));
}

QSize listenEintrag(QSize bedarf, int hoechstens, int abstand)
{
    return {std::min(bedarf.width() + abstand, hoechstens), bedarf.height()};
}

int grosseSymboleBreite(int zeichenBreite, int laengstesWort, int hoechstens)
{
    return std::min(std::max(20 * zeichenBreite, laengstesWort), hoechstens);
}

} // namespace sitzung
