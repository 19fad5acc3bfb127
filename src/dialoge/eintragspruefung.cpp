/*
 * Builds the editor's messages and checks texts before saving. Each check returns std::nullopt
 * when the text passes, or the message for the first failure. Lengths are counted with the
 * code-page helper, not with the QString size.
 */
#include "eintragspruefung.h"

#include "dateimeldungen.h"

#include "passwortdatei/format.h"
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
    // The label is checked first, so a blank label with an overlong category reports only the
    // label.
    if (passwortdatei::blankTrim(bezeichnung).isEmpty())
        return bezeichnungFehltMeldung();
    const qsizetype laenge = passwortdatei::cp1252::zeichenAnzahl(kategorie);
    // A category of 16 characters yields the message naming 16.
    if (laenge > KategorieMaxLaenge)
        return kategorieZuLangMeldung(laenge);
    return std::nullopt;
}

std::optional<QString> zeichenPruefen(const QString& feld, QStringView text)
{
    if (const char32_t z = passwortdatei::cp1252::erstesFremdesZeichen(text))
        return meldung::zeichenNichtSpeicherbar(feld, z);
    return std::nullopt;
}

QString zuLangMeldung(const QString& feld, qsizetype laenge, int kapazitaet)
{
    return u"Die Länge der Eingabe „%1“ beträgt %2 Zeichen, die maximal zulässige Länge beträgt %3 Zeichen."_s.arg(
        feld, QString::number(laenge), QString::number(kapazitaet));
}

std::optional<QString> zellePruefen(int spalte, const QString& feld, QStringView text)
{
    // Characters are checked before length, so a too-long text that also has a foreign character
    // reports the character.
    if (auto fehler = zeichenPruefen(feld, text))
        return fehler;
    // The category is exempt from the capacity check here; eintragPruefen reports its limit of 15.
    if (spalte == passwortdatei::nr(passwortdatei::Spalte::Kategorie))
        return std::nullopt;
    const int kapazitaet = passwortdatei::format::zellKapazitaet(spalte);
    if (const qsizetype laenge = passwortdatei::cp1252::zeichenAnzahl(text); laenge > kapazitaet)
        return zuLangMeldung(feld, laenge, kapazitaet);
    return std::nullopt;
}

bool bezeichnungVorhanden(const std::vector<passwortdatei::Zeile>& zeilen, const QString& bezeichnung)
{
    const QString gesucht = bezeichnung.toUpper();
    for (const passwortdatei::Zeile& z : zeilen) {
        // Column 0 is the label. Both sides are upper-cased, so "Mail" matches "MAIL", and the
        // first match ends the search.
        if (z[0].toUpper() == gesucht)
            return true;
    }
    return false;
}

} // namespace dialoge
