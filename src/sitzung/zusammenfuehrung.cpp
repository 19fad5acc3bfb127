/*
 * Compares the rows of a target and a source file and builds their merge in two steps that must
 * run in order: vergleichen pairs rows and sorts the unpaired ones, then zusammenfuehren applies a
 * Konfliktwahl to that Vergleich. Pairing goes through hash tables of target row indexes keyed by
 * content or by likeness, and a shared flag vector keeps each target row to one partner.
 * gleicheKonflikte checks whether a comparison still holds after the target was read again, and
 * the text functions turn the counts into German sentences.
 */
#include "zusammenfuehrung.h"

#include "dialoge/beschriftungen.h"
#include "passwortdatei/datum.h"
#include "passwortdatei/format.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;

namespace sitzung {

namespace {

// The text fields are the columns before the date column, so a changed date alone never makes two
// rows differ.
constexpr int DatumsSpalte = passwortdatei::nr(Spalte::Datum);

// What makes two rows equal: the eight text fields (each with its length, so no text can pose as
// two), or the bytes of a tampered row.
QString inhaltsSchluessel(const Zeile& z)
{
    // The prefixes 'F' and 'E' keep a row of bytes from ever matching a decoded row.
    if (z.istFremd())
        return u'F' + QString::fromLatin1(z.fremd.toHex());
    QString s;
    s.reserve(256);
    s += u'E';
    // Each field is written as length, colon, text: "ab","c" gives "2:ab1:c" and "a","bc" gives
    // "1:a2:bc", so the keys differ.
    for (int i = 0; i < DatumsSpalte; ++i) {
        const QString& zelle = z.zellen[std::size_t(i)];
        s += QString::number(zelle.size()) + u':' + zelle;
    }
    return s;
}

// What makes two rows the same entry: the label with the user name, or the label with the web
// address, letter case aside.
QString entsprechung(const Zeile& z, Spalte zweite)
{
    // Case folding makes "Bank" and "BANK" the same entry; the length prefix keeps the split
    // between label and second field unambiguous.
    const QString bezeichnung = z[Spalte::Bezeichnung].toCaseFolded();
    return QString::number(bezeichnung.size()) + u':' + bezeichnung + u'|' +
           QString::number(passwortdatei::nr(zweite)) + u':' + z[zweite].toCaseFolded();
}

// Each key's rows in order; taken one by one, so that every row pairs at most once. (A vector
// with a cursor: a deque per key would allocate half a kilobyte for each of 100 000 keys.)
struct Fach
{
    std::vector<int> zeilen;
    // Index of the first row in zeilen not yet handed out by nehmen; it only moves forward.
    std::size_t naechste = 0;
};
using Vorrat = QHash<QString, Fach>;

int nehmen(Vorrat& vorrat, const QString& schluessel, const std::vector<char>& vergeben)
{
    const auto it = vorrat.find(schluessel);
    if (it == vorrat.end())
        return -1;
    // Rows already given to another partner are passed for good, since a pairing is never undone;
    // -1 once the key's rows are used up.
    while (it->naechste < it->zeilen.size()) {
        const int i = it->zeilen[it->naechste++];
        if (!vergeben[std::size_t(i)])
            return i;
    }
    return -1;
}

// A source row as the target keeps it: a row kept as its bytes because it did not decode without
// loss carries the source's database number, which would make it a tampered row of the target.
Zeile fuerZiel(const Zeile& z, std::int16_t zielId)
{
    Zeile neu = z;
    // Only a row kept as its raw bytes has a full slot; for a decoded row roh has another size and
    // the row is copied unchanged.
    if (neu.roh.size() == passwortdatei::format::SlotLaenge)
        qToLittleEndian(zielId,
                        neu.roh.data() + passwortdatei::format::FuellLaenge + passwortdatei::format::satz::DatenbankID);
    return neu;
}

} // namespace

Vergleich vergleichen(const std::vector<Zeile>& ziel, const std::vector<Zeile>& quelle)
{
    Vergleich v;
    // One flag per target row, set when it is paired in either pass, so no target row pairs twice.
    std::vector<char> zielVergeben(ziel.size(), 0);
    std::vector<int> offen; // source rows without an equal target row

    Vorrat gleiche;
    gleiche.reserve(qsizetype(ziel.size()));
    for (std::size_t i = 0; i < ziel.size(); ++i)
        gleiche[inhaltsSchluessel(ziel[i])].zeilen.push_back(int(i));
    for (std::size_t q = 0; q < quelle.size(); ++q) {
        // First pass: exact content, e.g. two equal source rows against one equal target row give
        // gleich 1 and leave the second source row open.
        const int t = nehmen(gleiche, inhaltsSchluessel(quelle[q]), zielVergeben);
        if (t >= 0) {
            zielVergeben[std::size_t(t)] = 1;
            ++v.gleich;
        } else {
            offen.push_back(int(q));
        }
    }

    // Of the target rows left, those the remaining source rows look like.
    Vorrat mitBenutzer, mitWebseite;
    // Rows of bytes are left out of the likeness tables, since their fields say nothing.
    for (std::size_t i = 0; i < ziel.size(); ++i) {
        if (zielVergeben[i] || ziel[i].istFremd())
            continue;
        mitBenutzer[entsprechung(ziel[i], Spalte::Benutzername)].zeilen.push_back(int(i));
        mitWebseite[entsprechung(ziel[i], Spalte::Webseite)].zeilen.push_back(int(i));
    }
    for (int q : offen) {
        const Zeile& z = quelle[std::size_t(q)];
        int t = -1;
        // A source row of bytes can only match by content, so here it always ends in nurQuelle and
        // counts as fremd.
        if (!z.istFremd()) {
            // The user name is tried before the web address, so a row matching both ways pairs by
            // user name.
            t = nehmen(mitBenutzer, entsprechung(z, Spalte::Benutzername), zielVergeben);
            if (t < 0)
                t = nehmen(mitWebseite, entsprechung(z, Spalte::Webseite), zielVergeben);
        }
        if (t >= 0) {
            zielVergeben[std::size_t(t)] = 1;
            v.konflikte.push_back({t, q});
        } else {
            v.nurQuelle.push_back(q);
            if (z.istFremd())
                ++v.fremd;
        }
    }
    // Target rows paired as conflicts are flagged too, so nurZiel counts only rows with no partner
    // at all.
    v.nurZiel = int(std::count(zielVergeben.begin(), zielVergeben.end(), 0));
    return v;
}

Zusammenfuehrung zusammenfuehren(const std::vector<Zeile>& ziel, const std::vector<Zeile>& quelle, const Vergleich& v,
                                 Konfliktwahl wahl, std::int16_t zielId)
{
    Zusammenfuehrung z;
    z.zeilen.reserve(ziel.size() + v.nurQuelle.size() + v.konflikte.size());
    // Every target row stays at its index, so the indexes held in konflikte stay valid while rows
    // are replaced below.
    z.zeilen.insert(z.zeilen.end(), ziel.begin(), ziel.end());
    std::vector<int> dazu = v.nurQuelle;
    for (const Konflikt& k : v.konflikte) {
        const Zeile& alt = ziel[std::size_t(k.ziel)];
        const Zeile& neu = quelle[std::size_t(k.quelle)];
        // A newer source version replaces the target row in place, and the old one goes to aeltere
        // for the report.
        if (wahl == Konfliktwahl::Neuere && neu.datum > alt.datum) {
            z.aeltere.push_back(alt);
            z.zeilen[std::size_t(k.ziel)] = fuerZiel(neu, zielId);
            ++z.ersetzt;
        } else if (wahl == Konfliktwahl::Neuere && neu.datum < alt.datum) {
            ++z.quelleAelter;
        } else {
            // With Beide, and with Neuere on equal dates, the source version is added beside the
            // target version.
            if (wahl == Konfliktwahl::Neuere)
                ++z.gleicherTag;
            dazu.push_back(k.quelle);
        }
    }
    // nurQuelle and the kept conflict rows are merged by source index, so added rows follow source
    // order.
    std::sort(dazu.begin(), dazu.end());
    for (int q : dazu)
        z.zeilen.push_back(fuerZiel(quelle[std::size_t(q)], zielId));
    z.hinzugefuegt = int(dazu.size());
    return z;
}

bool gleicheKonflikte(const std::vector<Zeile>& zielVorher, const std::vector<Konflikt>& vorher,
                      const std::vector<Zeile>& zielJetzt, const std::vector<Konflikt>& jetzt)
{
    // Conflicts are compared position by position: the source indexes must match, and the target
    // rows only in content, since their indexes may move when the target is read again.
    if (vorher.size() != jetzt.size())
        return false;
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        if (vorher[i].quelle != jetzt[i].quelle ||
            zielVorher[std::size_t(vorher[i].ziel)] != zielJetzt[std::size_t(jetzt[i].ziel)])
            return false;
    }
    return true;
}

namespace zusammenfuehrungstext {

namespace {
QString tag(double wert)
{
    const auto t = passwortdatei::tagAusWert(wert);
    // A value that is no date is shown as "?".
    return t ? t->toString(u"dd.MM.yyyy"_s) : u"?"_s;
}
QString anzahl(int n, const QString& eins, const QString& mehrere)
{
    // Any count but 1, zero included, takes the plural text with the number filled in.
    return n == 1 ? eins : mehrere.arg(n);
}
} // namespace

QString konflikt(const Zeile& ziel, const Zeile& quelle)
{
    // The entry is named by the target's fields, and empty user names or web addresses are left
    // out.
    QString kennung = u"„%1“"_s.arg(ziel[Spalte::Bezeichnung]);
    if (!ziel[Spalte::Benutzername].isEmpty())
        kennung += u", Benutzername „%1“"_s.arg(ziel[Spalte::Benutzername]);
    if (!ziel[Spalte::Webseite].isEmpty())
        kennung += u", Webseite „%1“"_s.arg(ziel[Spalte::Webseite]);
    QStringList verschieden;
    // Only text fields are compared; the dates are already in the text.
    for (int i = 0; i < DatumsSpalte; ++i) {
        if (ziel.zellen[std::size_t(i)] != quelle.zellen[std::size_t(i)])
            verschieden << dialoge::spaltenUeberschrift(i);
    }
    return u"%1: hier geändert am %2, in der Quelle am %3; verschieden: %4"_s.arg(
        kennung, tag(ziel.datum), tag(quelle.datum), verschieden.join(u", "_s));
}

QString vergleich(const Vergleich& v)
{
    QString t = anzahl(v.gleich, u"1 Eintrag steht in beiden Dateien."_s, u"%1 Einträge stehen in beiden Dateien."_s);
    t += u' ' + anzahl(int(v.nurQuelle.size()), u"1 Eintrag steht nur in der Quelle."_s,
                       u"%1 Einträge stehen nur in der Quelle."_s);
    // The sentence about tampered rows appears only when some exist, as does the one about
    // conflicts.
    if (v.fremd > 0)
        t +=
            u' ' + anzahl(v.fremd,
                          u"Davon ist 1 ein manipulierter oder fremder Datensatz; er wird Byte für Byte übernommen."_s,
                          u"Davon sind %1 manipulierte oder fremde Datensätze; sie werden Byte für Byte übernommen."_s);
    t += u' ' + anzahl(v.nurZiel, u"1 Eintrag steht nur in der Zieldatei und bleibt."_s,
                       u"%1 Einträge stehen nur in der Zieldatei und bleiben."_s);
    if (!v.konflikte.empty())
        t += u' ' + anzahl(int(v.konflikte.size()), u"1 Eintrag wurde auf beiden Seiten verschieden geändert."_s,
                           u"%1 Einträge wurden auf beiden Seiten verschieden geändert."_s);
    return t;
}

QString ergebnis(const Zusammenfuehrung& z)
{
    QString t = anzahl(z.hinzugefuegt, u"1 Eintrag wurde hinzugefügt."_s, u"%1 Einträge wurden hinzugefügt."_s);
    if (z.ersetzt > 0)
        t += u' ' + anzahl(z.ersetzt, u"1 Eintrag wurde durch seine neuere Fassung aus der Quelle ersetzt."_s,
                           u"%1 Einträge wurden durch ihre neuere Fassung aus der Quelle ersetzt."_s);
    if (z.quelleAelter > 0)
        t += u' ' +
             anzahl(z.quelleAelter,
                    u"1 ältere Fassung aus der Quelle wurde nicht übernommen; sie steht weiter in der Quelle."_s,
                    u"%1 ältere Fassungen aus der Quelle wurden nicht übernommen; sie stehen weiter in der Quelle."_s);
    if (z.gleicherTag > 0)
        t += u' ' +
             anzahl(z.gleicherTag,
                    u"1 Eintrag wurde auf beiden Seiten am selben Tag geändert; beide Fassungen wurden behalten."_s,
                    u"%1 Einträge wurden auf beiden Seiten am selben Tag geändert; beide Fassungen wurden behalten."_s);
    return t;
}

QString nieLoeschen()
{
    return u"Eine Zusammenführung löscht nie: ohne Kennung je Eintrag ist ein auf einer Seite gelöschter Eintrag "
           u"nicht von einem auf der anderen Seite neuen zu unterscheiden. Was eine Seite gelöscht hat, ist wieder "
           u"da, wenn die andere es noch hatte."_s;
}

} // namespace zusammenfuehrungstext

} // namespace sitzung
