/*
 * Checks imported entries against what a password-file row can hold and turns them into rows.
 * berichtErstellen walks every field of every entry and records findings: a field too long, a
 * first character the code page cannot store or a control character, a blank at either end, each
 * loss, and a duplicate key. Each entry with at least one finding is marked in betroffen.
 * befundText and berichtTexte phrase the findings, and uebernehmen builds the rows from the same
 * Bericht, either adapting or skipping marked entries. Findings hold indices into eintraege, so
 * the same vector must go to berichtErstellen, befundText and uebernehmen.
 */
#include "ueberlebensbericht.h"

#include "passwortdatei/format.h"
#include "passwortdatei/kodierung.h"
#include "passwortdatei/zeichensatz.h"

#include <QHash>
#include <QSet>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;
using passwortdatei::Zeile;
namespace cp1252 = passwortdatei::cp1252;

namespace umzug {

namespace {

// Label, user name and web address as the file keeps them (without blanks at the ends), each
// after its length, so that no value can run into the next.
QString schluessel(const QString& bezeichnung, const QString& nutzer, const QString& adresse)
{
    // Example: ("ab", "", "x") gives "2:ab0:1:x". Without the lengths, ("a", "bc", "") and ("ab",
    // "c", "") would both join to "abc".
    QString s;
    for (const QString* teil : {&bezeichnung, &nutzer, &adresse}) {
        const QString wert = passwortdatei::blankTrim(*teil);
        s += QString::number(wert.size());
        s += u':';
        s += wert;
    }
    return s;
}

// Indexed by column number s, as used by befundText; at() asserts on a spalte outside these eight.
const QStringList& spaltenNamen()
{
    static const QStringList namen = {u"Bezeichnung"_s,  u"Kategorie"_s, u"Benutzername"_s, u"Passwort"_s,
                                      u"Kundennummer"_s, u"Webseite"_s,  u"Email"_s,        u"sonstiges"_s};
    return namen;
}

// Control characters other than tab and line breaks have no place in an entry.
bool steuerzeichen(char32_t z)
{
    // C0 codes except tab, LF and CR, plus DEL and the C1 range 0x7F–0x9F.
    return (z < 0x20 && z != u'\t' && z != u'\n' && z != u'\r') || (z >= 0x7F && z <= 0x9F);
}

bool speicherbar(char32_t z)
{
    return cp1252::darstellbar(z) && !steuerzeichen(z);
}

// The code point at i (a surrogate pair is one); i is left on its last unit.
char32_t zeichenBei(QStringView text, qsizetype& i)
{
    // A lone surrogate is returned as its own unit, and speicherbar then decides on it. Callers
    // advance with ++i, so leaving i on the low unit makes the pair count once.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        ++i;
        return QChar::surrogateToUcs4(text[i - 1], text[i]);
    }
    return text[i].unicode();
}

// The first character the file cannot take as it is: one the code page lacks or a control
// character (NUL among them).
std::optional<char32_t> erstesFremdesZeichen(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t z = zeichenBei(text, i);
        if (!speicherbar(z))
            return z;
    }
    return std::nullopt;
}

// The file keeps no blanks at either end of a cell.
bool randLeerzeichen(QStringView text)
{
    // Only U+0020 counts here; tabs or other white space at the ends raise no finding.
    return text.startsWith(u' ') || text.endsWith(u' ');
}

// A name from the file on one line of the list: at most 60 characters, control characters and
// line breaks as "\x1b".
QString einzeilig(const QString& text)
{
    // The text is cut to 60 UTF-16 units before escaping, so the result can be longer than 60. The
    // loop runs backwards because each replacement turns one unit into four (a line feed becomes
    // "\x0a") and would shift the indices still to visit.
    QString ergebnis = text.left(60);
    for (qsizetype i = ergebnis.size() - 1; i >= 0; --i) {
        const char16_t z = ergebnis[i].unicode();
        if (z < 0x20 || (z >= 0x7F && z <= 0x9F))
            ergebnis.replace(i, 1, u"\\x%1"_s.arg(int(z), 2, 16, QChar(u'0')));
    }
    return ergebnis;
}

QString zeichenText(char32_t z)
{
    // Example: é (0xE9) gives "Zeichen „é“ (U+00E9)", and 0x07 gives "Steuerzeichen U+0007".
    // rightJustified pads to at least four digits and leaves longer codes whole.
    const QString code = u"U+%1"_s.arg(QString::number(uint(z), 16).toUpper().rightJustified(4, u'0'));
    return steuerzeichen(z) ? u"Steuerzeichen %1"_s.arg(code)
                            : u"Zeichen „%1“ (%2)"_s.arg(QString::fromUcs4(&z, 1), code);
}

// Cut to the column, "?" for what the file cannot take, no blanks at the ends; true when
// anything changed.
bool anpassen(QString& text, int spalte)
{
    const int kapazitaet = passwortdatei::format::zellKapazitaet(spalte);
    // Fast path: a field with nothing to change is not copied, and false leaves the entry's count
    // of changed rows alone.
    if (!erstesFremdesZeichen(text) && cp1252::zeichenAnzahl(text) <= kapazitaet && !randLeerzeichen(text))
        return false;
    QString neu;
    neu.reserve(text.size());
    // Storable characters all lie in the code page, so each fits one UTF-16 unit, and neu.size()
    // counts characters. A surrogate pair becomes a single "?". Example: capacity 5 and " abcdefg"
    // takes " abcd", which is then trimmed to "abcd". Trimming comes after cutting, so the result
    // may be shorter than the capacity.
    for (qsizetype i = 0; i < text.size() && neu.size() < kapazitaet; ++i) {
        const char32_t z = zeichenBei(text, i);
        neu += speicherbar(z) ? QChar(char16_t(z)) : QChar(u'?');
    }
    text = passwortdatei::blankTrim(neu);
    return true;
}

} // namespace

Bericht berichtErstellen(const std::vector<Eintrag>& eintraege, const std::vector<Zeile>& vorhandene)
{
    Bericht b;
    b.betroffen.assign(eintraege.size(), false);
    QSet<QString> bekannt;
    bekannt.reserve(qsizetype(vorhandene.size() + eintraege.size()));
    // Rows whose istFremd() is true are left out, so they never make an import look doubled.
    for (const Zeile& z : vorhandene) {
        if (!z.istFremd())
            bekannt.insert(schluessel(z[Spalte::Bezeichnung], z[Spalte::Benutzername], z[Spalte::Webseite]));
    }
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        const Eintrag& e = eintraege[i];
        // The count before this entry shows whether it added any finding. A single finding or many
        // marks the entry once.
        const std::size_t vorher = b.befunde.size();
        // One field can yield several findings, in this order: ZuLang, FremdesZeichen,
        // Leerzeichen.
        for (int s = 0; s < FelderAnzahl; ++s) {
            const QString& text = e.felder[std::size_t(s)];
            const qsizetype laenge = cp1252::zeichenAnzahl(text);
            if (laenge > passwortdatei::format::zellKapazitaet(s))
                b.befunde.push_back({int(i), Befund::Art::ZuLang, s, laenge, 0});
            if (const auto z = erstesFremdesZeichen(text))
                b.befunde.push_back({int(i), Befund::Art::FremdesZeichen, s, 0, *z});
            if (randLeerzeichen(text))
                b.befunde.push_back({int(i), Befund::Art::Leerzeichen, s, 0, 0});
        }
        // For Verloren, spalte carries the index into e.verluste, not a column.
        for (std::size_t v = 0; v < e.verluste.size(); ++v)
            b.befunde.push_back({int(i), Befund::Art::Verloren, int(v), 0, 0});
        const QString k = schluessel(e[Spalte::Bezeichnung], e[Spalte::Benutzername], e[Spalte::Webseite]);
        // Only the first of equal keys is inserted. Each later one, in the import or matching an
        // existing row, is reported as Doppelt with spalte -1.
        if (bekannt.contains(k))
            b.befunde.push_back({int(i), Befund::Art::Doppelt, -1, 0, 0});
        else
            bekannt.insert(k);
        if (b.befunde.size() != vorher) {
            b.betroffen[i] = true;
            ++b.betroffeneAnzahl;
        }
    }
    return b;
}

QString befundText(const Befund& b, const std::vector<Eintrag>& eintraege)
{
    const Eintrag& e = eintraege[std::size_t(b.eintrag)];
    // Numbers are shown from 1, so b.eintrag 2 reads "Eintrag 3".
    const QString kopf = u"Eintrag %1 „%2“: "_s.arg(b.eintrag + 1).arg(einzeilig(e[Spalte::Bezeichnung]));
    switch (b.art) {
    case Befund::Art::ZuLang:
        return kopf + u"%1 zu lang (%2 statt höchstens %3 Zeichen)"_s.arg(spaltenNamen().at(b.spalte))
                          .arg(b.laenge)
                          .arg(passwortdatei::format::zellKapazitaet(b.spalte));
    case Befund::Art::FremdesZeichen:
        return kopf + u"%1 enthält das %2, das die Datei nicht speichern kann"_s.arg(spaltenNamen().at(b.spalte),
                                                                                     zeichenText(b.zeichen));
    case Befund::Art::Leerzeichen:
        return kopf + u"%1 beginnt oder endet mit Leerzeichen, die die Datei nicht speichert"_s.arg(
                          spaltenNamen().at(b.spalte));
    case Befund::Art::Verloren: {
        // Any loss kind other than Anhang is phrased as an unreadable protected field.
        const Verlust& v = e.verluste[std::size_t(b.spalte)];
        if (v.art == Verlust::Art::Anhang)
            return kopf + u"der Anhang „%1“ kann nicht übernommen werden"_s.arg(einzeilig(v.name));
        return kopf +
               u"das Feld „%1“ ist verschlüsselt gespeichert und kann nicht gelesen werden"_s.arg(einzeilig(v.name));
    }
    case Befund::Art::Doppelt:
        return kopf + u"gleicht einem vorhandenen Eintrag (Bezeichnung, Benutzername und Webseite)"_s;
    }
    // Reached only for an Art value outside the listed ones.
    return kopf;
}

QStringList berichtTexte(const Bericht& b, const std::vector<Eintrag>& eintraege)
{
    QStringList texte;
    texte.reserve(qsizetype(b.befunde.size()));
    for (const Befund& f : b.befunde)
        texte << befundText(f, eintraege);
    return texte;
}

Uebernahme uebernehmen(const std::vector<Eintrag>& eintraege, const Bericht& bericht, Umgang umgang, QDate heute,
                       const passwortdatei::DatumsFormat& format)
{
    Uebernahme u;
    u.zeilen.reserve(eintraege.size());
    // The date texts by day: a large import has few distinct days.
    QHash<qint64, QString> texte;
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        // A Bericht shorter than eintraege leaves the remaining entries unmarked, so they are
        // copied as they are.
        const bool betroffen = i < bericht.betroffen.size() && bericht.betroffen[i];
        if (betroffen && umgang == Umgang::Ueberspringen) {
            ++u.uebersprungen;
            continue;
        }
        const Eintrag& e = eintraege[i];
        Zeile z;
        bool geaendert = false;
        for (int s = 0; s < FelderAnzahl; ++s) {
            z.zellen[std::size_t(s)] = e.felder[std::size_t(s)];
            // Only marked entries are adapted. An unmarked entry keeps its text even if it would
            // not fit.
            if (betroffen)
                geaendert |= anpassen(z.zellen[std::size_t(s)], s);
        }
        // Losses are counted as changes even when every cell stayed the same, because they are
        // dropped. An entry marked only as Doppelt counts nowhere and is taken unchanged.
        if (geaendert || (betroffen && !e.verluste.empty()))
            ++u.geaendert;
        const QDate tag = e.geaendert.value_or(heute);
        // Keyed by Julian day, so format.kurz runs once per distinct date. QHash::insert returns
        // the iterator to the new text.
        auto text = texte.find(tag.toJulianDay());
        if (text == texte.end())
            text = texte.insert(tag.toJulianDay(), format.kurz(tag));
        z.datumSetzen(tag, *text);
        u.zeilen.push_back(std::move(z));
    }
    return u;
}

QString abschlussText(const Uebernahme& u, int andereArt)
{
    // The singular text is used for exactly 1. Otherwise the count fills %1, so 0 reads "0
    // Einträge".
    const auto anzahl = [](qsizetype n, const QString& eins, const QString& mehr) {
        return n == 1 ? eins : mehr.arg(n);
    };
    QString text = anzahl(qsizetype(u.zeilen.size()), u"1 Eintrag importiert"_s, u"%1 Einträge importiert"_s);
    // Example: 12 rows, 2 skipped and 1 changed give the text shown in the header.
    text += u", %1 übersprungen, %2 gekürzt oder angepasst."_s.arg(u.uebersprungen).arg(u.geaendert);
    if (andereArt > 0)
        text += anzahl(andereArt, u" 1 Datensatz war kein Login und wurde nicht übernommen."_s,
                       u" %1 Datensätze waren keine Logins und wurden nicht übernommen."_s);
    return text;
}

} // namespace umzug
