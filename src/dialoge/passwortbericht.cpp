#include "passwortbericht.h"

#include "staerke.h"

#include "passwortdatei/datum.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;

namespace dialoge {

namespace {

struct Gruppe
{
    int anzahl = 0;
    int stufe = -1; // estimated once, for the first entry that has it
};

QString altText(QDate tag, QDate heute)
{
    int jahre = heute.year() - tag.year();
    if (QDate(heute.year(), tag.month(), std::min(tag.day(), QDate(heute.year(), tag.month(), 1).daysInMonth())) >
        heute)
        --jahre;
    return jahre <= 1 ? u"seit über einem Jahr nicht geändert"_s : u"seit über %1 Jahren nicht geändert"_s.arg(jahre);
}

} // namespace

std::vector<PasswortBefund> passwoerterPruefen(const std::vector<passwortdatei::Zeile>& zeilen, QDate heute)
{
    QHash<QString, Gruppe> gruppen;
    gruppen.reserve(qsizetype(zeilen.size()));
    for (const passwortdatei::Zeile& z : zeilen) {
        if (!z.istFremd() && !z[Spalte::Passwort].isEmpty())
            ++gruppen[z[Spalte::Passwort]].anzahl;
    }
    const QDate grenze = heute.addYears(-1);
    std::vector<PasswortBefund> befunde;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const passwortdatei::Zeile& z = zeilen[i];
        if (z.istFremd())
            continue;
        PasswortBefund b;
        b.zeile = int(i);
        b.bezeichnung = z[Spalte::Bezeichnung];
        b.seit = z[Spalte::Datum];
        b.tag = passwortdatei::tagAusWert(z.datum).value_or(QDate());
        const QString& passwort = z[Spalte::Passwort];
        if (passwort.isEmpty()) {
            b.mangel = Mangel::Leer;
            b.text = u"kein Passwort eingetragen"_s;
            befunde.push_back(b);
        } else {
            Gruppe& g = gruppen[passwort];
            if (g.stufe < 0)
                g.stufe = staerkeSchaetzen(passwort).stufe;
            if (g.stufe <= 1) {
                PasswortBefund s = b;
                s.mangel = Mangel::Schwach;
                s.stufe = g.stufe;
                s.text = u"Passwort ist %1"_s.arg(staerkeWort(g.stufe));
                befunde.push_back(s);
            }
            if (g.anzahl > 1) {
                PasswortBefund m = b;
                m.mangel = Mangel::Mehrfach;
                m.anzahl = g.anzahl;
                m.text = u"dasselbe Passwort in %1 Einträgen"_s.arg(g.anzahl);
                befunde.push_back(m);
            }
        }
        if (b.tag.isValid() && b.tag < grenze && !passwort.isEmpty()) {
            b.mangel = Mangel::Alt;
            b.text = altText(b.tag, heute);
            befunde.push_back(b);
        }
    }
    std::stable_sort(befunde.begin(), befunde.end(), [](const PasswortBefund& a, const PasswortBefund& b) {
        if (a.mangel != b.mangel)
            return a.mangel < b.mangel;
        switch (a.mangel) {
        case Mangel::Schwach:
            return a.stufe < b.stufe;
        case Mangel::Mehrfach:
            return a.anzahl > b.anzahl;
        case Mangel::Alt:
            return a.tag < b.tag;
        case Mangel::Leer:
            break;
        }
        return false;
    });
    return befunde;
}

QString befundZusammenfassung(std::size_t befunde, std::size_t eintraege)
{
    const QString bei = eintraege == 1 ? u"einem Eintrag"_s : u"%1 Einträgen"_s.arg(eintraege);
    if (befunde == 0)
        return u"Keine Auffälligkeiten bei %1."_s.arg(bei);
    return (befunde == 1 ? u"Ein Befund bei %1."_s : u"%1 Befunde bei %2."_s.arg(befunde)).arg(bei);
}

QString befundSpalte(int spalte)
{
    switch (spalte) {
    case 0:
        return u"Bezeichnung"_s;
    case 1:
        return u"Befund"_s;
    case 2:
        return u"seit"_s;
    default:
        return {};
    }
}

} // namespace dialoge
