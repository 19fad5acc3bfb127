/*
 * Turns cell text into the numeric codes stored in entry and header fields, and back. An entry
 * field stores each Windows-1252 byte plus the field's offset from feldInfo, padded with blank
 * codes to a fixed count; a header field stores each byte times a factor. Decoding reverses this,
 * trims blanks and reports codes outside the byte range.
 */
#include "kodierung.h"

#include "format.h"
#include "zeichensatz.h"

#include <cmath>

namespace passwortdatei {

using namespace format;

// Gives the position in the record, the offset K, the number of codes and the table column of each
// field; e.g. Sonstiges starts at 635, has 150 codes and fills column 7.
FeldInfo feldInfo(Feld feld)
{
    switch (feld) {
    case Feld::Bezeichnung:
        return {satz::Bezeichnung, K_Bezeichnung, 50, 0};
    case Feld::Benutzername:
        return {satz::Benutzername, K_Benutzername, 50, 2};
    case Feld::Passwort:
        return {satz::Passwort, K_Passwort, 50, 3};
    case Feld::Email:
        return {satz::Email, K_Email, 50, 6};
    case Feld::Kundennummer:
        return {satz::Kundennummer, K_Kundennummer, 50, 4};
    case Feld::Webseite:
        return {satz::Webseite, K_Webseite, 50, 5};
    case Feld::Sonstiges:
        return {satz::Sonstiges, K_Sonstiges, 150, 7};
    }
    Q_UNREACHABLE();
}

// Trims only U+0020, not tabs or other spaces, matching the blank padding of the fields.
QString blankTrim(QStringView text)
{
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text[anfang] == u' ')
        ++anfang;
    while (ende > anfang && text[ende - 1] == u' ')
        --ende;
    return text.sliced(anfang, ende - anfang).toString();
}

bool feldKodieren(Feld feld, QStringView text, std::int16_t* codes, char32_t* fremdesZeichen)
{
    // One pass over the UTF-16 text; a surrogate pair is one character.
    const FeldInfo info = feldInfo(feld);
    if (fremdesZeichen)
        *fremdesZeichen = 0;
    int i = 0;
    for (qsizetype p = 0; p < text.size(); ++p, ++i) {
        // Tested before a character is stored, so a text of exactly stellen characters passes,
        // while one more returns false with codes partly filled.
        if (i == info.stellen)
            return false;
        char32_t z = text[p].unicode();
        if (QChar::isHighSurrogate(z) && p + 1 < text.size() && text[p + 1].isLowSurrogate())
            z = QChar::surrogateToUcs4(char16_t(z), text[++p].unicode());
        const std::uint8_t c = cp1252::code(z);
        // cp1252::code yields '?' for a character it cannot map; only a real '?' is exempt, and
        // only the first such character is reported.
        if (c == '?' && z != '?' && fremdesZeichen && *fremdesZeichen == 0)
            *fremdesZeichen = z;
        // E.g. "A" (65) in Bezeichnung becomes 65 + 237 = 302.
        codes[i] = static_cast<std::int16_t>(c + info.offset);
    }
    for (; i < info.stellen; ++i)
        codes[i] = static_cast<std::int16_t>(info.offset + 32);
    return true;
}

QStringView feldDekodierenIn(Feld feld, const std::int16_t* codes, char16_t* ziel, bool& fehler)
{
    const FeldInfo info = feldInfo(feld);
    // First straight through without a branch, which the compiler turns into wide instructions:
    // each code less the offset as Latin-1, noting codes out of range and bytes 0x80..0x9F, the
    // only ones where Windows-1252 differs from Latin-1. Almost every field needs nothing more.
    unsigned ausserhalb = 0;
    unsigned bereich80 = 0;
    for (int i = 0; i < info.stellen; ++i) {
        // Unsigned arithmetic makes a negative difference huge, so the single test c > 255 catches
        // both ends.
        const unsigned c = unsigned(codes[i] - info.offset);
        ausserhalb |= unsigned(c > 255u);
        // Clearing the low five bits maps exactly 0x80..0x9F onto 0x80.
        bereich80 |= unsigned((c & ~0x1Fu) == 0x80u);
        ziel[i] = char16_t(c);
    }
    int laenge = info.stellen;
    // The slow path drops each out-of-range code, sets fehler and maps the remaining bytes through
    // the full code page.
    if (ausserhalb != 0 || bereich80 != 0) {
        laenge = 0;
        for (int i = 0; i < info.stellen; ++i) {
            const int c = codes[i] - info.offset;
            if (c < 0 || c > 255) {
                fehler = true;
                continue;
            }
            ziel[laenge++] = cp1252::zeichen(static_cast<std::uint8_t>(c));
        }
    }
    int anfang = 0;
    while (anfang < laenge && ziel[anfang] == u' ')
        ++anfang;
    while (laenge > anfang && ziel[laenge - 1] == u' ')
        --laenge;
    // The view points into ziel, which must hold stellen characters and outlive the view.
    return QStringView(ziel + anfang, laenge - anfang);
}

QString feldDekodieren(Feld feld, const std::int16_t* codes, bool& fehler)
{
    char16_t puffer[150];
    // The buffer fits the longest field; toString copies the text before the buffer goes out of
    // scope.
    return feldDekodierenIn(feld, codes, puffer, fehler).toString();
}

namespace {
int faktor(KopfFeld feld)
{
    return feld == KopfFeld::Benutzer ? F_Benutzer : F_Kennwort;
}
} // namespace

std::optional<KopfCodes> kopfKodieren(KopfFeld feld, QStringView text)
{
    const int f = faktor(feld);
    const QByteArray bytes = cp1252::kodieren(text);
    if (bytes.size() > 30)
        return std::nullopt;
    KopfCodes codes;
    int i = 0;
    for (; i < bytes.size(); ++i)
        codes[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) * f);
    for (; i < 30; ++i)
        codes[i] = static_cast<std::int16_t>(32 * f);
    return codes;
}

std::optional<QString> kopfDekodieren(KopfFeld feld, const KopfCodes& codes)
{
    const int f = faktor(feld);
    QString text(30, Qt::Uninitialized);
    for (int i = 0; i < 30; ++i) {
        // The division is rounded, so a code slightly off a multiple still decodes; any result
        // outside 0..255 makes the whole field undecodable. All 30 characters are kept, blanks
        // included.
        const long c = std::lround(double(codes[i]) / f);
        if (c < 0 || c > 255)
            return std::nullopt;
        text[i] = QChar(cp1252::zeichen(static_cast<std::uint8_t>(c)));
    }
    return text;
}

} // namespace passwortdatei
