/*
 * Builds and reads the encrypted container: kopfLesen checks a header, ableiten turns the master
 * password and salt into a key with Argon2id, entschluesselnAmOrt decrypts a whole file in its own
 * guarded buffer, and verschluesseln writes header, check values and ciphertext into a new one.
 * Images below ParallelAb use libsodium's single XChaCha20-Poly1305 call; larger ones go through
 * StueckweiseAead, which produces the same bytes and tag across several threads. The random
 * source, the derivation counter and the test hook are process-wide state. sodiumBereit
 * initialises libsodium once, and the allocating and crypto entry points return failure when it
 * could not.
 */
#include "container.h"

#include "format.h"
#include "kodierung.h"
#include "zeichensatz.h"

#include "plattform/zufall.h"

#include <sodium.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace passwortdatei::container {

namespace {

bool sodiumBereit()
{
    // A function-local static, so sodium_init runs once even with concurrent first callers; false
    // leaves every caller returning its failure value.
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

// nullptr selects libsodium's system randomness; atomic because tests may swap it while other
// threads draw.
std::atomic<plattform::Zufallsquelle*> g_zufall{nullptr};

void zufallFuellen(unsigned char* ziel, std::size_t laenge)
{
    if (plattform::Zufallsquelle* quelle = g_zufall.load()) {
        // With a scripted source, each byte is the source's ziehen(256) cast to unsigned char.
        for (std::size_t i = 0; i < laenge; ++i)
            ziel[i] = static_cast<unsigned char>(quelle->ziehen(256));
        return;
    }
    randombytes_buf(ziel, laenge);
}

std::uint16_t u16(const char* p)
{
    // Little-endian; each char goes through uint8_t first so a byte above 0x7F does not
    // sign-extend. Bytes 02 00 give 2.
    return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}

std::uint32_t u32(const char* p)
{
    // Little-endian, as in u16; bytes 00 00 04 00 give 0x40000 = 262144 (256 MiB in KiB).
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
           std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

void u16Setzen(char* p, std::uint16_t w)
{
    // The inverse of u16: low byte first.
    p[0] = char(w & 0xFF);
    p[1] = char(w >> 8);
}

void u32Setzen(char* p, std::uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((w >> (8 * i)) & 0xFF);
}

// XChaCha20-Poly1305 (IETF) exactly as libsodium's crypto_aead_xchacha20poly1305_ietf_* computes
// it, from libsodium's own parts, for images of megabytes: the keystream is applied in pieces on
// every core while the calling thread authenticates the ciphertext piece by piece in order.
// Decrypting, a piece is decrypted only after it was authenticated (in place, over the bytes just
// read); encrypting, a piece is authenticated as soon as it is encrypted.
constexpr std::size_t AeadStueck = 1u << 20; // a multiple of the 64-byte ChaCha20 block
// Images under 4 MiB (four pieces) take the single libsodium call; threads would cost more than
// they save.
constexpr std::size_t ParallelAb = 4 * AeadStueck;

// Used once per image: the constructor feeds the header as associated data, and anwenden finalises
// the Poly1305 state, so a second call on the same object would not give a valid tag.
class StueckweiseAead
{
public:
    StueckweiseAead(const unsigned char* schluessel, const unsigned char* nonce, const unsigned char* kopf,
                    std::size_t kopfLaenge)
        : m_kopfLaenge(kopfLaenge)
    {
        // The subkey and the short nonce of XChaCha20, then the Poly1305 key from block 0.
        crypto_core_hchacha20(m_teilschluessel.data(), nonce, schluessel, nullptr);
        // XChaCha20: the first 16 nonce bytes went into HChaCha20; the 12-byte IETF nonce is four
        // zero bytes followed by the last 8.
        std::memcpy(m_nonce.data() + 4, nonce + 16, 8);
        std::array<unsigned char, 64> block0{};
        // Keystream block 0 (counter 0) yields the one-time Poly1305 key; the encryption keystream
        // therefore starts at counter 1 in strom.
        crypto_stream_chacha20_ietf(block0.data(), block0.size(), m_nonce.data(), m_teilschluessel.data());
        crypto_onetimeauth_poly1305_init(&m_mac, block0.data());
        sodium_memzero(block0.data(), block0.size());
        crypto_onetimeauth_poly1305_update(&m_mac, kopf, kopfLaenge);
        // Pads the associated data to a multiple of 16 with zeros, as the AEAD construction
        // requires before the ciphertext.
        auffuellen(kopfLaenge);
    }
    ~StueckweiseAead()
    {
        sodium_memzero(m_teilschluessel.data(), m_teilschluessel.size());
        sodium_memzero(&m_mac, sizeof m_mac);
    }
    StueckweiseAead(const StueckweiseAead&) = delete;
    StueckweiseAead& operator=(const StueckweiseAead&) = delete;

    // ziel = quelle XOR keystream, then the tag over the ciphertext (ziel when verschluesseln,
    // quelle otherwise; they may be the same bytes).
    void anwenden(unsigned char* ziel, const unsigned char* quelle, std::size_t laenge, bool verschluesseln,
                  unsigned char* marke)
    {
        // Rounded up: 5 MiB + 1 byte gives 6 pieces, the last one a single byte.
        const std::size_t stuecke = (laenge + AeadStueck - 1) / AeadStueck;
        std::atomic<std::size_t> naechstes{0};     // the next piece to apply the keystream to
        std::atomic<std::size_t> authentisiert{0}; // pieces authenticated (decrypting)
        // Sized at construction because atomics cannot be moved into a growing vector.
        std::vector<std::atomic<unsigned char>> fertig(verschluesseln ? stuecke : 0); // encrypted pieces
        const auto strom = [&](std::size_t k) {
            const std::size_t anfang = k * AeadStueck;
            // Piece k starts at byte k MiB, that is 64-byte block k·16384 after block 0; piece 2
            // uses counter 1 + 32768. This holds only because AeadStueck is a multiple of 64.
            crypto_stream_chacha20_ietf_xor_ic(ziel + anfang, quelle + anfang, std::min(AeadStueck, laenge - anfang),
                                               m_nonce.data(), std::uint32_t(1 + anfang / 64), m_teilschluessel.data());
            if (verschluesseln) {
                fertig[k].store(1, std::memory_order_release);
                fertig[k].notify_all();
            }
        };
        // Takes pieces until none is left; decrypting, waits for each to be authenticated first.
        const auto helfen = [&] {
            // fetch_add hands each piece to exactly one thread; an index at or beyond stuecke ends
            // that thread's loop.
            for (std::size_t k = naechstes.fetch_add(1); k < stuecke; k = naechstes.fetch_add(1)) {
                if (!verschluesseln) {
                    // Decrypting in place destroys the ciphertext the tag still needs, so a piece
                    // is decrypted only once authentisiert has passed it.
                    for (std::size_t a = authentisiert.load(std::memory_order_acquire); a <= k;
                         a = authentisiert.load(std::memory_order_acquire))
                        authentisiert.wait(a);
                }
                strom(k);
            }
        };
        // hardware_concurrency may report 0; at least the calling thread works.
        const unsigned kerne = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::jthread> helfer;
        // At most seven helpers beside the caller, and none beyond the piece count minus one.
        for (unsigned i = 1; i < std::min(kerne, 8u) && i < stuecke; ++i)
            helfer.emplace_back(helfen);
        // Poly1305 must see the ciphertext in order, so only this thread feeds it, piece by piece;
        // the result equals one update over all bytes.
        for (std::size_t k = 0; k < stuecke; ++k) {
            const std::size_t anfang = k * AeadStueck;
            if (verschluesseln) {
                // Helps with the keystream until this piece is encrypted.
                while (fertig[k].load(std::memory_order_acquire) == 0) {
                    // Rather than idle while piece k is not yet encrypted, the caller takes a free
                    // piece itself; with none left it sleeps until the flag changes, and the loop
                    // re-checks after any wake-up.
                    if (const std::size_t j = naechstes.fetch_add(1); j < stuecke)
                        strom(j);
                    else
                        fertig[k].wait(0);
                }
            }
            crypto_onetimeauth_poly1305_update(&m_mac, (verschluesseln ? ziel : quelle) + anfang,
                                               std::min(AeadStueck, laenge - anfang));
            if (!verschluesseln) {
                // Release and notify let helpers waiting on piece k start decrypting it.
                authentisiert.store(k + 1, std::memory_order_release);
                authentisiert.notify_all();
            }
        }
        // By now every piece is authenticated, so decrypting takes no waits here.
        helfen();
        // Must happen before returning: the lambdas refer to this call's locals, and the caller
        // reads ziel afterwards.
        helfer.clear(); // joins
        auffuellen(laenge);
        // The AEAD length block: associated-data length then ciphertext length, each 64-bit
        // little-endian.
        std::array<unsigned char, 16> laengen{};
        const std::uint64_t kopfLaenge = m_kopfLaenge, chiffratLaenge = laenge;
        for (int i = 0; i < 8; ++i) {
            laengen[std::size_t(i)] = static_cast<unsigned char>(kopfLaenge >> (8 * i));
            laengen[std::size_t(8 + i)] = static_cast<unsigned char>(chiffratLaenge >> (8 * i));
        }
        crypto_onetimeauth_poly1305_update(&m_mac, laengen.data(), laengen.size());
        crypto_onetimeauth_poly1305_final(&m_mac, marke);
    }

private:
    void auffuellen(std::size_t laenge)
    {
        static constexpr unsigned char Null[16] = {};
        // Zeros up to the next multiple of 16: 124 header bytes get 4 (since (16 − 124) & 15 = 4),
        // 60 get 4, and a multiple of 16 gets none.
        crypto_onetimeauth_poly1305_update(&m_mac, Null, (0x10 - laenge) & 0xf);
    }

    std::size_t m_kopfLaenge;
    std::array<unsigned char, crypto_core_hchacha20_OUTPUTBYTES> m_teilschluessel{};
    std::array<unsigned char, crypto_stream_chacha20_ietf_NONCEBYTES> m_nonce{};
    crypto_onetimeauth_poly1305_state m_mac{};
};

QString speicherText(std::uint32_t kib)
{
    // 262144 gives "256 MiB"; 1536 gives "1536 KiB", since it is not a whole number of MiB.
    return kib % 1024 == 0 ? u"%1 MiB"_s.arg(kib / 1024) : u"%1 KiB"_s.arg(kib);
}

std::atomic<std::uint64_t> g_ableitungen{0};

// The header's hash (format 2): BLAKE2b-256 of its first FelderLaenge + PruefLaenge bytes.
std::array<unsigned char, PruefLaenge> kopfHash(const unsigned char* kopf)
{
    std::array<unsigned char, PruefLaenge> h{};
    crypto_generichash(h.data(), h.size(), kopf, FelderLaenge + PruefLaenge, nullptr, 0);
    return h;
}

// The key check value (format 2): BLAKE2b-256 of the fields, keyed with subkey 1 of the key
// (crypto_kdf, context "Tresoria"), so the key itself never meets a second algorithm.
constexpr char PruefKontext[crypto_kdf_CONTEXTBYTES + 1] = "Tresoria";

// Keyed by subkey 1 and computed over the fields only (salt, nonce and cost included), so the
// stored value fits only the key derived for this very header.
std::array<unsigned char, PruefLaenge> schluesselPruefwert(const Schluessel& schluessel, const unsigned char* kopf)
{
    std::array<unsigned char, crypto_kdf_KEYBYTES> teil{};
    crypto_kdf_derive_from_key(teil.data(), teil.size(), 1, PruefKontext, schluessel.bytes.daten());
    std::array<unsigned char, PruefLaenge> wert{};
    crypto_generichash(wert.data(), wert.size(), kopf, FelderLaenge, teil.data(), teil.size());
    sodium_memzero(teil.data(), teil.size());
    return wert;
}

QString kopfBeschaedigt()
{
    // Shared by the format-2 hash mismatch and by a format-2 header whose version byte reads 1.
    return u"Die verschlüsselte Datei ist beschädigt: ihr Kopf passt nicht zu seiner Prüfsumme. Die Datei wird "
           u"nicht geöffnet."_s;
}

} // namespace

KdfKosten kleinsteKosten()
{
    // libsodium gives bytes; the cost keeps KiB.
    return {std::uint32_t(crypto_pwhash_argon2id_OPSLIMIT_MIN),
            std::uint32_t(crypto_pwhash_argon2id_MEMLIMIT_MIN / 1024)};
}

KdfKosten interaktiveKosten()
{
    return {std::uint32_t(crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE),
            std::uint32_t(crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024)};
}

bool ueber(const KdfKosten& kosten, const KdfKosten& grenze)
{
    // Not the negation of unter: {4 passes, 1 MiB} against the default is both ueber and unter.
    return kosten.durchgaenge > grenze.durchgaenge || kosten.speicherKiB > grenze.speicherKiB;
}

bool unter(const KdfKosten& kosten, const KdfKosten& grenze)
{
    return kosten.durchgaenge < grenze.durchgaenge || kosten.speicherKiB < grenze.speicherKiB;
}

QString dauerText(const KdfKosten& kosten)
{
    // Argon2id's time grows with memory times passes; one derivation of 8 MiB and one pass is
    // measured once and scaled.
    static const double sekundenJeKiBDurchgang = [] {
        // One pass over 8 MiB with a fixed one-byte password and zero salt: only the time counts.
        // The first call pays this measurement on the calling thread.
        constexpr std::size_t Probe = 8u << 20;
        std::array<unsigned char, SchluesselLaenge> aus{};
        const unsigned char salz[crypto_pwhash_SALTBYTES] = {};
        const auto anfang = std::chrono::steady_clock::now();
        if (!sodiumBereit() ||
            crypto_pwhash(aus.data(), aus.size(), "x", 1, salz, 1, Probe, crypto_pwhash_ALG_ARGON2ID13) != 0)
            return 1e-5; // about a current desktop's rate
        const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - anfang;
        // Seconds per KiB and pass: the measured time divided by 8192 KiB.
        return dauer.count() / double(Probe / 1024);
    }();
    // At 1e-5 s per KiB-pass, 3 passes of 262144 KiB give 7.86 s, shown as "etwa 8 Sekunden".
    const double sekunden = sekundenJeKiBDurchgang * double(kosten.speicherKiB) * double(kosten.durchgaenge);
    if (sekunden < 1.5)
        return u"etwa eine Sekunde"_s;
    if (sekunden < 90)
        return u"etwa %1 Sekunden"_s.arg(std::lround(sekunden));
    // 150 s gives 2.5 minutes, which lround shows as 3.
    return u"etwa %1 Minuten"_s.arg(std::lround(sekunden / 60));
}

namespace {
std::mutex g_hakenMutex;
// Guarded by the mutex because tests set it while another thread may be deriving.
std::function<void()> g_ableitungsHaken;
} // namespace

void ableitungsHakenSetzen(std::function<void()> haken)
{
    const std::lock_guard<std::mutex> sperre(g_hakenMutex);
    // An empty function removes the hook.
    g_ableitungsHaken = std::move(haken);
}

std::uint64_t ableitungen()
{
    return g_ableitungen.load();
}

bool istContainer(const char* anfang, qint64 laenge)
{
    // Fewer than 8 bytes are never a container.
    return laenge >= qint64(Magie.size()) && std::memcmp(anfang, Magie.data(), Magie.size()) == 0;
}

bool kennungBeschaedigt(const char* anfang, qint64 laenge)
{
    if (laenge < qint64(Magie.size()))
        return false;
    // Counts differing bytes: zero is an intact magic, one or two a damaged one, three or more
    // another file.
    int anders = 0;
    for (std::size_t i = 0; i < Magie.size(); ++i)
        anders += anfang[i] != Magie[i];
    return anders == 1 || anders == 2;
}

QByteArray Kopf::bytes() const
{
    // Layout: magic 0–7, version 8–9, KDF byte 10, AEAD byte 11, passes 12–15, memory 16–19, salt
    // 20–35, nonce 36–59. The check values are not part of this; verschluesseln appends them.
    QByteArray b(FelderLaenge, '\0');
    char* p = b.data();
    std::memcpy(p, Magie.data(), Magie.size());
    u16Setzen(p + 8, version);
    p[10] = char(KdfArgon2id13);
    p[11] = char(AeadXChaCha20Poly1305);
    u32Setzen(p + 12, kosten.durchgaenge);
    u32Setzen(p + 16, kosten.speicherKiB);
    std::memcpy(p + 20, salz.data(), SalzLaenge);
    std::memcpy(p + 36, nonce.data(), NonceLaenge);
    return b;
}

KopfLesung kopfLesen(const char* daten, qint64 laenge, qint64 dateiLaenge)
{
    // Checks run in a fixed order and the first failure returns; kopf is then only partly filled.
    KopfLesung l;
    if (!istContainer(daten, laenge)) {
        l.fehler = kennungBeschaedigt(daten, laenge)
                       ? u"Die verschlüsselte Datei ist beschädigt: ihre Kennung am Anfang stimmt nicht. Die Datei "
                         u"wird nicht geöffnet."_s
                       : u"Dies ist keine verschlüsselte Passwortdatei."_s;
        return l;
    }
    // Checked before anything else, so an oversized file is refused without further parsing.
    if (dateiLaenge > HoechsteDateiLaenge) {
        l.fehler = u"Die verschlüsselte Datei ist %1 MiB groß; eine Passwortdatei wird nie größer als %2 MiB. Die "
                   u"Datei wird nicht geöffnet."_s.arg(dateiLaenge >> 20)
                       .arg(HoechsteDateiLaenge >> 20);
        return l;
    }
    if (dateiLaenge < FelderLaenge || laenge < FelderLaenge) {
        l.fehler = u"Die verschlüsselte Datei ist unvollständig: ihr Kopf ist abgeschnitten."_s;
        return l;
    }
    Kopf& k = l.kopf;
    k.version = u16(daten + 8);
    const auto* kopf = reinterpret_cast<const unsigned char*>(daten);
    // Format 2 needs all 124 header bytes, both in the file and in the bytes handed in.
    const bool mitPruefwerten = dateiLaenge >= KopfLaenge && laenge >= KopfLaenge;
    if (k.version == Version) {
        if (!mitPruefwerten) {
            l.fehler = u"Die verschlüsselte Datei ist unvollständig: ihr Kopf ist abgeschnitten."_s;
            return l;
        }
        if (std::memcmp(kopfHash(kopf).data(), kopf + FelderLaenge + PruefLaenge, PruefLaenge) != 0) {
            l.fehler = kopfBeschaedigt();
            return l;
        }
    } else if (k.version == AlteVersion) {
        // A header of format 2 whose version was damaged into a 1: its hash still fits with a 2.
        if (mitPruefwerten) {
            // Recomputes the hash as if the version read 2; in a real format-1 file bytes 60–123
            // are ciphertext and will not match.
            std::array<unsigned char, FelderLaenge + PruefLaenge> alsZwei{};
            std::memcpy(alsZwei.data(), kopf, alsZwei.size());
            u16Setzen(reinterpret_cast<char*>(alsZwei.data()) + 8, Version);
            if (std::memcmp(kopfHash(alsZwei.data()).data(), kopf + FelderLaenge + PruefLaenge, PruefLaenge) == 0) {
                l.fehler = kopfBeschaedigt();
                return l;
            }
        }
    } else {
        l.fehler = u"Die verschlüsselte Datei hat die Formatversion %1; diese Tresoria-Version liest die Versionen "
                   u"%2 und %3. Die Datei ist neuer als dieses Programm oder beschädigt."_s.arg(k.version)
                       .arg(AlteVersion)
                       .arg(Version);
        return l;
    }
    // Both algorithm bytes must be 1; no other KDF or AEAD is known.
    if (std::uint8_t(daten[10]) != KdfArgon2id13 || std::uint8_t(daten[11]) != AeadXChaCha20Poly1305) {
        l.fehler = u"Die verschlüsselte Datei verwendet ein unbekanntes Verfahren (Schlüssel %1, Verschlüsselung %2)."_s
                       .arg(std::uint8_t(daten[10]))
                       .arg(std::uint8_t(daten[11]));
        return l;
    }
    // Both bounds are checked before any derivation allocates memory for the cost.
    k.kosten = {u32(daten + 12), u32(daten + 16)};
    const KdfKosten min = kleinsteKosten();
    if (k.kosten.durchgaenge < min.durchgaenge || k.kosten.durchgaenge > HoechsteDurchgaenge) {
        l.fehler = u"Die Schlüsselableitung der Datei verlangt %1 Durchgänge; erlaubt sind %2 bis %3. Die Datei "
                   u"wird nicht geöffnet."_s.arg(k.kosten.durchgaenge)
                       .arg(min.durchgaenge)
                       .arg(HoechsteDurchgaenge);
        return l;
    }
    if (k.kosten.speicherKiB < min.speicherKiB || k.kosten.speicherKiB > HoechsterSpeicherKiB) {
        l.fehler = u"Die Schlüsselableitung der Datei verlangt %1 Speicher; erlaubt sind %2 bis %3. Die Datei wird "
                   u"nicht geöffnet."_s.arg(speicherText(k.kosten.speicherKiB), speicherText(min.speicherKiB),
                                            speicherText(HoechsterSpeicherKiB));
        return l;
    }
    std::memcpy(k.salz.data(), daten + 20, SalzLaenge);
    std::memcpy(k.nonce.data(), daten + 36, NonceLaenge);
    // After the header there must be room for the tag and a minimal image; format 2 needs at least
    // 124 + 16 + format::MindestLaenge bytes.
    if (dateiLaenge - k.laenge() < MarkeLaenge + format::MindestLaenge) {
        l.fehler = u"Die verschlüsselte Datei ist unvollständig: nach ihrem Kopf fehlen die Daten."_s;
        return l;
    }
    return l;
}

// On every failure m_daten stays nullptr and m_laenge becomes 0, so gueltig() is false.
GeschuetzterPuffer::GeschuetzterPuffer(std::size_t laenge) : m_laenge(laenge)
{
    if (!sodiumBereit()) {
        m_laenge = 0;
        return;
    }
    if (laenge < GrossAb) {
        // max with 1 keeps a zero-length request from asking sodium_malloc for nothing.
        m_daten = static_cast<unsigned char*>(sodium_malloc(std::max<std::size_t>(laenge, 1)));
        if (!m_daten)
            m_laenge = 0;
        return;
    }
    // A whole file image: its own mapping, fenced by inaccessible pages on both sides and aligned
    // for large pages. sodium_malloc would fault in and fill every small page before the first
    // byte is read, and walking tens of thousands of small pages costs more than decrypting them.
    const std::size_t seite = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounded up to whole pages: 5,000,000 bytes with 4096-byte pages give 5,001,216.
    m_nutzLaenge = (laenge + seite - 1) / seite * seite;
    // A guard page at each end plus one large page of slack for aligning the start.
    m_mapLaenge = m_nutzLaenge + 2 * seite + GrossSeite;
    // The whole mapping starts inaccessible; only the usable part is opened below, so everything
    // around it stays a guard.
    void* karte = mmap(nullptr, m_mapLaenge, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (karte == MAP_FAILED) {
        m_laenge = 0;
        return;
    }
    m_karte = static_cast<unsigned char*>(karte);
    const auto adresse = reinterpret_cast<std::uintptr_t>(m_karte) + seite;
    // The first 2 MiB boundary at or after the first page: with karte at 0x7f0000001000 and
    // 4096-byte pages, nutz is 0x7f0000200000. At least one page stays inaccessible on each side.
    unsigned char* nutz = m_karte + ((adresse + GrossSeite - 1) / GrossSeite * GrossSeite - adresse) + seite;
    if (mprotect(nutz, m_nutzLaenge, PROT_READ | PROT_WRITE) != 0) {
        munmap(m_karte, m_mapLaenge);
        m_karte = nullptr;
        m_laenge = 0;
        return;
    }
#ifdef MADV_HUGEPAGE
    // A hint only; its result is ignored.
    madvise(nutz, m_nutzLaenge, MADV_HUGEPAGE);
#endif
    // Locked where the limit for locked memory allows (it also keeps the bytes out of core dumps).
    m_gesperrt = sodium_mlock(nutz, m_nutzLaenge) == 0;
#ifdef MADV_DONTDUMP
    if (!m_gesperrt)
        madvise(nutz, m_nutzLaenge, MADV_DONTDUMP);
#endif
    m_daten = nutz;
}

GeschuetzterPuffer::~GeschuetzterPuffer()
{
    // m_daten is the allocation's start; the view set by ausschnittSetzen does not change what is
    // wiped and freed.
    if (!m_daten)
        return;
    if (!m_karte) {
        sodium_free(m_daten); // zeroes the bytes and unlocks them
        return;
    }
    if (m_gesperrt)
        sodium_munlock(m_daten, m_nutzLaenge); // zeroes the bytes first
    else
        sodium_memzero(m_daten, m_nutzLaenge);
    munmap(m_karte, m_mapLaenge);
}

std::unique_ptr<Schluessel> ableiten(QStringView kennwort, const KdfKosten& kosten,
                                     const std::array<unsigned char, SalzLaenge>& salz)
{
    if (!sodiumBereit())
        return nullptr;
    // Schluessel allocates its guarded bytes itself; they may be missing.
    auto s = std::make_unique<Schluessel>();
    if (!s->bytes.gueltig())
        return nullptr;
    s->kosten = kosten;
    s->salz = salz;
    // The password as the file stores it: code-page bytes without blanks at the ends.
    QByteArray bytes = cp1252::kodieren(blankTrim(kennwort));
    // Counted before the hook and the derivation, so a failing derivation still counts.
    g_ableitungen.fetch_add(1);
    std::function<void()> haken;
    {
        const std::lock_guard<std::mutex> sperre(g_hakenMutex);
        // Copied under the lock and called outside it, so a hook that blocks holds no lock.
        haken = g_ableitungsHaken;
    }
    if (haken)
        haken();
    // Memory goes in bytes, widened to size_t before multiplying; the 1 GiB ceiling is 2^30.
    const int r = crypto_pwhash(s->bytes.daten(), SchluesselLaenge, bytes.constData(),
                                static_cast<unsigned long long>(bytes.size()), salz.data(), kosten.durchgaenge,
                                std::size_t(kosten.speicherKiB) * 1024u, crypto_pwhash_ALG_ARGON2ID13);
    // Wiped whether the derivation succeeded or not.
    sodium_memzero(bytes.data(), std::size_t(bytes.size()));
    if (r != 0)
        return nullptr;
    return s;
}

std::unique_ptr<Schluessel> neuAbleiten(QStringView kennwort, const KdfKosten& kosten)
{
    if (!sodiumBereit())
        return nullptr;
    std::array<unsigned char, SalzLaenge> salz{};
    zufallFuellen(salz.data(), salz.size());
    return ableiten(kennwort, kosten, salz);
}

Entschluesselung entschluesselnAmOrt(const Schluessel& schluessel, GeschuetzterPuffer& datei)
{
    if (!sodiumBereit() || !datei.gueltig())
        return Entschluesselung::Beschaedigt;
    const char* bytes = reinterpret_cast<const char*>(datei.daten());
    const qint64 laenge = qint64(datei.laenge());
    // The buffer holds the whole file, so its length serves as both the bytes given and the file's
    // size.
    const KopfLesung k = kopfLesen(bytes, laenge, laenge);
    if (!k.ok())
        return Entschluesselung::Beschaedigt;
    const int kopfLaenge = k.kopf.laenge();
    // Format 2: the key is checked against the header before the ciphertext; after a key that
    // fits, a failing tag is damage. Format 1 cannot tell a wrong key from damage.
    const bool mitPruefwert = k.kopf.version == Version;
    // sodium_memcmp compares in constant time.
    if (mitPruefwert && sodium_memcmp(schluesselPruefwert(schluessel, datei.daten()).data(),
                                      datei.daten() + FelderLaenge, PruefLaenge) != 0)
        return Entschluesselung::FalscherSchluessel;
    const Entschluesselung fehlschlag =
        mitPruefwert ? Entschluesselung::Beschaedigt : Entschluesselung::FalscherSchluessel;
    // The plaintext overwrites the ciphertext, each part after it was authenticated.
    unsigned char* chiffrat = datei.daten() + kopfLaenge;
    // kopfLesen guaranteed at least a tag and a minimal image after the header, so this does not
    // underflow.
    const auto bildLaenge = std::size_t(laenge - kopfLaenge - MarkeLaenge);
    if (bildLaenge < ParallelAb) {
        unsigned long long n = 0;
        // In place: ciphertext and plaintext share the buffer; the length includes the trailing
        // tag.
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                chiffrat, &n, nullptr, chiffrat, static_cast<unsigned long long>(laenge - kopfLaenge), datei.daten(),
                std::size_t(kopfLaenge), k.kopf.nonce.data(), schluessel.bytes.daten()) != 0)
            return fehlschlag;
    } else {
        std::array<unsigned char, MarkeLaenge> marke{};
        StueckweiseAead(schluessel.bytes.daten(), k.kopf.nonce.data(), datei.daten(), std::size_t(kopfLaenge))
            .anwenden(chiffrat, chiffrat, bildLaenge, false, marke.data());
        // Constant-time comparison of the computed tag with the one stored after the ciphertext.
        if (crypto_verify_16(marke.data(), chiffrat + bildLaenge) != 0) {
            // Nothing of an image that failed the authentication stays.
            sodium_memzero(datei.daten(), datei.laenge());
            return fehlschlag;
        }
    }
    // The view now covers the plaintext only; the header and tag bytes remain in the allocation.
    datei.ausschnittSetzen(std::size_t(kopfLaenge), bildLaenge);
    return Entschluesselung::Ok;
}

std::unique_ptr<GeschuetzterPuffer> verschluesseln(const Schluessel& schluessel, const unsigned char* bild,
                                                   qint64 laenge)
{
    if (!sodiumBereit())
        return nullptr;
    // Layout: header of 124 bytes, ciphertext as long as the image, then the 16-byte tag.
    auto aus = std::make_unique<GeschuetzterPuffer>(std::size_t(KopfLaenge + laenge + MarkeLaenge));
    if (!aus->gueltig())
        return nullptr;
    Kopf kopf;
    kopf.kosten = schluessel.kosten;
    kopf.salz = schluessel.salz;
    // A fresh random 24-byte nonce for every container written under the same key.
    zufallFuellen(kopf.nonce.data(), kopf.nonce.size());
    const QByteArray felder = kopf.bytes();
    unsigned char* k = aus->daten();
    std::memcpy(k, felder.constData(), FelderLaenge);
    // The check value must be in place before the hash, since the hash covers it.
    const auto pruefwert = schluesselPruefwert(schluessel, k);
    std::memcpy(k + FelderLaenge, pruefwert.data(), PruefLaenge);
    const auto hash = kopfHash(k);
    std::memcpy(k + FelderLaenge + PruefLaenge, hash.data(), PruefLaenge);
    unsigned char* chiffrat = aus->daten() + KopfLaenge;
    if (std::size_t(laenge) < ParallelAb) {
        unsigned long long n = 0;
        // libsodium appends the tag itself; the associated data is the whole 124-byte header, the
        // same bytes entschluesselnAmOrt passes.
        crypto_aead_xchacha20poly1305_ietf_encrypt(chiffrat, &n, bild, static_cast<unsigned long long>(laenge), k,
                                                   KopfLaenge, nullptr, kopf.nonce.data(), schluessel.bytes.daten());
    } else {
        StueckweiseAead(schluessel.bytes.daten(), kopf.nonce.data(), k, KopfLaenge)
            .anwenden(chiffrat, bild, std::size_t(laenge), true, chiffrat + laenge);
    }
    return aus;
}

void wischen(QByteArray& bytes)
{
    // Bytes another QByteArray still shares stay for that one to wipe; data() would copy them.
    if (!bytes.isEmpty() && bytes.isDetached())
        sodium_memzero(bytes.data(), std::size_t(bytes.size()));
    // clear runs in every case; a shared array is only released here.
    bytes.clear();
}

void zufallSetzen(plattform::Zufallsquelle* quelle)
{
    // Not owned: the caller keeps the source alive while it is set.
    g_zufall.store(quelle);
}

QString beschreibung(const Kopf& kopf)
{
    // The version, passes and memory come from the parsed header, memory shown via speicherText.
    return u"verschlüsselt (Format %1): XChaCha20-Poly1305, Schlüssel mit Argon2id aus dem Master-Passwort, "
           u"%2 Durchgänge, %3 Speicher"_s.arg(kopf.version)
               .arg(kopf.kosten.durchgaenge)
               .arg(speicherText(kopf.kosten.speicherKiB));
}

} // namespace passwortdatei::container
