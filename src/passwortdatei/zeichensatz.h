// Windows-1252, the code page of every text in a password file, both ways.
// A character the code page lacks becomes "?"; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value, as
// Windows itself does, so every byte 0..255 decodes and encodes back to itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace passwortdatei::cp1252 {

namespace detail {
// Code points of 0x80..0x9F; the undefined positions carry their own value.
inline constexpr char16_t Bereich80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace detail

// Unicode code point of a Windows-1252 byte (inline: it runs for every character of a load).
inline char16_t zeichen(std::uint8_t c)
{
    return (c & 0xE0) == 0x80 ? detail::Bereich80[c - 0x80] : char16_t(c);
}

// Windows-1252 byte of a code point; '?' (63) when the code page lacks it.
std::uint8_t code(char32_t zeichen);
// True when the code page has the code point.
bool darstellbar(char32_t zeichen);
// The first code point of the text that the code page lacks; 0 when it has them all.
char32_t erstesFremdesZeichen(QStringView text);

// A text split into code points (a surrogate pair is one character), each mapped by code().
QByteArray kodieren(QStringView text);
QString dekodieren(QByteArrayView bytes);

// Number of characters as the file counts them (code points, not UTF-16 units).
qsizetype zeichenAnzahl(QStringView text);

} // namespace passwortdatei::cp1252
