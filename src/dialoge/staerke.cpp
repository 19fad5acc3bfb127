#include "staerke.h"

#include <zxcvbn.h>

#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

namespace {

// zxcvbn's dictionaries are English; these are among the passwords German users choose most often.
const char* const DeutscheWoerter[] = {
    "passwort", "kennwort",    "hallo",      "schatz",  "geheim", "schalke",      "fussball", "sommer",
    "winter",   "sonne",       "mausi",      "schatzi", "liebe",  "ichliebedich", "berlin",   "hamburg",
    "muenchen", "deutschland", "dortmund",   "bayern",  "blume",  "hase",         "engel",    "freiheit",
    "zugang",   "anmeldung",   "willkommen", "qwertz",  "asdfgh", "yxcvbnm",      "schnucki", "hallihallo",
};

// The bands of the reference implementation, by the decimal logarithm of the guesses.
int stufeAusLog10(double log10)
{
    if (log10 < 3)
        return 0;
    if (log10 < 6)
        return 1;
    if (log10 < 8)
        return 2;
    if (log10 < 10)
        return 3;
    return 4;
}

} // namespace

double Staerke::log10Versuche() const
{
    return bits * std::log10(2.0);
}

Staerke staerkeSchaetzen(const QString& passwort, const QStringList& eigeneWoerter)
{
    Staerke s;
    if (passwort.isEmpty())
        return s;
    std::vector<QByteArray> woerter;
    woerter.reserve(std::size(DeutscheWoerter) + std::size_t(eigeneWoerter.size()));
    for (const QString& w : eigeneWoerter) {
        if (w.trimmed().size() >= 3)
            woerter.push_back(w.trimmed().toLower().toUtf8());
    }
    std::vector<const char*> liste;
    liste.reserve(woerter.size() + std::size(DeutscheWoerter) + 1);
    for (const char* w : DeutscheWoerter)
        liste.push_back(w);
    for (const QByteArray& w : woerter)
        liste.push_back(w.constData());
    liste.push_back(nullptr);
    QByteArray utf8 = passwort.toUtf8();
    s.bits = ZxcvbnMatch(utf8.constData(), liste.data(), nullptr);
    utf8.fill('\0');
    s.stufe = stufeAusLog10(s.log10Versuche());
    return s;
}

QString staerkeWort(int stufe)
{
    switch (stufe) {
    case 0:
        return u"sehr schwach"_s;
    case 1:
        return u"schwach"_s;
    case 2:
        return u"mittel"_s;
    case 3:
        return u"stark"_s;
    default:
        return u"sehr stark"_s;
    }
}

QString versucheText(const Staerke& staerke)
{
    const double log10 = staerke.log10Versuche();
    if (log10 < 3)
        return u"Geschätzt weniger als tausend Versuche zum Erraten"_s;
    const int exponent = int(std::floor(log10));
    return u"Geschätzt etwa 10^%1 Versuche zum Erraten"_s.arg(exponent);
}

} // namespace dialoge
