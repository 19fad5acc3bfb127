// Date cells typed or stored in any form: parsing never fails hard, and a parsed day written
// back in either of the program's forms parses to the same day.
#include "passwortdatei/datum.h"

using passwortdatei::DatumsFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    static const DatumsFormat formate[] = {DatumsFormat(QLocale(QLocale::German, QLocale::Germany)),
                                           DatumsFormat(QLocale(QLocale::English, QLocale::UnitedStates)),
                                           DatumsFormat(QLocale(QLocale::French, QLocale::France))};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    for (const DatumsFormat& f : formate) {
        const auto tag = f.lesen(text);
        if (!tag)
            continue;
        if (tag->year() < 1 || tag->year() > 9999)
            continue;
        if (f.lesen(f.zelle(*tag)) != tag || f.lesen(f.kurz(*tag)) != tag)
            __builtin_trap();
    }
    return 0;
}
