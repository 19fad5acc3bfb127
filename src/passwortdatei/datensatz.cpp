/*
 * Converts the header record and the entry records of a password file between their on-disk bytes
 * and in-memory structs, and between an entry record and a table row. The local helpers read and
 * write little-endian 16-bit codes, 8-byte dates and blank-padded Windows-1252 text at the offsets
 * in format::kopf and format::satz. Each lesen/schreiben pair visits the same offsets with the
 * same lengths, so reading a record and writing it back gives the same bytes. zeileAusSatz decodes
 * field codes through the kodierung functions, while zeileKodieren goes from a row straight to
 * record bytes and refuses any cell that cannot be stored.
 */
#include "datensatz.h"

#include "datum.h"
#include "format.h"
#include "zeichensatz.h"

#include <QtEndian>

#include <cstring>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace passwortdatei {

using namespace format;

namespace {

// Reads two bytes at p as a little-endian signed value.
std::int16_t int16Lesen(const char* p)
{
    return qFromLittleEndian<std::int16_t>(p);
}

void int16Schreiben(char* p, std::int16_t wert)
{
    qToLittleEndian<std::int16_t>(wert, p);
}

double datumLesen(const char* p)
{
    // The eight bytes are taken as a little-endian 64-bit pattern and copied bit for bit into a
    // double, so the stored value, NaN included, reaches tagAusWert unchanged.
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double wert;
    std::memcpy(&wert, &bits, sizeof wert);
    return wert;
}

void datumSchreiben(char* p, double wert)
{
    quint64 bits;
    // Mirror of datumLesen: the double's bit pattern is stored little-endian without any
    // conversion.
    std::memcpy(&bits, &wert, sizeof bits);
    qToLittleEndian<quint64>(bits, p);
}

// Reads N consecutive 16-bit codes, two bytes apart, starting at p.
template <std::size_t N> void feldLesen(const char* p, std::array<std::int16_t, N>& feld)
{
    for (std::size_t i = 0; i < N; ++i)
        feld[i] = int16Lesen(p + 2 * i);
}

template <std::size_t N> void feldSchreiben(char* p, const std::array<std::int16_t, N>& feld)
{
    for (std::size_t i = 0; i < N; ++i)
        int16Schreiben(p + 2 * i, feld[i]);
}

// Always writes exactly laenge bytes: longer text is cut, shorter text is padded with blanks, e.g.
// 7 bytes in a 46-byte field are followed by 39 blanks.
void textSchreiben(char* p, const QByteArray& text, int laenge)
{
    const int n = std::min<int>(laenge, int(text.size()));
    std::memcpy(p, text.constData(), n);
    std::memset(p + n, ' ', laenge - n);
}

// Text(n): Windows-1252, blank padded, cut to n.
QByteArray textFeld(QStringView text, int laenge)
{
    // Encoding comes before truncation, so the cut counts code-page bytes; e.g. the category
    // "Bank" in 15 bytes becomes "Bank" plus 11 blanks.
    QByteArray bytes = cp1252::kodieren(text);
    bytes.truncate(laenge);
    if (bytes.size() < laenge)
        bytes.append(laenge - bytes.size(), ' ');
    return bytes;
}

} // namespace

Kopfsatz Kopfsatz::lesen(const char* d)
{
    Kopfsatz k;
    // Text fields are kept as raw bytes, padding included, so schreiben can put them back
    // unchanged.
    k.Kennung = QByteArray(d + kopf::Kennung, kopf::KennungLaenge);
    k.Bezeichnung = QByteArray(d + kopf::Bezeichnung, kopf::BezeichnungLaenge);
    k.DatenbankID = int16Lesen(d + kopf::DatenbankID);
    feldLesen(d + kopf::Kennwort, k.Kennwort);
    feldLesen(d + kopf::Benutzer, k.Benutzer);
    k.AutoLogout = int16Lesen(d + kopf::AutoLogout);
    k.Erstellt = datumLesen(d + kopf::Erstellt);
    feldLesen(d + kopf::Optionen, k.Optionen);
    feldLesen(d + kopf::Reserve, k.Reserve);
    k.Signatur = QByteArray(d + kopf::SignaturPos, SignaturLaenge);
    k.Rest = QByteArray(d + kopf::Rest, kopf::RestLaenge);
    return k;
}

// The offsets written here run without a gap from 0 to 937 (Rest ends at 318 + 619), so every byte
// of a record is set; ziel must hold SatzLaenge bytes.
void Kopfsatz::schreiben(char* z) const
{
    textSchreiben(z + kopf::Kennung, Kennung, kopf::KennungLaenge);
    textSchreiben(z + kopf::Bezeichnung, Bezeichnung, kopf::BezeichnungLaenge);
    int16Schreiben(z + kopf::DatenbankID, DatenbankID);
    feldSchreiben(z + kopf::Kennwort, Kennwort);
    feldSchreiben(z + kopf::Benutzer, Benutzer);
    int16Schreiben(z + kopf::AutoLogout, AutoLogout);
    datumSchreiben(z + kopf::Erstellt, Erstellt);
    feldSchreiben(z + kopf::Optionen, Optionen);
    feldSchreiben(z + kopf::Reserve, Reserve);
    textSchreiben(z + kopf::SignaturPos, Signatur, SignaturLaenge);
    textSchreiben(z + kopf::Rest, Rest, kopf::RestLaenge);
}

QByteArray Kopfsatz::bytes() const
{
    QByteArray b(SatzLaenge, '\0');
    schreiben(b.data());
    return b;
}

bool Kopfsatz::signaturGueltig() const
{
    return Signatur == QByteArrayView(SignaturText);
}

QString Kopfsatz::bezeichnung() const
{
    return blankTrim(cp1252::dekodieren(Bezeichnung));
}

std::optional<QString> Kopfsatz::kennwort() const
{
    return kopfDekodieren(KopfFeld::Kennwort, Kennwort);
}

std::optional<QString> Kopfsatz::benutzer() const
{
    return kopfDekodieren(KopfFeld::Benutzer, Benutzer);
}

std::optional<Kopfsatz> neuerKopf(QStringView bezeichnung, QStringView name, QStringView kennwort,
                                  const QDateTime& erstellt, std::int16_t datenbankId)
{
    // Checked before encoding because textFeld would otherwise silently cut a longer name to 50
    // bytes.
    if (cp1252::zeichenAnzahl(bezeichnung) > kopf::BezeichnungLaenge)
        return std::nullopt;
    const auto benutzerCodes = kopfKodieren(KopfFeld::Benutzer, name);
    const auto kennwortCodes = kopfKodieren(KopfFeld::Kennwort, kennwort);
    // kopfKodieren refuses a text longer than 30 bytes; either refusal means no header at all.
    if (!benutzerCodes || !kennwortCodes)
        return std::nullopt;
    // Optionen and Reserve are not set below and keep their value-initialised zeros.
    Kopfsatz k;
    k.Kennung = textFeld(format::Kennung, kopf::KennungLaenge);
    k.Bezeichnung = textFeld(bezeichnung, kopf::BezeichnungLaenge);
    k.DatenbankID = datenbankId;
    k.Kennwort = *kennwortCodes;
    k.Benutzer = *benutzerCodes;
    k.AutoLogout = 30;
    k.Erstellt = datumsWert(erstellt);
    // The full signature is written so that signaturGueltig accepts the new header.
    k.Signatur = QByteArray(SignaturText, SignaturLaenge);
    k.Rest = QByteArray(kopf::RestLaenge, ' ');
    return k;
}

std::int16_t datenbankIdZiehen(int sekunde)
{
    // Deterministic: the same second always gives the same number, e.g. second 7 seeds with 49. x
    // lies in [0, 1) and is scaled to 0..32000; std::min keeps the result at most 31999 should x
    // reach 1.0.
    std::mt19937 generator(static_cast<std::uint32_t>(sekunde * sekunde));
    const double x = std::generate_canonical<double, 53>(generator);
    return static_cast<std::int16_t>(std::min(31999, static_cast<int>(32000.0 * x)));
}

Datensatz Datensatz::lesen(const char* d)
{
    Datensatz s;
    s.DatenbankID = int16Lesen(d + satz::DatenbankID);
    s.Datum = datumLesen(d + satz::Datum);
    // The category stays raw bytes here; only zeileAusSatz decodes it.
    std::memcpy(s.Kategorie.data(), d + satz::Kategorie, satz::KategorieLaenge);
    feldLesen(d + satz::Bezeichnung, s.Bezeichnung);
    feldLesen(d + satz::Benutzername, s.Benutzername);
    s.Reserve1 = int16Lesen(d + satz::Reserve1);
    feldLesen(d + satz::Passwort, s.Passwort);
    s.Reserve2 = int16Lesen(d + satz::Reserve2);
    feldLesen(d + satz::Email, s.Email);
    s.Reserve3 = int16Lesen(d + satz::Reserve3);
    feldLesen(d + satz::Kundennummer, s.Kundennummer);
    s.Reserve4 = int16Lesen(d + satz::Reserve4);
    feldLesen(d + satz::Webseite, s.Webseite);
    s.Reserve5 = int16Lesen(d + satz::Reserve5);
    feldLesen(d + satz::Sonstiges, s.Sonstiges);
    s.Reserve6 = int16Lesen(d + satz::Reserve6);
    return s;
}

void Datensatz::schreiben(char* z) const
{
    int16Schreiben(z + satz::DatenbankID, DatenbankID);
    datumSchreiben(z + satz::Datum, Datum);
    std::memcpy(z + satz::Kategorie, Kategorie.data(), satz::KategorieLaenge);
    feldSchreiben(z + satz::Bezeichnung, Bezeichnung);
    feldSchreiben(z + satz::Benutzername, Benutzername);
    int16Schreiben(z + satz::Reserve1, Reserve1);
    feldSchreiben(z + satz::Passwort, Passwort);
    int16Schreiben(z + satz::Reserve2, Reserve2);
    feldSchreiben(z + satz::Email, Email);
    int16Schreiben(z + satz::Reserve3, Reserve3);
    feldSchreiben(z + satz::Kundennummer, Kundennummer);
    int16Schreiben(z + satz::Reserve4, Reserve4);
    feldSchreiben(z + satz::Webseite, Webseite);
    int16Schreiben(z + satz::Reserve5, Reserve5);
    feldSchreiben(z + satz::Sonstiges, Sonstiges);
    int16Schreiben(z + satz::Reserve6, Reserve6);
}

std::int16_t* Datensatz::codes(Feld feld)
{
    // Reuses the const overload's switch and removes const from the returned pointer, so the
    // field-to-array mapping lives in one place.
    return const_cast<std::int16_t*>(std::as_const(*this).codes(feld));
}

const std::int16_t* Datensatz::codes(Feld feld) const
{
    // Returns the first of the field's codes; feldInfo(feld).stellen gives how many follow (50, or
    // 150 for Sonstiges).
    switch (feld) {
    case Feld::Bezeichnung:
        return Bezeichnung.data();
    case Feld::Benutzername:
        return Benutzername.data();
    case Feld::Passwort:
        return Passwort.data();
    case Feld::Email:
        return Email.data();
    case Feld::Kundennummer:
        return Kundennummer.data();
    case Feld::Webseite:
        return Webseite.data();
    case Feld::Sonstiges:
        return Sonstiges.data();
    }
    Q_UNREACHABLE();
}

void Zeile::datumSetzen(QDate tag, const QString& text)
{
    // Only whole days: datumsWert(QDate) carries no time fraction, unlike a value read from disk.
    datum = datumsWert(tag);
    (*this)[Spalte::Datum] = text;
}

// fehler is only ever set, never cleared, so the caller starts it false and can collect errors
// over many records.
Zeile zeileAusSatz(const Datensatz& satz, const DatumsFormat& format, bool& fehler)
{
    Zeile zeile;
    zeile.datum = satz.Datum;
    for (Feld feld : AlleFelder)
        zeile[feldInfo(feld).spalte] = feldDekodieren(feld, satz.codes(feld), fehler);
    zeile[Spalte::Kategorie] =
        blankTrim(cp1252::dekodieren(QByteArrayView(satz.Kategorie.data(), satz::KategorieLaenge)));
    // An undecodable date leaves the date cell empty while zeile.datum still holds the stored
    // value.
    if (const auto tag = tagAusWert(satz.Datum))
        zeile[Spalte::Datum] = format.zelle(*tag);
    else
        fehler = true;
    return zeile;
}

Zeile manipulierteZeile(QByteArray slot)
{
    // Eight texts for nine columns, so the last cell stays empty; istFremd is true only when slot
    // is not empty.
    Zeile zeile{u"WARNUNG"_s, u"Datensatz wurde manipuliert!"_s, u"?"_s, u"?"_s, u"?"_s, u"?"_s, u"?"_s, u"?"_s};
    zeile.fremd = std::move(slot);
    return zeile;
}

KodierFehler zeileKodieren(const Zeile& zeile, std::int16_t datenbankId, char* z)
{
    // Sized for Sonstiges, the longest field at 150 codes.
    std::int16_t codes[150];
    // Each field is written as soon as it passes, so on an error return the bytes of earlier
    // fields are already in z and the rest is untouched.
    for (Feld feld : AlleFelder) {
        const FeldInfo info = feldInfo(feld);
        char32_t fremd = 0;
        // false means more characters than the field holds; otherwise fremd is the first character
        // the code page lacks, and the row is refused rather than stored with a substitute.
        if (!feldKodieren(feld, zeile[info.spalte], codes, &fremd))
            return {info.spalte, true, 0};
        if (fremd != 0)
            return {info.spalte, false, fremd};
        for (int i = 0; i < info.stellen; ++i)
            int16Schreiben(z + info.position + 2 * i, codes[i]);
    }
    // The category is checked only for foreign characters; its length is cut to 15 by textFeld
    // below.
    if (const char32_t fremd = cp1252::erstesFremdesZeichen(zeile[Spalte::Kategorie]))
        return {nr(Spalte::Kategorie), false, fremd};
    int16Schreiben(z + satz::DatenbankID, datenbankId);
    datumSchreiben(z + satz::Datum, zeile.datum);
    const QByteArray kategorie = textFeld(zeile[Spalte::Kategorie], satz::KategorieLaenge);
    std::memcpy(z + satz::Kategorie, kategorie.constData(), satz::KategorieLaenge);
    // The six reserve words are always written as zero.
    for (int reserve : {satz::Reserve1, satz::Reserve2, satz::Reserve3, satz::Reserve4, satz::Reserve5, satz::Reserve6})
        int16Schreiben(z + reserve, 0);
    // A default KodierFehler has spalte -1, meaning the whole row was stored.
    return {};
}

} // namespace passwortdatei
