/*
 * Replaces control, line-separator and bidirectional characters in a text with visible escapes,
 * one UTF-16 unit at a time; the two helpers classify a unit.
 */
#include "sichtbar.h"

using namespace Qt::Literals::StringLiterals;

namespace plattform {

namespace {

bool steuerzeichen(char16_t z)
{
    return z < 0x20 || (z >= 0x7F && z <= 0x9F);
}

bool umbruchOderRichtung(char16_t z)
{
    return z == 0x2028 || z == 0x2029 || z == 0x061C || z == 0x200E || z == 0x200F || (z >= 0x202A && z <= 0x202E) ||
           (z >= 0x2066 && z <= 0x2069);
}

} // namespace

QString steuerzeichenSichtbar(QString text)
{
    // Walks backwards, so replacing one unit with a longer escape never shifts the indices still
    // to visit; U+000A becomes \x0a.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t z = text[i].unicode();
        if (steuerzeichen(z))
            text.replace(i, 1, u"\\x%1"_s.arg(int(z), 2, 16, QChar(u'0')));
        else if (umbruchOderRichtung(z))
            text.replace(i, 1, u"\\u%1"_s.arg(int(z), 4, 16, QChar(u'0')));
    }
    return text;
}

} // namespace plattform
