// Passphrases: words drawn uniformly from a word list with the system's random source, joined by
// a separator. The list is Debian's German diceware list or one the user names (one word per
// line; diceware's "11111 wort" lines are read as the word).
#pragma once

#include "plattform/zufall.h"

#include <QString>
#include <QStringList>

namespace dialoge {

inline constexpr int PassphraseWoerter = 6;
inline constexpr int WortlisteMindestgroesse = 1000;

struct Wortliste
{
    QStringList woerter; // each once, in the list's order
    QString fehler;      // why the list cannot be used; empty when it can
    bool ok() const { return fehler.isEmpty(); }
};

// The German list of the diceware package where this system keeps it; empty when it is missing.
QString standardWortlistePfad();
// Reads a list: blanks at the ends and empty lines dropped, duplicates removed, at least
// WortlisteMindestgroesse different words.
Wortliste wortlisteLesen(const QString& pfad);
// The same from text (for lists that do not come from a file).
Wortliste wortlisteAusText(const QString& text, const QString& name);

QString passphraseErzeugen(const QStringList& woerter, int anzahl, const QString& trenner,
                           plattform::Zufallsquelle& zufall);
// What an attacker who knows the list and the count must try: anzahl × log2(list size) bits.
double passphraseBits(qsizetype listengroesse, int anzahl);

} // namespace dialoge
