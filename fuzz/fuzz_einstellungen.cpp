// The settings file parser: any content parses, and what it yields survives writing and reading
// back unchanged (keys and values may hold any character).
#include "plattform/einstellungen.h"

using plattform::Einstellungen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const auto eintraege =
        Einstellungen::parsen(QByteArrayView(reinterpret_cast<const char*>(daten), qsizetype(groesse)));
    const auto wieder = Einstellungen::parsen(Einstellungen::serialisieren(eintraege));
    if (wieder.size() != eintraege.size())
        __builtin_trap();
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        if (wieder[i].sektion.compare(eintraege[i].sektion, Qt::CaseInsensitive) != 0 ||
            wieder[i].schluessel != eintraege[i].schluessel || wieder[i].wert != eintraege[i].wert)
            __builtin_trap();
    }
    return 0;
}
