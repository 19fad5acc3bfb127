#include "eintragspruefung.h"

#include "passwortdatei/kodierung.h"
#include "passwortdatei/passwortdatei.h"
#include "passwortdatei/zeichensatz.h"

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

QString bezeichnungFehltMeldung()
{
    return u"Geben Sie eine Bezeichnung / Name an."_s;
}

QString kategorieZuLangMeldung(qsizetype laenge)
{
    return u"Die Länge der Kategorie beträgt %1 Zeichen, die maximal zulässige Länge beträgt 15 Zeichen."_s.arg(laenge);
}

QString doppelteBezeichnungFrage(const QString& bezeichnung)
{
    return u"Eine Bezeichnung mit dem Namen %1 ist bereits vorhanden.\rWollen Sie trotzdem fortfahren?"_s.arg(
        bezeichnung);
}

std::optional<QString> eintragPruefen(const QString& bezeichnung, const QString& kategorie)
{
    if (passwortdatei::blankTrim(bezeichnung).isEmpty())
        return bezeichnungFehltMeldung();
    const qsizetype laenge = passwortdatei::cp1252::zeichenAnzahl(kategorie);
    if (laenge > KategorieMaxLaenge)
        return kategorieZuLangMeldung(laenge);
    return std::nullopt;
}

std::optional<QString> zeichenPruefen(const QString& feld, QStringView text)
{
    if (const char32_t z = passwortdatei::cp1252::erstesFremdesZeichen(text))
        return passwortdatei::meldung::zeichenNichtSpeicherbar(feld, z);
    return std::nullopt;
}

bool bezeichnungVorhanden(const std::vector<passwortdatei::Zeile>& zeilen, const QString& bezeichnung)
{
    const QString gesucht = bezeichnung.toUpper();
    for (const passwortdatei::Zeile& z : zeilen) {
        if (z[0].toUpper() == gesucht)
            return true;
    }
    return false;
}

} // namespace dialoge
