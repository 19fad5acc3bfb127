#include "staerke.h"

#include <zxcvbn.h>

#include <cmath>
#include <iterator>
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
    // Without words of its own the estimate uses the German list as it stands: the health check
    // estimates many passwords and should not build a list for each.
    static const std::vector<const char*> nurDeutsch = [] {
        std::vector<const char*> l(std::begin(DeutscheWoerter), std::end(DeutscheWoerter));
        l.push_back(nullptr);
        return l;
    }();
    std::vector<QByteArray> woerter;
    std::vector<const char*> liste;
    for (const QString& w : eigeneWoerter) {
        if (w.trimmed().size() >= 3)
            woerter.push_back(w.trimmed().toLower().toUtf8());
    }
    if (!woerter.empty()) {
        liste.reserve(woerter.size() + nurDeutsch.size());
        liste.assign(nurDeutsch.begin(), nurDeutsch.end() - 1);
        for (const QByteArray& w : woerter)
            liste.push_back(w.constData());
        liste.push_back(nullptr);
    }
    QByteArray utf8 = passwort.toUtf8();
    // zxcvbn only reads the list; its declaration lacks the const.
    s.bits = ZxcvbnMatch(utf8.constData(), woerter.empty() ? const_cast<const char**>(nurDeutsch.data()) : liste.data(),
                         nullptr);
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
