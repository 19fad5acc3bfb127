#include "zeichensatz.h"

#include <QList>

#include <array>

namespace passwortdatei::cp1252 {

namespace {

// 0x80..0x9F; the undefined positions carry their own value.
constexpr std::array<char16_t, 32> Bereich80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t zeichen(std::uint8_t c)
{
    if (c >= 0x80 && c <= 0x9F)
        return Bereich80[c - 0x80];
    return c;
}

std::uint8_t code(char32_t z)
{
    if (z < 0x80 || (z >= 0xA0 && z <= 0xFF))
        return static_cast<std::uint8_t>(z);
    for (std::size_t i = 0; i < Bereich80.size(); ++i) {
        if (Bereich80[i] == z)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return '?';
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
    qsizetype anzahl = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++anzahl;
    }
    return anzahl;
}

} // namespace passwortdatei::cp1252
