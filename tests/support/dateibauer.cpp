/*
 * Encodes header and entry records at fixed offsets in little-endian order, with matching readers
 * for tests to check bytes the engine wrote. kopf and eintrag each fill a 937-byte record, and
 * datei chains them into a whole file. Text is either padded with spaces or stored as 16-bit codes
 * shifted by an entry key or scaled by a header factor.
 */
#include "dateibauer.h"

#include <QFile>

#include <cstring>

namespace testhilfe {

namespace {

void doubleSetzen(QByteArray& b, int pos, double wert)
{
    std::uint64_t bits;
    // The double's raw bits are written low byte first, the order doubleLesen reassembles.
    std::memcpy(&bits, &wert, 8);
    for (int i = 0; i < 8; ++i)
        b[pos + i] = char((bits >> (8 * i)) & 0xFF);
}

void textSetzen(QByteArray& b, int pos, const QByteArray& text, int laenge)
{
    // Text longer than laenge is cut off, shorter text is padded with spaces.
    for (int i = 0; i < laenge; ++i)
        b[pos + i] = i < text.size() ? text[i] : ' ';
}

void kodiertSetzen(QByteArray& b, int pos, const QByteArray& text, int k, int stellen)
{
    for (int i = 0; i < stellen; ++i) {
        // Positions past the text encode a space, so an empty field still yields stellen shifted
        // codes, e.g. 32 + 237 = 269 for K_Bezeichnung.
        const int code = i < text.size() ? static_cast<unsigned char>(text[i]) : 32;
        int16Setzen(b, pos + 2 * i, std::int16_t(code + k));
    }
}

void kopfCodesSetzen(QByteArray& b, int pos, const QByteArray& text, int f)
{
    for (int i = 0; i < 30; ++i) {
        const int code = i < text.size() ? static_cast<unsigned char>(text[i]) : 32;
        // Scaled rather than shifted: 'M' (77) with F_Benutzer 5 is stored as 385.
        int16Setzen(b, pos + 2 * i, std::int16_t(code * f));
    }
}

} // namespace

void int16Setzen(QByteArray& b, int pos, std::int16_t wert)
{
    b[pos] = char(wert & 0xFF);
    b[pos + 1] = char((wert >> 8) & 0xFF);
}

std::int16_t int16Lesen(const QByteArray& b, int pos)
{
    // The bytes are joined unsigned, so the int16 cast restores negative values.
    return std::int16_t(static_cast<unsigned char>(b[pos]) | (static_cast<unsigned char>(b[pos + 1]) << 8));
}

double doubleLesen(const QByteArray& b, int pos)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(b[pos + i]);
    double wert;
    std::memcpy(&wert, &bits, 8);
    return wert;
}

QByteArray kopf(const KopfDaten& d)
{
    QByteArray b(937, '\0');
    textSetzen(b, 0, "Passwoerter-Datenbank (Testdatei) |", 46);
    textSetzen(b, 46, d.bezeichnung, 50);
    int16Setzen(b, 96, d.datenbankId);
    kopfCodesSetzen(b, 98, d.kennwort, F_Kennwort);
    kopfCodesSetzen(b, 158, d.name, F_Benutzer);
    int16Setzen(b, 218, d.autoLogout);
    doubleSetzen(b, 220, d.erstellt);
    for (int i = 0; i < 20; ++i)
        int16Setzen(b, 228 + 2 * i, i < int(d.optionen.size()) ? d.optionen[i] : 0);
    textSetzen(b, 308, d.signatur, 10);
    // 318 + 619 = 937 fills the rest of the header with spaces.
    textSetzen(b, 318, QByteArray(), 619);
    return b;
}

QByteArray eintrag(const EintragDaten& d)
{
    QByteArray b(937, '\0');
    int16Setzen(b, 0, d.datenbankId);
    doubleSetzen(b, 2, d.datum);
    textSetzen(b, 10, d.kategorie, 15);
    // A missing column reads as empty and is encoded as all spaces.
    kodiertSetzen(b, 25, d.felder.value(0), K_Bezeichnung, 50);
    kodiertSetzen(b, 125, d.felder.value(2), K_Benutzername, 50);
    kodiertSetzen(b, 227, d.felder.value(3), K_Passwort, 50);
    kodiertSetzen(b, 329, d.felder.value(6), K_Email, 50);
    kodiertSetzen(b, 431, d.felder.value(4), K_Kundennummer, 50);
    kodiertSetzen(b, 533, d.felder.value(5), K_Webseite, 50);
    kodiertSetzen(b, 635, d.felder.value(7), K_Sonstiges, 150);
    return b;
}

QByteArray datei(const KopfDaten& kopfDaten, const std::vector<EintragDaten>& eintraege)
{
    QByteArray b = kopf(kopfDaten);
    for (const EintragDaten& e : eintraege) {
        // 19 zero bytes plus the 937-byte record give each entry its 956-byte slot.
        b.append(19, '\0');
        b.append(eintrag(e));
    }
    return b;
}

bool schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testhilfe
