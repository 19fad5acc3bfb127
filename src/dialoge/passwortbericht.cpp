/*
 * Runs the passwords' health check over a file's rows. First it groups the non-foreign, non-empty
 * passwords so that each distinct one is counted and estimated once, in parallel for large files.
 * Then it walks the rows again and emits up to three findings per row (weak, shared, old) or one
 * for an empty password. Each finding copies the row's label and date but not its password. A
 * stable sort orders them by kind and then by the kind's own key, keeping row order on ties.
 */
#include "passwortbericht.h"

#include "staerke.h"

#include "passwortdatei/datum.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;

namespace dialoge {

namespace {

// One distinct password: how many rows use it and its estimated level.
struct Gruppe
{
    int anzahl = 0;
    int stufe = 0; // estimated once for each distinct password
};

QString altText(QDate tag, QDate heute)
{
    // Whole years between the change and today, like an age. Example: changed 2020-03-15, today
    // 2023-03-10: 3 years, but this year's 15 March is still ahead, so 2. A 29 February change
    // falls on the month's last day in other years.
    int jahre = heute.year() - tag.year();
    if (QDate(heute.year(), tag.month(), std::min(tag.day(), QDate(heute.year(), tag.month(), 1).daysInMonth())) >
        heute)
        --jahre;
    // The caller only asks for dates more than a year back, so jahre is at least 1.
    return jahre <= 1 ? u"seit über einem Jahr nicht geändert"_s : u"seit über %1 Jahren nicht geändert"_s.arg(jahre);
}

// Estimates the strength of each distinct password once. zxcvbn keeps no state between calls, so
// the passwords are shared out over the processor's cores in small portions.
void staerkenSchaetzen(QHash<QString, Gruppe>& gruppen)
{
    // Pointers into the hash stay valid because no key is added or removed while the workers run.
    std::vector<std::pair<const QString*, Gruppe*>> offen;
    offen.reserve(std::size_t(gruppen.size()));
    for (auto it = gruppen.begin(); it != gruppen.end(); ++it)
        offen.emplace_back(&it.key(), &it.value());
    constexpr std::size_t Portion = 64;
    std::atomic<std::size_t> naechste{0};
    // Each worker grabs the next portion of 64 by an atomic add until the start passes the end, so
    // no password is estimated twice. Each worker writes only its own groups' levels.
    const auto arbeiten = [&] {
        for (std::size_t anfang = naechste.fetch_add(Portion); anfang < offen.size();
             anfang = naechste.fetch_add(Portion)) {
            const std::size_t ende = std::min(anfang + Portion, offen.size());
            for (std::size_t i = anfang; i < ende; ++i)
                offen[i].second->stufe = staerkeSchaetzen(*offen[i].first).stufe;
        }
    };
    // A small file is estimated on the calling thread. Otherwise every core gets a thread, the
    // calling one waits: zxcvbn allocates and frees many small blocks for each password, which is
    // quicker in a thread's fresh heap than in the main heap after loading a large file.
    if (offen.size() < 4 * Portion) {
        arbeiten();
        return;
    }
    // At most one thread for each 256 passwords, and no more than the cores. For example, 1000
    // passwords give at most 3 threads.
    const std::size_t faeden =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), offen.size() / (4 * Portion));
    // The jthreads join when helfer goes out of scope, so the function returns only after every
    // estimate is written.
    std::vector<std::jthread> helfer;
    helfer.reserve(faeden);
    for (std::size_t i = 0; i < faeden; ++i)
        helfer.emplace_back(arbeiten);
}

} // namespace

std::vector<PasswortBefund> passwoerterPruefen(const std::vector<passwortdatei::Zeile>& zeilen, QDate heute)
{
    QHash<QString, Gruppe> gruppen;
    gruppen.reserve(qsizetype(zeilen.size()));
    for (const passwortdatei::Zeile& z : zeilen) {
        // Foreign rows and empty passwords stay out of the groups, so they count neither for reuse
        // nor for the estimate.
        if (!z.istFremd() && !z[Spalte::Passwort].isEmpty())
            ++gruppen[z[Spalte::Passwort]].anzahl;
    }
    staerkenSchaetzen(gruppen);
    // A change exactly one year ago is not old yet; only earlier days are.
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
        // An unreadable date leaves tag invalid, so the row never gets an "old" finding.
        b.tag = passwortdatei::tagAusWert(z.datum).value_or(QDate());
        const QString& passwort = z[Spalte::Passwort];
        if (passwort.isEmpty()) {
            b.mangel = Mangel::Leer;
            b.text = u"kein Passwort eingetragen"_s;
            befunde.push_back(b);
        } else {
            // Always found: every non-foreign row's non-empty password was counted above.
            const Gruppe& g = *gruppen.constFind(passwort);
            if (g.stufe <= 1) {
                PasswortBefund s = b;
                s.mangel = Mangel::Schwach;
                s.stufe = g.stufe;
                s.text = u"Passwort ist %1"_s.arg(staerkeWort(g.stufe));
                befunde.push_back(s);
            }
            // The count covers every row with this password, so each of them gets its own finding
            // with the same number.
            if (g.anzahl > 1) {
                PasswortBefund m = b;
                m.mangel = Mangel::Mehrfach;
                m.anzahl = g.anzahl;
                m.text = u"dasselbe Passwort in %1 Einträgen"_s.arg(g.anzahl);
                befunde.push_back(m);
            }
        }
        // Reuses b after the other findings were copied from it. Empty passwords get only the Leer
        // finding.
        if (b.tag.isValid() && b.tag < grenze && !passwort.isEmpty()) {
            b.mangel = Mangel::Alt;
            b.text = altText(b.tag, heute);
            befunde.push_back(b);
        }
    }
    // Kinds come first in enum order. Within a kind: lowest level, most sharing or oldest day
    // first. Leer and ties compare equal and keep row order, thanks to the stable sort.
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
    // For one finding the text has just one placeholder, for the entries. Otherwise the count
    // fills %1 and the entries fill %2.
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
