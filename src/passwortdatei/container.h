// The encrypted form of a password file: a small header followed by one authenticated ciphertext
// (XChaCha20-Poly1305) of the complete file image as described in dateiformat.md. The key is
// derived from the master password with Argon2id; the header is the associated data, so a change
// of any of its bytes fails the authentication like a wrong password does.
//
// Everything here is libsodium; this module alone touches keys and ciphertexts, the rest of the
// engine sees the decrypted image only. Key and image live in guarded memory (sodium_malloc:
// locked, fenced by guard pages, zeroed when freed).
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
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
// A header asking for more than this is refused before anything is allocated.
inline constexpr std::uint32_t HoechsteDurchgaenge = 100;
inline constexpr std::uint32_t HoechsterSpeicherKiB = 4u * 1024u * 1024u; // 4 GiB

inline constexpr std::array<char, 8> Magie{'\x89', 'T', 'R', 'K', '\r', '\n', '\x1a', '\n'};
inline constexpr std::uint16_t Version = 1;
inline constexpr std::uint8_t KdfArgon2id13 = 1;
inline constexpr std::uint8_t AeadXChaCha20Poly1305 = 1;
inline constexpr int SalzLaenge = 16;
inline constexpr int NonceLaenge = 24;
inline constexpr int KopfLaenge = 60;
inline constexpr int MarkeLaenge = 16; // the Poly1305 tag at the end of the ciphertext
inline constexpr int SchluesselLaenge = 32;

// True when the bytes begin with the container's magic.
bool istContainer(const char* anfang, qint64 laenge);

struct Kopf
{
    std::uint16_t version = Version;
    KdfKosten kosten;
    std::array<unsigned char, SalzLaenge> salz{};
    std::array<unsigned char, NonceLaenge> nonce{};
    QByteArray bytes() const; // KopfLaenge bytes
};

struct KopfLesung
{
    Kopf kopf;
    QString fehler; // German reason when the header is refused; empty when it is fine
    bool ok() const { return fehler.isEmpty(); }
};

// Parses and checks the header of a file of dateiLaenge bytes whose first bytes are daten
// (at least min(dateiLaenge, KopfLaenge) of them): magic, version, algorithms, the cost between
// libsodium's least and the ceiling, and room for a ciphertext of a whole file image.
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

// Decrypts a whole container file in place: datei holds the file's bytes; on success it shows the
// image (ausschnittSetzen). False when the authentication fails (wrong key, any byte changed, cut
// short or extended) or the header is refused; its bytes are then the file's, or zeros.
bool entschluesselnAmOrt(const Schluessel& schluessel, GeschuetzterPuffer& datei);

// The container bytes of an image, with a fresh nonce under the key; nullptr without memory.
std::unique_ptr<GeschuetzterPuffer> verschluesseln(const Schluessel& schluessel, const unsigned char* bild,
                                                   qint64 laenge);

// Overwrites bytes that held secrets (a header image with the encoded master password) with zeros
// in a way the compiler cannot drop.
void wischen(QByteArray& bytes);

// The random source for salts and nonces; nullptr (the default) is the system's (randombytes_buf).
// Tests hand in a scripted source to make a container with fixed salt and nonce.
void zufallSetzen(plattform::Zufallsquelle* quelle);

// The German text for a header shown to the user (db-info): format, key derivation and cost.
QString beschreibung(const Kopf& kopf);

} // namespace passwortdatei::container
