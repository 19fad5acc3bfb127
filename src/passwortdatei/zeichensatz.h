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

// Unicode code point of a Windows-1252 byte.
char16_t zeichen(std::uint8_t code);

// Windows-1252 byte of a code point; '?' (63) when the code page lacks it.
std::uint8_t code(char32_t zeichen);

// A text split into code points (a surrogate pair is one character), each mapped by code().
QByteArray kodieren(QStringView text);
QString dekodieren(QByteArrayView bytes);

// Number of characters as the file counts them (code points, not UTF-16 units).
qsizetype zeichenAnzahl(QStringView text);

} // namespace passwortdatei::cp1252
