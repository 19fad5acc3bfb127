/*
 * Reads a typing sequence one character at a time into steps. Runs of literal text are merged into
 * one Text step, each braced placeholder becomes its own step, and pauses add up against a total
 * limit. Any refusal clears the steps collected so far and returns only the message, so a caller
 * checking ok() never sees a partial list. Also gives the per-file settings key, the stored
 * sequence and the delay between keys, each with its default.
 */
#include "eintippfolge.h"

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

namespace {

// The part of the sequence a message names: control characters made visible, long parts cut.
QString zeigbar(QStringView teil)
{
    // Control characters become a backslash, x and two hex digits, for example a tab (0x09) gives
    // \x09, so the message shows them.
    QString text;
    for (const QChar z : teil.left(40)) {
        if (z.unicode() < 0x20 || z.unicode() == 0x7f)
            text += u"\\x%1"_s.arg(z.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += z;
    }
    // The ellipsis is added only when the input had more than the 40 characters shown.
    return teil.size() > 40 ? text + u"…"_s : text;
}

// A case-insensitive match against the fixed names. Pause and unknown placeholders are left to the
// caller.
std::optional<Eintippschritt::Art> platzhalter(QStringView name)
{
    using Art = Eintippschritt::Art;
    static const std::pair<QStringView, Art> feste[] = {
        {u"BENUTZER", Art::Benutzer}, {u"PASSWORT", Art::Passwort}, {u"TAB", Art::Tab}, {u"ENTER", Art::Enter}};
    for (const auto& [wort, art] : feste)
        if (name.compare(wort, Qt::CaseInsensitive) == 0)
            return art;
    return std::nullopt;
}

} // namespace

Eintippfolge eintippfolgeLesen(QStringView folge)
{
    Eintippfolge ergebnis;
    // Every refusal goes through here, so no steps are left over beside a message.
    auto fehler = [&ergebnis](const QString& text) {
        ergebnis.schritte.clear();
        ergebnis.fehler = text;
        return ergebnis;
    };
    // Checked before any parsing, in UTF-16 code units, so a surrogate pair counts as two.
    if (folge.size() > EintippfolgeGrenze)
        return fehler(u"Die Eintippfolge ist länger als %1 Zeichen."_s.arg(EintippfolgeGrenze));
    // Literal text joins the previous Text step when there is one, so "ab{{}c" yields the single
    // step "ab{c".
    auto textAnhaengen = [&ergebnis](QStringView text) {
        if (!ergebnis.schritte.empty() && ergebnis.schritte.back().art == Eintippschritt::Art::Text)
            ergebnis.schritte.back().text += text;
        else
            ergebnis.schritte.push_back({Eintippschritt::Art::Text, text.toString(), 0});
    };
    // The running total of all pause milliseconds, checked after each pause.
    int pausen = 0;
    qsizetype i = 0;
    while (i < folge.size()) {
        const QChar z = folge.at(i);
        // A low surrogate that reaches here is a lone one, because a valid pair is consumed whole
        // below.
        if (z.unicode() < 0x20 || z.unicode() == 0x7f ||
            (z.isSurrogate() && !(z.isHighSurrogate() && i + 1 < folge.size() && folge.at(i + 1).isLowSurrogate())))
            return fehler(
                u"Die Eintippfolge enthält ein Steuerzeichen oder ungültiges Zeichen an Stelle %1: „%2“."_s.arg(i + 1)
                    .arg(zeigbar(folge.mid(i, 1))));
        // A closing brace is only seen here when no opening brace came before it, because escapes
        // and placeholders consume their own braces.
        if (z == u'}')
            return fehler(u"Die Eintippfolge enthält eine schließende Klammer ohne öffnende an Stelle %1 "
                          u"(eine Klammer selbst wird als {}} geschrieben)."_s.arg(i + 1));
        if (z != u'{') {
            const qsizetype anfang = i;
            // A pair moves two code units, so it is never split between steps.
            if (z.isHighSurrogate())
                ++i;
            ++i;
            textAnhaengen(folge.mid(anfang, i - anfang));
            continue;
        }
        // "{{}" and "{}}" are the braces themselves; a placeholder runs up to the next closing brace.
        if (folge.mid(i, 3) == u"{{}" || folge.mid(i, 3) == u"{}}") {
            // The middle character of the escape is the brace itself.
            textAnhaengen(folge.mid(i + 1, 1));
            i += 3;
            continue;
        }
        const qsizetype ende = folge.indexOf(u'}', i + 1);
        const qsizetype naechsteOeffnende = folge.indexOf(u'{', i + 1);
        // A placeholder is unclosed when no closing brace follows, or when another opening brace
        // comes first. For example, "{TAB{ENTER}" is refused and the message shows "{TAB".
        if (ende < 0 || (naechsteOeffnende >= 0 && naechsteOeffnende < ende))
            return fehler(u"Der Platzhalter „%1“ in der Eintippfolge ist nicht mit „}“ geschlossen."_s.arg(
                zeigbar(folge.mid(i, (naechsteOeffnende > i ? naechsteOeffnende : folge.size()) - i))));
        // ganz keeps the braces for messages; name is the text between them.
        const QStringView ganz = folge.mid(i, ende - i + 1);
        const QStringView name = folge.mid(i + 1, ende - i - 1);
        // The 13-character prefix includes the space. Only digits follow, at most five, so toInt
        // cannot overflow. "{verzoegerung 250}" gives a pause of 250 ms; a sign or a trailing
        // space fails.
        if (name.size() > 13 && name.left(13).compare(u"VERZOEGERUNG ", Qt::CaseInsensitive) == 0) {
            const QStringView zahl = name.mid(13);
            bool gueltig = !zahl.isEmpty() && zahl.size() <= 5;
            for (const QChar ziffer : zahl)
                gueltig = gueltig && ziffer >= u'0' && ziffer <= u'9';
            // -1 marks a bad number, so the one range check below covers both cases.
            const int ms = gueltig ? zahl.toInt() : -1;
            if (ms < 0 || ms > EintippPauseGrenze)
                return fehler(
                    u"Die Verzögerung in „%1“ ist keine ganze Zahl von 0 bis %2 Millisekunden."_s.arg(zeigbar(ganz))
                        .arg(EintippPauseGrenze));
            // Three pauses of 10000 reach 30000 and pass; a fourth pause of 1 ms is refused.
            pausen += ms;
            if (pausen > EintippPausenSumme)
                return fehler(u"Die Pausen der Eintippfolge dauern zusammen länger als %1 Sekunden (bei „%2“)."_s
                                  .arg(EintippPausenSumme / 1000)
                                  .arg(zeigbar(ganz)));
            ergebnis.schritte.push_back({Eintippschritt::Art::Pause, {}, ms});
        } else if (const std::optional<Eintippschritt::Art> art = platzhalter(name)) {
            ergebnis.schritte.push_back({*art, {}, 0});
        } else {
            return fehler(u"Die Eintippfolge enthält den unbekannten Platzhalter „%1“; bekannt sind {BENUTZER}, "
                          u"{PASSWORT}, {TAB}, {ENTER} und {VERZOEGERUNG n}."_s.arg(zeigbar(ganz)));
        }
        // Parsing resumes after the closing brace.
        i = ende + 1;
    }
    // An empty input gives a valid sequence with no steps.
    return ergebnis;
}

QString eintippfolgeSchluessel(const QString& dateipfad)
{
    // The path is appended as it is, so each distinct path string has its own key.
    return u"Eintippfolge_"_s + dateipfad;
}

QString eintippfolgeGespeichert(const plattform::Einstellungen& einstellungen, const QString& dateipfad)
{
    return einstellungen.lesen(u"Setup", eintippfolgeSchluessel(dateipfad), StandardEintippfolge.toString());
}

int tastenVerzoegerung(const plattform::Einstellungen& einstellungen)
{
    const std::optional<int> wert = einstellungen.ganzzahl(u"Setup", u"Eintippen_Verzoegerung");
    // A missing or out-of-range value falls back to the default rather than being clamped; 20000
    // gives 10.
    return wert && *wert >= 0 && *wert <= EintippPauseGrenze ? *wert : StandardTastenVerzoegerung;
}

} // namespace dialoge
