/*
 * Reads the update server's version text into a Version and compares it with the program's own.
 * The parse helpers count positions from 1, so the fixed windows of 5, 10 and 15 characters line
 * up with the header's description. ganzeZahl and uebernehmen make a malformed part leave its
 * field as it was, never set it to 0. anzeigeText trims untrusted text by lines, width and visible
 * characters, and versionstextDekodieren tries UTF-8 before Windows-1252.
 */
#include "versionspruefung.h"

#include "passwortdatei/zeichensatz.h"
#include "version.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

// The text from position von to position bis (both counted from 1, bis inclusive), clipped to the
// text; empty when bis < von.
QStringView zeichen(QStringView text, qsizetype von, qsizetype bis)
{
    // anfang is the 0-based start. zeichen("12.3.", 1, 2) gives mid(0, min(2, 5) - 0) = "12". When
    // a "." stands at position 1, bis is 0 and the result is empty.
    const qsizetype anfang = von - 1;
    if (anfang >= text.size() || bis < von)
        return {};
    return text.mid(anfang, std::min(bis, text.size()) - anfang);
}

// The position (from 1) of the first "." within positions von to bis, or 0.
qsizetype punktSuchen(QStringView text, qsizetype von, qsizetype bis)
{
    // The bound on text.size() stops the search early on a short text, so text[p - 1] stays in
    // range.
    for (qsizetype p = von; p <= bis && p <= text.size(); ++p)
        if (text[p - 1] == u'.')
            return p;
    return 0;
}

// A decimal 16-bit whole number with an optional sign and blanks around it.
std::optional<std::int16_t> ganzeZahl(QStringView text)
{
    bool ok = false;
    const int wert = text.trimmed().toInt(&ok, 10);
    // toInt succeeds on "40000", so the 16-bit range is checked here. Such a part is rejected
    // rather than wrapped.
    if (!ok || wert < INT16_MIN || wert > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(wert);
}

void uebernehmen(std::int16_t& ziel, QStringView text)
{
    if (const auto wert = ganzeZahl(text))
        ziel = *wert;
}

} // namespace

Version eigeneVersion()
{
    return {tresoria::VersionHaupt, tresoria::VersionNeben, tresoria::VersionRevision};
}

Version versionLesen(QStringView text)
{
    Version v;
    // Trace for "1.2.3.": i = 2, so haupt reads "1". Then j = 4, so neben reads "2". At k = 6 the
    // revision reads "3".
    qsizetype i = punktSuchen(text, 1, 5);
    if (i > 0)
        uebernehmen(v.haupt, zeichen(text, 1, i - 1));
    else
        i = 6;
    qsizetype j = punktSuchen(text, i + 1, 10);
    if (j > 0)
        uebernehmen(v.neben, zeichen(text, i + 1, j - 1));
    else
        j = 11;
    // Each "." up to position 15 takes the text from j + 1 again, so the last parsable one wins.
    // For "1.2.3.4." the revision is "3" from k = 6; the "3.4" at k = 8 is no number and is
    // skipped.
    for (qsizetype k = j + 1; k <= 15 && k <= text.size(); ++k)
        if (text[k - 1] == u'.')
            uebernehmen(v.revision, zeichen(text, j + 1, k - 1));
    return v;
}

bool istNeuer(const Version& server, const Version& eigene)
{
    if (eigene.haupt < server.haupt)
        return true;
    if (eigene.neben < server.neben && eigene.haupt == server.haupt)
        return true;
    return eigene.revision < server.revision && eigene.neben == server.neben && eigene.haupt == server.haupt;
}

QString anzeigeText(QStringView text, int zeilen, int zeichen)
{
    const auto zeilenende = [](char32_t z) {
        return z == u'\n' || z == u'\r' || z == u'\v' || z == u'\f' || z == 0x85 || z == 0x2028 || z == 0x2029;
    };
    // toUcs4 turns surrogate pairs into single code points, so one character counts once against
    // zeichen.
    const QList<uint> punkte = text.toUcs4();
    QStringList fertig;
    QString zeile;
    qsizetype laenge = 0; // characters in zeile, "…" included
    int marken = 0;       // combining marks on the last character
    for (qsizetype i = 0; i < punkte.size(); ++i) {
        char32_t z = punkte[i];
        if (zeilenende(z)) {
            // CR LF ends a single line, not two.
            if (z == u'\r' && i + 1 < punkte.size() && punkte[i + 1] == u'\n')
                ++i;
            fertig << zeile;
            zeile.clear();
            laenge = 0;
            marken = 0;
            // Once zeilen lines are complete, any code point left, even a final line break, adds
            // the "…" line.
            if (fertig.size() == zeilen) {
                if (i + 1 < punkte.size())
                    fertig << u"…"_s;
                return fertig.join(u'\r');
            }
            continue;
        }
        if (z == u'\t')
            z = u' ';
        else if (!QChar::isPrint(z))
            z = QChar::ReplacementCharacter;
        // Marks count toward laenge like any character. A third mark in a row is dropped, and any
        // non-mark resets the count.
        if (!QChar::isMark(z))
            marken = 0;
        else if (++marken > 2)
            continue;
        if (laenge > zeichen)
            continue;
        // With zeichen = 3, "abcdef" becomes "abc…": the fourth character is replaced by "…",
        // laenge passes zeichen, and the rest of the line is skipped by the check above.
        zeile += laenge == zeichen ? u"…"_s : QString::fromUcs4(&z, 1);
        ++laenge;
    }
    fertig << zeile;
    return fertig.join(u'\r');
}

QString versionstextDekodieren(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any decoding error, even a single bad byte, sends the whole text to Windows-1252.
    if (!utf8.hasError())
        return text;
    return passwortdatei::cp1252::dekodieren(bytes);
}

} // namespace app
