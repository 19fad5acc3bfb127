// The estimated strength of a password, computed with the zxcvbn library (its dictionaries, keyboard
// patterns, sequences, dates and repeats), supplemented by common German passwords and the entry's
// own words. The estimate never leaves the process.
#pragma once

#include <QString>
#include <QStringList>

namespace dialoge {

struct Staerke
{
    int stufe = 0;   // 0 sehr schwach … 4 sehr stark
    double bits = 0; // log2 of the estimated guesses
    double log10Versuche() const;
};

// eigeneWoerter: words that belong to the entry (label, user name, e-mail …); a password made of
// them is weak even when the dictionaries do not know it.
Staerke staerkeSchaetzen(const QString& passwort, const QStringList& eigeneWoerter = {});

// "sehr schwach", "schwach", "mittel", "stark", "sehr stark".
QString staerkeWort(int stufe);
// The tooltip: "Geschätzt etwa 10^12 Versuche zum Erraten" in words.
QString versucheText(const Staerke& staerke);

} // namespace dialoge
