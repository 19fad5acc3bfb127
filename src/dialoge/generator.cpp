#include "generator.h"

#include "passwortdatei/zeichensatz.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

QString keineZeichenklasseMeldung()
{
    return u"Geben Sie wenigstens eine darzustellende Zeichenfolge an."_s;
}

QString passwortErzeugen(const Zeichenklassen& klassen, int laenge, plattform::Zufallsquelle& zufall)
{
    if (klassen.keine() || laenge < GeneratorMinLaenge || laenge > GeneratorMaxLaenge)
        return {};
    // Every code 1..191 that one of the chosen classes accepts, each once.
    QList<char16_t> erlaubt;
    for (int c = 1; c <= 191; ++c) {
        if ((klassen.alleZeichen && c > 31) || (klassen.grossbuchstaben && c >= 65 && c <= 90) ||
            (klassen.zahlen && c >= 48 && c <= 57) || (klassen.kleinbuchstaben && c >= 97 && c <= 122))
            erlaubt.append(passwortdatei::cp1252::zeichen(std::uint8_t(c)));
    }
    QString passwort;
    passwort.reserve(laenge);
    for (int i = 0; i < laenge; ++i)
        passwort.append(QChar(erlaubt.at(zufall.ziehen(std::uint32_t(erlaubt.size())))));
    return passwort;
}

} // namespace dialoge
