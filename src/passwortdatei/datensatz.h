// The two record layouts of a password file, read and written field by field as
// little-endian bytes: the header Kopfsatz (record 1) and the entry Datensatz (records 2 …),
// and the conversion between an entry record and a row of the entry table.
#pragma once

#include "kodierung.h"
#include "spalte.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace passwortdatei {

class DatumsFormat;

// Counts the row objects made in this process (built, copied or moved), so that tests can see
// that a verb which only visits rows makes none for the rows it passes by. Off until a test
// switches it on: the program itself pays one predictable branch per row, no atomic write.
class ZeilenZaehler final
{
public:
    ZeilenZaehler() noexcept
    {
        if (s_zaehlen.load(std::memory_order_relaxed)) [[unlikely]]
            s_gemacht.fetch_add(1, std::memory_order_relaxed);
    }
    ZeilenZaehler(const ZeilenZaehler&) noexcept : ZeilenZaehler() {}
    ZeilenZaehler& operator=(const ZeilenZaehler&) noexcept { return *this; }
    ~ZeilenZaehler() = default;
    static std::int64_t gemacht() { return s_gemacht.load(std::memory_order_relaxed); }
    static void zaehlen(bool an) { s_zaehlen.store(an, std::memory_order_relaxed); }
    friend bool operator==(const ZeilenZaehler&, const ZeilenZaehler&) { return true; }

private:
    static inline std::atomic<bool> s_zaehlen{false};
    static inline std::atomic<std::int64_t> s_gemacht{0};
};

// One row of the entry table: the nine cells in column order, and what a save writes besides
// them. The date cell is display text only; the save writes the day value kept beside it, so no
// date ever makes a round trip through text (some locales' month names cannot be read back).
// A row that stands for a record of another file keeps that record's slot bytes and is written
// back unchanged.
struct Zeile
{
    std::array<QString, SpaltenAnzahl> zellen;
    double datum = 0.0; // days since 30.12.1899, as stored
    QByteArray fremd;   // the slot as on disk (filler and record) of a foreign or tampered record
    // The slot as read, for a row of this file that did not decode without loss (a damaged code, a
    // date that is none): while its cells stay as shown, a save writes these bytes back.
    QByteArray roh;
    [[no_unique_address]] ZeilenZaehler zaehler;

    Zeile() = default;
    // The cells in column order (at most nine; missing ones stay empty), day 0.
    Zeile(std::initializer_list<QString> texte)
    {
        std::copy_n(texte.begin(), std::min<std::size_t>(texte.size(), SpaltenAnzahl), zellen.begin());
    }

    QString& operator[](std::size_t spalte) { return zellen[spalte]; }
    const QString& operator[](std::size_t spalte) const { return zellen[spalte]; }
    QString& operator[](Spalte spalte) { return zellen[std::size_t(nr(spalte))]; }
    const QString& operator[](Spalte spalte) const { return zellen[std::size_t(nr(spalte))]; }
    auto begin() { return zellen.begin(); }
    auto end() { return zellen.end(); }
    auto begin() const { return zellen.begin(); }
    auto end() const { return zellen.end(); }
    static constexpr std::size_t size() { return SpaltenAnzahl; }

    bool istFremd() const { return !fremd.isEmpty(); }
    // Sets the day and the text the list shows for it.
    void datumSetzen(QDate tag, const QString& text);

    friend bool operator==(const Zeile&, const Zeile&) = default;
};

struct Kopfsatz
{
    QByteArray Kennung;     // 46 bytes as on disk
    QByteArray Bezeichnung; // 50 bytes as on disk (Windows-1252, blank padded)
    std::int16_t DatenbankID = 0;
    KopfCodes Kennwort{};
    KopfCodes Benutzer{};
    std::int16_t AutoLogout = 0;
    double Erstellt = 0.0;
    std::array<std::int16_t, 20> Optionen{};
    std::array<std::int16_t, 20> Reserve{};
    QByteArray Signatur; // 10 bytes
    QByteArray Rest;     // 619 bytes

    // daten must hold format::SatzLaenge bytes.
    static Kopfsatz lesen(const char* daten);
    void schreiben(char* ziel) const;
    QByteArray bytes() const;

    bool signaturGueltig() const;
    QString bezeichnung() const;             // decoded, blanks trimmed
    std::optional<QString> kennwort() const; // untrimmed, nullopt when not decodable
    std::optional<QString> benutzer() const;
};

// Header of a new file. Returns std::nullopt when a text exceeds its field.
std::optional<Kopfsatz> neuerKopf(QStringView bezeichnung, QStringView name, QStringView kennwort,
                                  const QDateTime& erstellt, std::int16_t datenbankId);

// The database number of a new file: drawn from a generator seeded with the square of the
// current second, 0..31999.
std::int16_t datenbankIdZiehen(int sekunde);

struct Datensatz
{
    std::int16_t DatenbankID = 0;
    double Datum = 0.0;
    std::array<char, 15> Kategorie{}; // Windows-1252, blank padded
    std::array<std::int16_t, 50> Bezeichnung{};
    std::array<std::int16_t, 50> Benutzername{};
    std::int16_t Reserve1 = 0;
    std::array<std::int16_t, 50> Passwort{};
    std::int16_t Reserve2 = 0;
    std::array<std::int16_t, 50> Email{};
    std::int16_t Reserve3 = 0;
    std::array<std::int16_t, 50> Kundennummer{};
    std::int16_t Reserve4 = 0;
    std::array<std::int16_t, 50> Webseite{};
    std::int16_t Reserve5 = 0;
    std::array<std::int16_t, 150> Sonstiges{};
    std::int16_t Reserve6 = 0;

    static Datensatz lesen(const char* daten);
    void schreiben(char* ziel) const;

    std::int16_t* codes(Feld feld);
    const std::int16_t* codes(Feld feld) const;
};

// Decodes a record into a row (cells trimmed, date as "dd.mmm.yyyy"). Sets fehler when a code
// or the date does not decode.
Zeile zeileAusSatz(const Datensatz& satz, const DatumsFormat& format, bool& fehler);

// The row that stands for a record of another file; slot holds that record's slot bytes.
Zeile manipulierteZeile(QByteArray slot = {});

struct KodierFehler
{
    int spalte = -1;    // 0-based column of the cell that cannot be stored, -1 when the row fits
    bool zuLang = true; // longer than its field; otherwise a character the code page lacks
    char32_t zeichen = 0;
};

// Encodes a row straight into the bytes of a Datensatz (format::SatzLaenge at ziel), as a save
// stores it: cells untrimmed, the category cut to 15 characters, the kept day value. A cell
// longer than its field or with a character outside Windows-1252 is reported, never cut or
// replaced.
KodierFehler zeileKodieren(const Zeile& zeile, std::int16_t datenbankId, char* ziel);

} // namespace passwortdatei
