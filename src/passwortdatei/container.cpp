#include "container.h"

#include "format.h"
#include "kodierung.h"
#include "zeichensatz.h"

#include "plattform/zufall.h"

#include <sodium.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace passwortdatei::container {

namespace {

bool sodiumBereit()
{
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

std::atomic<plattform::Zufallsquelle*> g_zufall{nullptr};

void zufallFuellen(unsigned char* ziel, std::size_t laenge)
{
    if (plattform::Zufallsquelle* quelle = g_zufall.load()) {
        for (std::size_t i = 0; i < laenge; ++i)
            ziel[i] = static_cast<unsigned char>(quelle->ziehen(256));
        return;
    }
    randombytes_buf(ziel, laenge);
}

std::uint16_t u16(const char* p)
{
    return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}

std::uint32_t u32(const char* p)
{
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
           std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

void u16Setzen(char* p, std::uint16_t w)
{
    p[0] = char(w & 0xFF);
    p[1] = char(w >> 8);
}

void u32Setzen(char* p, std::uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((w >> (8 * i)) & 0xFF);
}

QString speicherText(std::uint32_t kib)
{
    return kib % 1024 == 0 ? u"%1 MiB"_s.arg(kib / 1024) : u"%1 KiB"_s.arg(kib);
}

} // namespace

KdfKosten kleinsteKosten()
{
    return {std::uint32_t(crypto_pwhash_argon2id_OPSLIMIT_MIN),
            std::uint32_t(crypto_pwhash_argon2id_MEMLIMIT_MIN / 1024)};
}

bool istContainer(const char* anfang, qint64 laenge)
{
    return laenge >= qint64(Magie.size()) && std::memcmp(anfang, Magie.data(), Magie.size()) == 0;
}

QByteArray Kopf::bytes() const
{
    QByteArray b(KopfLaenge, '\0');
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
    KopfLesung l;
    if (!istContainer(daten, laenge)) {
        l.fehler = u"Dies ist keine verschlüsselte Passwortdatei."_s;
        return l;
    }
    if (dateiLaenge < KopfLaenge || laenge < KopfLaenge) {
        l.fehler = u"Die verschlüsselte Datei ist unvollständig: ihr Kopf ist abgeschnitten."_s;
        return l;
    }
    Kopf& k = l.kopf;
    k.version = u16(daten + 8);
    if (k.version != Version) {
        l.fehler = u"Die verschlüsselte Datei hat die Formatversion %1; diese Tresoria-Version liest nur Version %2."_s
                       .arg(k.version)
                       .arg(Version);
        return l;
    }
    if (std::uint8_t(daten[10]) != KdfArgon2id13 || std::uint8_t(daten[11]) != AeadXChaCha20Poly1305) {
        l.fehler = u"Die verschlüsselte Datei verwendet ein unbekanntes Verfahren (Schlüssel %1, Verschlüsselung %2)."_s
                       .arg(std::uint8_t(daten[10]))
                       .arg(std::uint8_t(daten[11]));
        return l;
    }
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
    if (dateiLaenge - KopfLaenge < MarkeLaenge + format::MindestLaenge) {
        l.fehler = u"Die verschlüsselte Datei ist unvollständig: nach ihrem Kopf fehlen die Daten."_s;
        return l;
    }
    return l;
}

GeschuetzterPuffer::GeschuetzterPuffer(std::size_t laenge) : m_laenge(laenge)
{
    if (!sodiumBereit()) {
        m_laenge = 0;
        return;
    }
    if (laenge < GrossAb) {
        m_daten = static_cast<unsigned char*>(sodium_malloc(std::max<std::size_t>(laenge, 1)));
        if (!m_daten)
            m_laenge = 0;
        return;
    }
    // A whole file image: its own mapping, fenced by inaccessible pages on both sides and aligned
    // for large pages. sodium_malloc would fault in and fill every small page before the first
    // byte is read, and walking tens of thousands of small pages costs more than decrypting them.
    const std::size_t seite = std::size_t(sysconf(_SC_PAGESIZE));
    m_nutzLaenge = (laenge + seite - 1) / seite * seite;
    m_mapLaenge = m_nutzLaenge + 2 * seite + GrossSeite;
    void* karte = mmap(nullptr, m_mapLaenge, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (karte == MAP_FAILED) {
        m_laenge = 0;
        return;
    }
    m_karte = static_cast<unsigned char*>(karte);
    const auto adresse = reinterpret_cast<std::uintptr_t>(m_karte) + seite;
    unsigned char* nutz = m_karte + ((adresse + GrossSeite - 1) / GrossSeite * GrossSeite - adresse) + seite;
    if (mprotect(nutz, m_nutzLaenge, PROT_READ | PROT_WRITE) != 0) {
        munmap(m_karte, m_mapLaenge);
        m_karte = nullptr;
        m_laenge = 0;
        return;
    }
#ifdef MADV_HUGEPAGE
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
    auto s = std::make_unique<Schluessel>();
    if (!s->bytes.gueltig())
        return nullptr;
    s->kosten = kosten;
    s->salz = salz;
    // The password as the file stores it: code-page bytes without blanks at the ends.
    QByteArray bytes = cp1252::kodieren(blankTrim(kennwort));
    const int r = crypto_pwhash(s->bytes.daten(), SchluesselLaenge, bytes.constData(),
                                static_cast<unsigned long long>(bytes.size()), salz.data(), kosten.durchgaenge,
                                std::size_t(kosten.speicherKiB) * 1024u, crypto_pwhash_ALG_ARGON2ID13);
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

std::unique_ptr<GeschuetzterPuffer> entschluesseln(const Schluessel& schluessel, const char* datei, qint64 laenge)
{
    if (!sodiumBereit())
        return nullptr;
    const KopfLesung k = kopfLesen(datei, laenge, laenge);
    if (!k.ok())
        return nullptr;
    const qint64 chiffrat = laenge - KopfLaenge;
    auto bild = std::make_unique<GeschuetzterPuffer>(std::size_t(chiffrat - MarkeLaenge));
    if (!bild->gueltig())
        return nullptr;
    unsigned long long bildLaenge = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            bild->daten(), &bildLaenge, nullptr, reinterpret_cast<const unsigned char*>(datei) + KopfLaenge,
            static_cast<unsigned long long>(chiffrat), reinterpret_cast<const unsigned char*>(datei), KopfLaenge,
            k.kopf.nonce.data(), schluessel.bytes.daten()) != 0)
        return nullptr;
    return bild;
}

bool entschluesselnAmOrt(const Schluessel& schluessel, GeschuetzterPuffer& datei)
{
    if (!sodiumBereit() || !datei.gueltig())
        return false;
    const char* bytes = reinterpret_cast<const char*>(datei.daten());
    const qint64 laenge = qint64(datei.laenge());
    const KopfLesung k = kopfLesen(bytes, laenge, laenge);
    if (!k.ok())
        return false;
    // The tag is checked before anything is decrypted; the plaintext then overwrites the ciphertext.
    unsigned char* chiffrat = datei.daten() + KopfLaenge;
    unsigned long long bildLaenge = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(chiffrat, &bildLaenge, nullptr, chiffrat,
                                                   static_cast<unsigned long long>(laenge - KopfLaenge), datei.daten(),
                                                   KopfLaenge, k.kopf.nonce.data(), schluessel.bytes.daten()) != 0)
        return false;
    datei.ausschnittSetzen(KopfLaenge, std::size_t(bildLaenge));
    return true;
}

std::unique_ptr<GeschuetzterPuffer> verschluesseln(const Schluessel& schluessel, const unsigned char* bild,
                                                   qint64 laenge)
{
    if (!sodiumBereit())
        return nullptr;
    auto aus = std::make_unique<GeschuetzterPuffer>(std::size_t(KopfLaenge + laenge + MarkeLaenge));
    if (!aus->gueltig())
        return nullptr;
    Kopf kopf;
    kopf.kosten = schluessel.kosten;
    kopf.salz = schluessel.salz;
    zufallFuellen(kopf.nonce.data(), kopf.nonce.size());
    const QByteArray kopfBytes = kopf.bytes();
    std::memcpy(aus->daten(), kopfBytes.constData(), KopfLaenge);
    unsigned long long chiffrat = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(aus->daten() + KopfLaenge, &chiffrat, bild,
                                               static_cast<unsigned long long>(laenge), aus->daten(), KopfLaenge,
                                               nullptr, kopf.nonce.data(), schluessel.bytes.daten());
    return aus;
}

void wischen(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), std::size_t(bytes.size()));
}

void zufallSetzen(plattform::Zufallsquelle* quelle)
{
    g_zufall.store(quelle);
}

QString beschreibung(const Kopf& kopf)
{
    return u"verschlüsselt (Format %1): XChaCha20-Poly1305, Schlüssel mit Argon2id aus dem Master-Passwort, "
           u"%2 Durchgänge, %3 Speicher"_s.arg(kopf.version)
               .arg(kopf.kosten.durchgaenge)
               .arg(speicherText(kopf.kosten.speicherKiB));
}

} // namespace passwortdatei::container
