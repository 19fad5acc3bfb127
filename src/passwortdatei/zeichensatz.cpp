/*
 * Converts between text and the single-byte code page of the file's strings. Code points below
 * 0x80 and from 0xA0 to 0xFF map to the same byte, the 32 codes 0x80 to 0x9F are looked up in
 * detail::Bereich80, and anything else becomes '?'. Checking and encoding build on code.
 */
#include "zeichensatz.h"

#include <QList>

namespace passwortdatei::cp1252 {

std::uint8_t code(char32_t z)
{
    if (z < 0x80 || (z >= 0xA0 && z <= 0xFF))
        return static_cast<std::uint8_t>(z);
    for (std::size_t i = 0; i < 32; ++i) {
        if (detail::Bereich80[i] == z)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return '?';
}

bool darstellbar(char32_t z)
{
    // A literal '?' counts as representable even though code also returns '?' for every unmappable
    // character.
    return z == '?' || code(z) != '?';
}

char32_t erstesFremdesZeichen(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t z = text[i].unicode();
        // A valid surrogate pair is joined and checked as one code point, e.g. U+1F600, while a
        // lone surrogate is checked as it stands. The function returns 0 when nothing is foreign.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            z = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!darstellbar(z))
            return z;
    }
    return 0;
}

QByteArray kodieren(QStringView text)
{
    QByteArray ergebnis;
    ergebnis.reserve(text.size());
    for (char32_t z : text.toUcs4())
        ergebnis.append(static_cast<char>(code(z)));
    return ergebnis;
}

QString dekodieren(QByteArrayView bytes)
{
    QString ergebnis(bytes.size(), Qt::Uninitialized);
    auto* ziel = reinterpret_cast<char16_t*>(ergebnis.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        ziel[i] = zeichen(static_cast<std::uint8_t>(bytes[i]));
    return ergebnis;
}

qsizetype zeichenAnzahl(QStringView text)
{
    // Counts code points, not UTF-16 units: "a" followed by one surrogate pair has size 3 and
    // gives 2.
    qsizetype anzahl = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++anzahl;
    }
    return anzahl;
}

} // namespace passwortdatei::cp1252
