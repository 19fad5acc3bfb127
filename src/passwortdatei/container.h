// The encrypted form of a password file: a small header followed by one authenticated ciphertext
// (XChaCha20-Poly1305) of the complete file image as described in dateiformat.md. The key is
// derived from the master password with Argon2id; the header is the associated data. The header
// of format 2 carries two check values: a hash of its bytes that tells a damaged header before
// any key is derived, and a value keyed with a subkey of the derived key that tells a wrong
// password from a damaged ciphertext (format 1, without them, cannot tell the two apart).
//
// Everything here is libsodium; this module alone touches keys and ciphertexts, the rest of the
// engine sees the decrypted image only. Key and image live in guarded memory (sodium_malloc:
// locked, fenced by guard pages, zeroed when freed).
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace plattform {
class Zufallsquelle;
}

namespace passwortdatei::container {

// The cost of the key derivation: Argon2id passes and memory in KiB.
struct KdfKosten
{
    std::uint32_t durchgaenge = 3;
    std::uint32_t speicherKiB = 256u * 1024u;
    friend bool operator==(const KdfKosten&, const KdfKosten&) = default;
};

inline constexpr KdfKosten StandardKosten{3, 256u * 1024u};
// The least libsodium allows (for tests and weak machines; never the default).
KdfKosten kleinsteKosten();
// libsodium's interactive minimum (2 passes, 64 MiB): creating below it earns a warning.
KdfKosten interaktiveKosten();
// A header asking for more than this is refused before anything is allocated: 1 GiB is what a
// desktop with 4 GB can spare for a moment, and 10 passes of it cost about 13 times the default
// (some ten seconds on a current desktop). Above the default the program asks first.
inline constexpr std::uint32_t HoechsteDurchgaenge = 10;
inline constexpr std::uint32_t HoechsterSpeicherKiB = 1024u * 1024u; // 1 GiB
inline constexpr KdfKosten HoechsteKosten{HoechsteDurchgaenge, HoechsterSpeicherKiB};
// True when kosten asks for more passes or more memory than grenze (either is enough).
bool ueber(const KdfKosten& kosten, const KdfKosten& grenze);
// True when kosten has fewer passes or less memory than grenze.
bool unter(const KdfKosten& kosten, const KdfKosten& grenze);
// The time the derivation at kosten takes on this machine, as a German text ("etwa 12 Sekunden"),
// estimated from one small derivation measured once per process.
QString dauerText(const KdfKosten& kosten);
// How many keys ableiten has derived in this process (tests check that a refusal derives none).
std::uint64_t ableitungen();
// For tests: called on the deriving thread before every derivation (to hold one up); none: nothing.
void ableitungsHakenSetzen(std::function<void()> haken);

// No real password file comes near this (over half a million entries): a larger encrypted file is
// refused before anything is allocated or read.
inline constexpr qint64 HoechsteDateiLaenge = qint64(512) << 20;

inline constexpr std::array<char, 8> Magie{'\x89', 'T', 'R', 'K', '\r', '\n', '\x1a', '\n'};
inline constexpr std::uint16_t Version = 2;     // written
inline constexpr std::uint16_t AlteVersion = 1; // still read: no check values
inline constexpr std::uint8_t KdfArgon2id13 = 1;
inline constexpr std::uint8_t AeadXChaCha20Poly1305 = 1;
inline constexpr int SalzLaenge = 16;
inline constexpr int NonceLaenge = 24;
inline constexpr int FelderLaenge = 60;                           // magic to nonce: the whole header of format 1
inline constexpr int PruefLaenge = 32;                            // each check value of format 2
inline constexpr int KopfLaenge = FelderLaenge + 2 * PruefLaenge; // format 2
inline constexpr int MarkeLaenge = 16;                            // the Poly1305 tag at the end of the ciphertext
inline constexpr int SchluesselLaenge = 32;

// True when the bytes begin with the container's magic.
bool istContainer(const char* anfang, qint64 laenge);
// True when the bytes begin with the magic with one or two of its bytes changed: a damaged
// encrypted file rather than some other file.
bool kennungBeschaedigt(const char* anfang, qint64 laenge);

struct Kopf
{
    std::uint16_t version = Version;
    KdfKosten kosten;
    std::array<unsigned char, SalzLaenge> salz{};
    std::array<unsigned char, NonceLaenge> nonce{};
    QByteArray bytes() const; // the FelderLaenge bytes of the fields (format 2 adds the check values)
    int laenge() const { return version == AlteVersion ? FelderLaenge : KopfLaenge; }
};

struct KopfLesung
{
    Kopf kopf;
    QString fehler; // German reason when the header is refused; empty when it is fine
    bool ok() const { return fehler.isEmpty(); }
};

// Parses and checks the header of a file of dateiLaenge bytes whose first bytes are daten
// (at least min(dateiLaenge, KopfLaenge) of them): magic, the file's size against the cap,
// version, the header's hash (format 2), algorithms, the cost between libsodium's least and the
// ceiling, and room for a ciphertext of a whole file image.
KopfLesung kopfLesen(const char* daten, qint64 laenge, qint64 dateiLaenge);

// Bytes in guarded memory: locked (as far as the limit for locked memory allows), kept out of core
// dumps, fenced by inaccessible pages, zeroed when freed, never copied. Small buffers (keys) come
// from sodium_malloc; a file image gets a mapping of its own with large pages.
class GeschuetzterPuffer
{
public:
    explicit GeschuetzterPuffer(std::size_t laenge); // check gueltig(): the allocation may fail
    ~GeschuetzterPuffer();
    GeschuetzterPuffer(const GeschuetzterPuffer&) = delete;
    GeschuetzterPuffer& operator=(const GeschuetzterPuffer&) = delete;
    bool gueltig() const { return m_daten != nullptr; }
    unsigned char* daten() { return m_daten + m_anfang; }
    const unsigned char* daten() const { return m_daten + m_anfang; }
    std::size_t laenge() const { return m_laenge; }
    // Narrows daten() and laenge() to a part of the allocation (a decrypted image inside the
    // bytes of the file it was decrypted from).
    void ausschnittSetzen(std::size_t anfang, std::size_t laenge)
    {
        m_anfang = anfang;
        m_laenge = laenge;
    }

private:
    static constexpr std::size_t GrossAb = 1u << 20;
    static constexpr std::size_t GrossSeite = 2u << 20;
    unsigned char* m_daten = nullptr;
    std::size_t m_anfang = 0;
    std::size_t m_laenge = 0;
    // The mapping of a large buffer (nullptr: from sodium_malloc).
    unsigned char* m_karte = nullptr;
    std::size_t m_mapLaenge = 0;
    std::size_t m_nutzLaenge = 0;
    bool m_gesperrt = false;
};

// A derived key with the salt and cost it was derived with, as kept while a user is logged in.
struct Schluessel
{
    GeschuetzterPuffer bytes{SchluesselLaenge};
    KdfKosten kosten;
    std::array<unsigned char, SalzLaenge> salz{};
};

// Derives the key from the master password (without blanks at its ends, in the file's code page).
// nullptr when the memory for the derivation cannot be had.
std::unique_ptr<Schluessel> ableiten(QStringView kennwort, const KdfKosten& kosten,
                                     const std::array<unsigned char, SalzLaenge>& salz);
// The same with a fresh random salt.
std::unique_ptr<Schluessel> neuAbleiten(QStringView kennwort, const KdfKosten& kosten);

enum class Entschluesselung {
    Ok,
    FalscherSchluessel, // format 2: the key check value does not match; format 1: any failure
    Beschaedigt,        // the header is refused, or the key fits and the ciphertext fails
};
// Decrypts a whole container file in place: datei holds the file's bytes; on success it shows the
// image (ausschnittSetzen). Otherwise its bytes are the file's, or zeros.
Entschluesselung entschluesselnAmOrt(const Schluessel& schluessel, GeschuetzterPuffer& datei);

// The container bytes of an image in format 2, with a fresh nonce under the key; nullptr without
// memory.
std::unique_ptr<GeschuetzterPuffer> verschluesseln(const Schluessel& schluessel, const unsigned char* bild,
                                                   qint64 laenge);

// Overwrites bytes that held secrets (a header image with the encoded master password) with zeros
// in a way the compiler cannot drop, and empties the array. Bytes still shared with another
// QByteArray are left to that one's wipe.
void wischen(QByteArray& bytes);

// The random source for salts and nonces; nullptr (the default) is the system's (randombytes_buf).
// Tests hand in a scripted source to make a container with fixed salt and nonce.
void zufallSetzen(plattform::Zufallsquelle* quelle);

// The German text for a header shown to the user (db-info): format, key derivation and cost.
QString beschreibung(const Kopf& kopf);

} // namespace passwortdatei::container
