// The passwords' health check: which entries have an empty password, a weak one (zxcvbn level 1
// or below), one that other entries use too, or one not changed for more than a year (by the
// date column). The findings name the entry and what is wrong, never the password.
#pragma once

#include "passwortdatei/datensatz.h"

#include <QDate>
#include <QString>

#include <vector>

namespace dialoge {

// In the order of their weight: the worst first.
enum class Mangel { Leer, Schwach, Mehrfach, Alt };

struct PasswortBefund
{
    int zeile = 0; // 0-based, in the order of the rows handed in
    QString bezeichnung;
    Mangel mangel = Mangel::Leer;
    QString text;   // what is wrong, in words
    QString seit;   // the entry's date cell ("letzte Änderung")
    int stufe = 0;  // the strength level, for weak passwords
    int anzahl = 0; // how many entries share the password, for reused ones
    QDate tag;      // the day of the last change, when known
};

// Findings sorted worst first: by kind, then the weakest, the most shared, the oldest first, then
// by row. The strength is estimated once for each distinct password. Foreign and tampered rows
// are left out.
std::vector<PasswortBefund> passwoerterPruefen(const std::vector<passwortdatei::Zeile>& zeilen, QDate heute);

// "5 Befunde bei 7 Einträgen." or "Keine Auffälligkeiten bei einem Eintrag."
QString befundZusammenfassung(std::size_t befunde, std::size_t eintraege);

// "Bezeichnung", "Befund", "seit": the report's column headers.
QString befundSpalte(int spalte);
inline constexpr int BefundSpalten = 3;

} // namespace dialoge
