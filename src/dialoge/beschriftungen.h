// Captions of the eleven per-file options (Check_Option 0..10) kept in the header's Optionen and
// the column headers of the entry table: the names under which the user sees them, in windows,
// messages and tresoria-cli.
#pragma once

#include "passwortdatei/spalte.h"

#include <QString>

namespace dialoge {

inline QString optionsBeschriftung(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Passwortdatei automatisch nach");
    case 1:
        return QStringLiteral("Übersicht unsichbar starten");
    case 2:
        return QStringLiteral("Bezeichnung andersfarbig darstellen");
    case 3:
        return QStringLiteral("Übersicht mit Gitter");
    case 4:
        return QStringLiteral("nach schließen, Programm beenden");
    case 5:
        return QStringLiteral("Bezeichnung in Fettschrift darstellen");
    case 6:
        return QStringLiteral("Spalte \"Passwort\" verstecken (Breite = 0)");
    case 7:
        return QStringLiteral("aller 15 sekunden auf Versteckt setzen");
    case 8:
        return QStringLiteral("zum Sperren auffordern");
    case 9:
        return QStringLiteral("nach öffnen zur Übersicht wechseln");
    case 10:
        return QStringLiteral("Reserve");
    default:
        return {};
    }
}

// Column headers of the entry table, 0-based.
inline QString spaltenUeberschrift(int spalte)
{
    static const char16_t* const namen[] = {u"Bezeichnung",       u"Kategorie",    u"Benutzername",
                                            u"Passwort",          u"Kundennummer", u"Webseite",
                                            u"hinterlegte Email", u"sonstiges",    u"letzte Änderung"};
    return spalte >= 0 && spalte < passwortdatei::SpaltenAnzahl ? QString::fromUtf16(namen[spalte]) : QString();
}

} // namespace dialoge
