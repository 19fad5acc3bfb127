/*
 * Collects everything the program prints in one QByteArray and writes it to the FILE in blocks.
 * Before each append, platz writes the buffer out when the next piece would push it past one
 * mebibyte; the bytes then go straight in as UTF-8. Text is walked code point by code point,
 * pairing surrogates, and control characters become escapes for a terminal or for JSON. leeren,
 * which the destructor also runs, writes the remainder and flushes the stream.
 */
#include "ausgabe.h"

#include <QString>

namespace cli {

namespace {

// One mebibyte; platz writes the buffer out before it would grow past this.
constexpr qsizetype Blockgroesse = 1 << 20;

bool steuerzeichen(char32_t z)
{
    // C0 controls, DEL, C1 controls, and the line and paragraph separators U+2028 and U+2029.
    return z < 0x20 || (z >= 0x7F && z <= 0x9F) || z == 0x2028 || z == 0x2029;
}

constexpr char Hex[] = "0123456789abcdef";

// The short escapes both forms share: \t, \n, \r; 0 for any other character.
int kurzEscape(char32_t z, char* ziel)
{
    const char buchstabe = z == u'\t' ? 't' : z == u'\n' ? 'n' : z == u'\r' ? 'r' : '\0';
    if (!buchstabe)
        return 0;
    ziel[0] = '\\', ziel[1] = buchstabe;
    return 2;
}

// \uNNNN
int unicodeEscape(char32_t z, char* ziel)
{
    ziel[0] = '\\', ziel[1] = 'u';
    for (int i = 0; i < 4; ++i)
        ziel[2 + i] = Hex[(z >> (12 - 4 * i)) & 0xF];
    return 6;
}

// The escape of a control character for a terminal: \t, \n, \r or \xNN (\uNNNN above 0xFF).
int escapeSchreiben(char32_t z, char* ziel)
{
    if (const int n = kurzEscape(z, ziel))
        return n;
    if (z <= 0xFF) {
        ziel[0] = '\\', ziel[1] = 'x', ziel[2] = Hex[(z >> 4) & 0xF], ziel[3] = Hex[z & 0xF];
        return 4;
    }
    return unicodeEscape(z, ziel);
}

template <typename F> void zeichenweise(QStringView text, F&& f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t z = text[i].unicode();
        // A high surrogate followed by a low one becomes one code point; an unpaired surrogate is
        // passed on alone.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            z = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        f(z);
    }
}

} // namespace

Ausgabe::Ausgabe(std::FILE* ziel) : m_ziel(ziel)
{
    m_puffer.reserve(Blockgroesse + 64);
}

Ausgabe::~Ausgabe()
{
    leeren();
}

void Ausgabe::leeren()
{
    if (!m_puffer.isEmpty())
        std::fwrite(m_puffer.constData(), 1, size_t(m_puffer.size()), m_ziel);
    m_puffer.clear();
    std::fflush(m_ziel);
}

void Ausgabe::platz(qsizetype laenge)
{
    // A piece that alone exceeds the block is still appended whole after the buffer is written
    // out.
    if (m_puffer.size() + laenge > Blockgroesse) {
        std::fwrite(m_puffer.constData(), 1, size_t(m_puffer.size()), m_ziel);
        m_puffer.clear();
    }
}

namespace {

// UTF-8 of a code point at ziel; returns the bytes written.
int utf8Schreiben(char32_t z, char* ziel)
{
    if (z < 0x80) {
        ziel[0] = char(z);
        return 1;
    }
    if (z < 0x800) {
        // For example, é (U+00E9) gives 0xC3 0xA9.
        ziel[0] = char(0xC0 | (z >> 6));
        ziel[1] = char(0x80 | (z & 0x3F));
        return 2;
    }
    if (z < 0x10000) {
        ziel[0] = char(0xE0 | (z >> 12));
        ziel[1] = char(0x80 | ((z >> 6) & 0x3F));
        ziel[2] = char(0x80 | (z & 0x3F));
        return 3;
    }
    ziel[0] = char(0xF0 | (z >> 18));
    ziel[1] = char(0x80 | ((z >> 12) & 0x3F));
    ziel[2] = char(0x80 | ((z >> 6) & 0x3F));
    ziel[3] = char(0x80 | (z & 0x3F));
    return 4;
}

int jsonEscapeSchreiben(char32_t z, char* ziel)
{
    if (z == u'"' || z == u'\\') {
        ziel[0] = '\\', ziel[1] = char(z);
        return 2;
    }
    if (const int n = kurzEscape(z, ziel))
        return n;
    return steuerzeichen(z) ? unicodeEscape(z, ziel) : utf8Schreiben(z, ziel);
}

} // namespace

// Writes each character through schreiben(zeichen, ziel) straight into the buffer: at most six
// bytes per UTF-16 unit, reserved once per text.
template <typename F> void Ausgabe::zeichenSchreiben(QStringView text, F&& schreiben)
{
    platz(text.size() * 6 + 2);
    const qsizetype alt = m_puffer.size();
    // The buffer is grown to the worst case, filled through a raw pointer, and then cut back to
    // what was written.
    m_puffer.resize(alt + text.size() * 6 + 2);
    char* ziel = m_puffer.data() + alt;
    char* const anfang = ziel;
    zeichenweise(text, [&](char32_t z) { ziel += schreiben(z, ziel); });
    m_puffer.resize(alt + (ziel - anfang));
}

Ausgabe& Ausgabe::text(QStringView text)
{
    zeichenSchreiben(text, [](char32_t z, char* ziel) {
        return steuerzeichen(z) ? escapeSchreiben(z, ziel) : utf8Schreiben(z, ziel);
    });
    return *this;
}

Ausgabe& Ausgabe::eindeutig(QStringView text)
{
    zeichenSchreiben(text, [](char32_t z, char* ziel) {
        if (z == u'\\') {
            ziel[0] = '\\', ziel[1] = '\\';
            return 2;
        }
        return steuerzeichen(z) ? escapeSchreiben(z, ziel) : utf8Schreiben(z, ziel);
    });
    return *this;
}

Ausgabe& Ausgabe::unveraendert(QStringView text)
{
    zeichenSchreiben(text, utf8Schreiben);
    return *this;
}

Ausgabe& Ausgabe::json(QStringView text)
{
    roh('"');
    zeichenSchreiben(text, jsonEscapeSchreiben);
    return roh('"');
}

Ausgabe& Ausgabe::roh(const char* text)
{
    return roh(std::string_view(text));
}

Ausgabe& Ausgabe::roh(std::string_view text)
{
    platz(qsizetype(text.size()));
    m_puffer.append(text.data(), qsizetype(text.size()));
    return *this;
}

Ausgabe& Ausgabe::roh(char zeichen)
{
    platz(1);
    m_puffer.append(zeichen);
    return *this;
}

Ausgabe& Ausgabe::zahl(long long wert)
{
    char b[24];
    // 24 bytes hold any long long with its sign and terminator; n does not count the terminator.
    const int n = std::snprintf(b, sizeof b, "%lld", wert);
    platz(n);
    m_puffer.append(b, n);
    return *this;
}

QString sicher(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    zeichenweise(text, [&](char32_t z) {
        if (steuerzeichen(z)) {
            char e[6];
            // escapeSchreiben writes at most six ASCII bytes, so Latin-1 reads them unchanged.
            ergebnis += QLatin1StringView(e, escapeSchreiben(z, e));
        } else {
            ergebnis += QString::fromUcs4(&z, 1);
        }
    });
    return ergebnis;
}

} // namespace cli
