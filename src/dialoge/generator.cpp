#include "generator.h"

#include "passwortdatei/zeichensatz.h"

#include <QList>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

namespace {

bool satzzeichen(int c)
{
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// DEL and the five codes Windows-1252 leaves undefined: no keyboard types them into a web
// form, the list shows them as boxes and a CSV export cannot write them.
bool tippbar(int c)
{
    return c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

} // namespace

QString keineZeichenklasseMeldung()
{
    return u"Geben Sie wenigstens eine darzustellende Zeichenfolge an."_s;
}

QString passwortErzeugen(const Zeichenklassen& klassen, int laenge, plattform::Zufallsquelle& zufall)
{
    if (klassen.keine() || laenge < GeneratorMinLaenge || laenge > GeneratorMaxLaenge)
        return {};
    // Every code 1..191 that one of the chosen classes accepts, each once, without the codes
    // that are no typeable character.
    QList<char16_t> erlaubt;
    for (int c = 1; c <= 191; ++c) {
        if (!tippbar(c))
            continue;
        if ((klassen.alleZeichen && c > 31) || (klassen.grossbuchstaben && c >= 65 && c <= 90) ||
            (klassen.zahlen && c >= 48 && c <= 57) || (klassen.kleinbuchstaben && c >= 97 && c <= 122) ||
            (klassen.satzzeichen && satzzeichen(c)))
            erlaubt.append(passwortdatei::cp1252::zeichen(std::uint8_t(c)));
    }
    QString passwort;
    passwort.reserve(laenge);
    for (int i = 0; i < laenge; ++i)
        passwort.append(QChar(erlaubt.at(zufall.ziehen(std::uint32_t(erlaubt.size())))));
    return passwort;
}

QString passwortMitJederKlasse(const Zeichenklassen& klassen, int laenge, plattform::Zufallsquelle& zufall)
{
    // "alle Zeichen" takes in every other class, so it asks for nothing of its own.
    const std::pair<bool, bool (*)(QChar)> bedingungen[] = {
        {klassen.zahlen && !klassen.alleZeichen,
         [](QChar c) {
             return c >= u'0' && c <= u'9';
         }},
        {klassen.kleinbuchstaben && !klassen.alleZeichen,
         [](QChar c) {
             return c >= u'a' && c <= u'z';
         }},
        {klassen.grossbuchstaben && !klassen.alleZeichen,
         [](QChar c) {
             return c >= u'A' && c <= u'Z';
         }},
        {klassen.satzzeichen && !klassen.alleZeichen,
         [](QChar c) {
             return c.unicode() < 128 && satzzeichen(c.unicode());
         }},
    };
    int gefordert = 0;
    for (const auto& b : bedingungen)
        gefordert += b.first;
    for (;;) {
        QString passwort = passwortErzeugen(klassen, laenge, zufall);
        if (passwort.isEmpty() || laenge < gefordert)
            return passwort;
        bool vollstaendig = true;
        for (const auto& [gewaehlt, passt] : bedingungen) {
            if (gewaehlt && std::none_of(passwort.cbegin(), passwort.cend(), passt))
                vollstaendig = false;
        }
        if (vollstaendig)
            return passwort;
    }
}

} // namespace dialoge
