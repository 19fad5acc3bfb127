#include "passwortdatei.h"

#include "container.h"
#include "format.h"
#include "offenedatei.h"
#include "zeichensatz.h"

#include "plattform/dateisperre.h"
#include "plattform/dateizugriff.h"
#include "plattform/sichtbar.h"
#include "plattform/systemfehler.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace passwortdatei {

using namespace format;
using plattform::DateiFehler;
using plattform::LeseDatei;

QString anzeigePfad(const QString& pfad)
{
    // Control characters, line breaks and bidirectional controls in a file name are shown escaped,
    // so a name cannot fake message lines nor turn the message around.
    return plattform::steuerzeichenSichtbar(QDir::toNativeSeparators(plattform::ordnerAufloesen(pfad)));
}

namespace {

// The image of a password file: the file itself, or the decrypted image of an encrypted one
// (with the key it was decrypted with, for writing it again).
class Quelle
{
public:
    explicit Quelle(std::unique_ptr<LeseDatei> datei) : m_datei(std::move(datei)) {}
    Quelle(std::unique_ptr<LeseDatei> datei, std::shared_ptr<const container::GeschuetzterPuffer> bild,
           std::shared_ptr<const container::Schluessel> schluessel)
        : m_datei(std::move(datei)), m_bild(std::move(bild)), m_schluessel(std::move(schluessel))
    {}
    qint64 groesse() const { return m_bild ? qint64(m_bild->laenge()) : m_datei->groesse(); }
    int fehler() const { return m_datei->fehler(); }
    const LeseDatei& datei() const { return *m_datei; }
    // The whole image in memory (encrypted files), nullptr for a plain file read piece by piece.
    const char* direkt() const { return m_bild ? reinterpret_cast<const char*>(m_bild->daten()) : nullptr; }
    const std::shared_ptr<const container::Schluessel>& schluessel() const { return m_schluessel; }
    qint64 lesen(qint64 position, char* ziel, qint64 laenge)
    {
        if (!m_bild)
            return m_datei->lesen(position, ziel, laenge);
        const qint64 n = std::clamp<qint64>(groesse() - position, 0, laenge);
        std::memcpy(ziel, direkt() + position, std::size_t(n));
        return n;
    }

private:
    std::unique_ptr<LeseDatei> m_datei;
    std::shared_ptr<const container::GeschuetzterPuffer> m_bild;
    std::shared_ptr<const container::Schluessel> m_schluessel;
};

// An opened file; the copies of its header record (with the encoded master password) are wiped
// when it goes.
struct Geoeffnet
{
    Geoeffnet() = default;
    Geoeffnet(Geoeffnet&&) = default;
    Geoeffnet& operator=(Geoeffnet&&) = default;
    ~Geoeffnet()
    {
        container::wischen(kopfBytes);
        kopfWischen(kopf);
    }

    Ergebnis ergebnis;
    std::unique_ptr<Quelle> datei;
    QByteArray kopfBytes; // as in the image (filled by mitKopf)
    Kopfsatz kopf;
};

Ergebnis mitGrund(Status status, Grund grund)
{
    return {.status = status, .grund = grund};
}

Ergebnis leseFehler(int fehler)
{
    return {.status = Status::NichtLesbar, .grund = Grund::Systemfehler, .fehler = {fehler, {}}};
}

Ergebnis nichtGefunden(const QString& pfad)
{
    return {.status = Status::NichtGefunden, .grund = Grund::NichtGefunden, .pfad = pfad};
}

Ergebnis kopfAbgelehnt(const QString& grund)
{
    return {.status = Status::Beschaedigt, .grund = Grund::KopfAbgelehnt, .fehler = {0, grund}};
}

Ergebnis leseFehler(const Quelle& datei)
{
    return leseFehler(datei.fehler());
}

// The container header of an opened file: Ok without verschluesselt for a plain file.
Verschluesselung containerKopf(LeseDatei& datei)
{
    Verschluesselung v;
    char anfang[container::KopfLaenge];
    const qint64 n = datei.lesen(0, anfang, sizeof anfang);
    if (n < 0) {
        v.ergebnis = leseFehler(datei.fehler());
        return v;
    }
    if (!container::istContainer(anfang, n)) {
        // One or two bytes of the magic changed: a damaged encrypted file, not some other file.
        if (container::kennungBeschaedigt(anfang, n)) {
            v.verschluesselt = true;
            v.ergebnis = kopfAbgelehnt(container::kopfLesen(anfang, n, datei.groesse()).fehler);
        }
        return v;
    }
    v.verschluesselt = true;
    const container::KopfLesung k = container::kopfLesen(anfang, n, datei.groesse());
    if (!k.ok())
        v.ergebnis = kopfAbgelehnt(k.fehler);
    v.kopf = k.kopf;
    return v;
}

Dateikennung kennung(const LeseDatei& datei)
{
    return {datei.geraet, datei.inode, datei.groesse(), datei.geaendertNs};
}

// The encrypted file's bytes as on disk (the header was checked, so the size is the file's own).
// The whole file into guarded memory (it becomes the image there, decrypted in place); nullptr
// after a read error (fehler) or without memory.
std::shared_ptr<container::GeschuetzterPuffer> allesLesen(LeseDatei& datei, Ergebnis& fehler)
{
    if (datei.groesse() > container::HoechsteDateiLaenge) { // the header check refused it already
        fehler = mitGrund(Status::Beschaedigt, Grund::NichtEntschluesselbar);
        return nullptr;
    }
    auto roh = std::make_shared<container::GeschuetzterPuffer>(std::size_t(datei.groesse()));
    if (!roh->gueltig()) {
        fehler = leseFehler(ENOMEM);
        return nullptr;
    }
    if (datei.lesen(0, reinterpret_cast<char*>(roh->daten()), datei.groesse()) != datei.groesse()) {
        fehler = leseFehler(datei.fehler());
        return nullptr;
    }
    return roh;
}

Geoeffnet oeffnen(const QString& pfad, Schluesselablage& ablage)
{
    Geoeffnet g;
    auto datei = std::make_unique<LeseDatei>(pfad);
    if (!datei->existiert() || (datei->offen() && datei->groesse() == 0)) {
        g.ergebnis = nichtGefunden(pfad);
        return g;
    }
    if (!datei->offen()) {
        g.ergebnis = leseFehler(datei->fehler());
        return g;
    }
    const Verschluesselung v = containerKopf(*datei);
    if (!v.ergebnis.ok()) {
        g.ergebnis = v.ergebnis;
    } else if (!v.verschluesselt) {
        if (datei->groesse() < MindestLaenge)
            g.ergebnis = mitGrund(Status::ZuKurz, Grund::ZuKurz);
        else
            g.datei = std::make_unique<Quelle>(std::move(datei));
    } else if (auto schluessel = ablage.schluessel; !schluessel) {
        g.ergebnis = mitGrund(Status::Verschluesselt, Grund::Verschluesselt);
    } else if (auto bild = ablage.bildFinden(kennung(*datei))) {
        // The image decrypted (or written) last for exactly this file.
        g.datei = std::make_unique<Quelle>(std::move(datei), std::move(bild), std::move(schluessel));
    } else if (std::shared_ptr<container::GeschuetzterPuffer> neu = allesLesen(*datei, g.ergebnis); !neu) {
        // g.ergebnis says why
    } else if (const auto e = container::entschluesselnAmOrt(*schluessel, *neu); e != container::Entschluesselung::Ok) {
        g.ergebnis =
            mitGrund(Status::Beschaedigt, e == container::Entschluesselung::Beschaedigt ? Grund::InhaltBeschaedigt
                                                                                        : Grund::NichtEntschluesselbar);
    } else {
        ablage.bildMerken(kennung(*datei), neu);
        g.datei = std::make_unique<Quelle>(std::move(datei), std::move(neu), std::move(schluessel));
    }
    return g;
}

// Header bytes; a header cut short (822..936 bytes) reads as zeros beyond the end.
bool kopfBytesLesen(Quelle& datei, QByteArray& kopf)
{
    kopf = QByteArray(SatzLaenge, '\0');
    return datei.lesen(0, kopf.data(), SatzLaenge) >= 0;
}

enum class Signatur { Egal, Noetig };

// DateiPruefen, then the header; with Signatur::Noetig a file that is no password file is refused
// (nothing is ever written into one).
Geoeffnet mitKopf(const QString& pfad, Schluesselablage& ablage, Signatur signatur)
{
    Geoeffnet g = oeffnen(pfad, ablage);
    if (!g.ergebnis.ok())
        return g;
    if (!kopfBytesLesen(*g.datei, g.kopfBytes)) {
        g.ergebnis = leseFehler(*g.datei);
        return g;
    }
    g.kopf = Kopfsatz::lesen(g.kopfBytes.constData());
    if (signatur == Signatur::Noetig && !g.kopf.signaturGueltig())
        g.ergebnis = mitGrund(Status::KeinePasswortdatei, Grund::KeinePasswortdatei);
    return g;
}

Ergebnis schreibFehler(const DateiFehler& fehler)
{
    return {.status = Status::SchreibFehler, .grund = Grund::Systemfehler, .fehler = fehler};
}

// Texts typed by the user take the form they would have in the file, so that a character the
// code page lacks compares the way it was stored.
QString wieGespeichert(QStringView text)
{
    return cp1252::dekodieren(cp1252::kodieren(text));
}

// Takes the file's lock for a change; an Ergebnis with the reason when it cannot be had.
Ergebnis sperren(plattform::DateiSperre& sperre)
{
    const DateiFehler f = sperre.erwerben();
    return f.ok() ? Ergebnis{} : schreibFehler(f);
}

// A change's start: the file's save lock taken in sperre (held by the caller until it has
// written), then the file opened with its header.
Geoeffnet gesperrtMitKopf(const QString& pfad, Schluesselablage& ablage, plattform::DateiSperre& sperre)
{
    if (Ergebnis e = sperren(sperre); !e.ok()) {
        Geoeffnet g;
        g.ergebnis = std::move(e);
        return g;
    }
    return mitKopf(pfad, ablage, Signatur::Noetig);
}

// Slots are read, hashed and decoded in pieces of this many slots.
constexpr qint64 SlotsProStueck = 1024;

// Reads every byte after the header in pieces of whole slots (the last piece also holds any
// bytes after the last whole slot) and chains them into pruefsumme, which holds the header's
// hash on entry. stueck(daten, laenge) sees each piece; false from it or a read error stops.
template <typename F>
bool stueckweiseLesen(Quelle& datei, quint64& pruefsumme, QByteArray& puffer, F&& stueck, bool pruefen = true)
{
    const qint64 groesse = datei.groesse();
    constexpr qint64 StueckLaenge = SlotsProStueck * SlotLaenge;
    for (qint64 position = SatzLaenge; position < groesse;) {
        const qint64 laenge = std::min(StueckLaenge, groesse - position);
        // A decrypted image is read in place: its bytes are never copied out of guarded memory.
        const char* daten = datei.direkt() ? datei.direkt() + position : nullptr;
        if (!daten) {
            if (puffer.size() < laenge)
                puffer.resize(laenge);
            if (datei.lesen(position, puffer.data(), laenge) != laenge)
                return false;
            daten = puffer.constData();
        }
        if (pruefen)
            pruefsumme = qHashBits(daten, size_t(laenge), size_t(pruefsumme));
        if (!stueck(daten, laenge))
            return false;
        position += laenge;
    }
    return true;
}

Dateistand standBeginnen(const Quelle& quelle, const QByteArray& kopfBytes)
{
    Dateistand stand;
    const LeseDatei& datei = quelle.datei();
    stand.geraet = datei.geraet;
    stand.inode = datei.inode;
    stand.groesse = datei.groesse();
    stand.geaendertNs = datei.geaendertNs;
    stand.pruefsumme = qHashBits(kopfBytes.constData(), size_t(kopfBytes.size()), 0x7e50);
    return stand;
}

// A row that did not decode without loss still shows what its kept slot holds: its cells (the
// date cell is display text, the day value counts) and its day, bit for bit.
bool unveraendert(const Zeile& zeile)
{
    if (zeile.roh.size() != SlotLaenge)
        return false;
    bool fehler = false;
    static const DatumsFormat format;
    const Zeile gelesen = zeileAusSatz(Datensatz::lesen(zeile.roh.constData() + FuellLaenge), format, fehler);
    for (int s = 0; s < nr(Spalte::Datum); ++s) {
        if (gelesen[std::size_t(s)] != zeile[std::size_t(s)])
            return false;
    }
    return std::memcmp(&gelesen.datum, &zeile.datum, sizeof zeile.datum) == 0;
}

// Bytes after the last whole slot (none for a file of header and whole slots).
qint64 restLaenge(qint64 groesse)
{
    return groesse > SatzLaenge ? (groesse - SatzLaenge) % SlotLaenge : 0;
}

// A success of vorgang, marked when the new key's derivation is weak.
Ergebnis erfolg(Vorgang vorgang, const container::Schluessel* schluessel)
{
    Ergebnis e{.vorgang = vorgang};
    if (schluessel && container::unter(schluessel->kosten, container::interaktiveKosten())) {
        e.kosten = schluessel->kosten;
        e.schwacheKosten = true;
    }
    return e;
}

// The first text of the access data with a character the code page lacks.
Ergebnis zugangsTextePruefen(std::initializer_list<std::pair<Zugangsfeld, const QString*>> texte)
{
    for (const auto& [feld, text] : texte) {
        if (const char32_t z = cp1252::erstesFremdesZeichen(*text)) {
            Ergebnis e = mitGrund(Status::Ungueltig, Grund::ZeichenNichtSpeicherbar);
            e.zugangsfeld = feld;
            e.zeichen = z;
            return e;
        }
    }
    return {};
}

using Inhalt = std::function<bool(plattform::Schreiber&, QString&)>;

// The safe rewrite of a password file whose image of bildLaenge bytes inhalt writes: plain
// without a key, otherwise written into guarded memory and then encrypted with a fresh nonce.
DateiFehler bildErsetzen(const QString& pfad, Schluesselablage& ablage, const container::Schluessel* schluessel,
                         qint64 bildLaenge, const Inhalt& inhalt, const plattform::ErsetzOptionen& optionen = {})
{
    const QString ziel = plattform::zielAufloesen(pfad);
    if (!schluessel)
        return plattform::dateiErsetzen(ziel, inhalt, optionen);
    ablage.bild.reset(); // its memory before the new image's
    auto bildZeiger = std::make_shared<container::GeschuetzterPuffer>(std::size_t(bildLaenge));
    container::GeschuetzterPuffer& bild = *bildZeiger;
    if (!bild.gueltig())
        return {ENOMEM, {}};
    plattform::Schreiber speicher(reinterpret_cast<char*>(bild.daten()), bildLaenge);
    QString abbruch;
    if (!inhalt(speicher, abbruch)) {
        if (speicher.fehler() != 0)
            return {speicher.fehler(), {}};
        return {0, abbruch.isEmpty() ? u"Abgebrochen"_s : abbruch};
    }
    if (speicher.geschrieben() != bildLaenge)
        return {EIO, {}};
    std::unique_ptr<container::GeschuetzterPuffer> verschluesselt =
        container::verschluesseln(*schluessel, bild.daten(), bildLaenge);
    if (!verschluesselt)
        return {ENOMEM, {}};
    const DateiFehler fehler = plattform::dateiErsetzen(
        ziel,
        [&](plattform::Schreiber& schreiber, QString&) {
            // In pieces: the writer's buffer never grows to the file's size.
            constexpr qsizetype Stueck = 256 * 1024;
            const auto* bytes = reinterpret_cast<const char*>(verschluesselt->daten());
            const auto laenge = qsizetype(verschluesselt->laenge());
            for (qsizetype p = 0; p < laenge; p += Stueck) {
                if (!schreiber.schreiben(bytes + p, std::min(Stueck, laenge - p)))
                    return false;
            }
            return true;
        },
        optionen);
    verschluesselt.reset();
    // The file just written is this image: the reads that follow need not decrypt it again (the
    // lock keeps other programs from replacing it meanwhile).
    if (fehler.ok()) {
        const LeseDatei neu(ziel);
        if (neu.offen())
            ablage.bildMerken(kennung(neu), std::move(bildZeiger));
    }
    return fehler;
}

// Writes a changed header and copies every byte after it unchanged, with the key given (nullptr:
// plain).
Ergebnis kopfErsetzen(const QString& pfad, Schluesselablage& ablage, Quelle& alt, const QByteArray& kopfBytes,
                      const container::Schluessel* schluessel)
{
    const DateiFehler fehler =
        bildErsetzen(pfad, ablage, schluessel, std::max<qint64>(SatzLaenge, alt.groesse()),
                     [&](plattform::Schreiber& schreiber, QString& abbruch) {
                         if (!schreiber.schreiben(kopfBytes))
                             return false;
                         if (alt.direkt())
                             return alt.groesse() <= SatzLaenge ||
                                    schreiber.schreiben(alt.direkt() + SatzLaenge, alt.groesse() - SatzLaenge);
                         QByteArray puffer(1 << 20, Qt::Uninitialized);
                         for (qint64 position = SatzLaenge; position < alt.groesse();) {
                             const qint64 n = alt.lesen(position, puffer.data(), puffer.size());
                             if (n < 0) {
                                 abbruch = plattform::systemFehlerText(alt.fehler());
                                 return false;
                             }
                             if (n == 0)
                                 break;
                             if (!schreiber.schreiben(puffer.constData(), n))
                                 return false;
                             position += n;
                         }
                         return true;
                     });
    return fehler.ok() ? Ergebnis{} : schreibFehler(fehler);
}

Ergebnis kopfErsetzen(const QString& pfad, Schluesselablage& ablage, Quelle& alt, const Kopfsatz& kopf)
{
    QByteArray bytes = kopf.bytes();
    const Ergebnis e = kopfErsetzen(pfad, ablage, alt, bytes, alt.schluessel().get());
    container::wischen(bytes);
    return e;
}

// The same with a new key (nullptr: the file becomes plain), which is kept for the file once the
// file is written.
Ergebnis kopfMitSchluesselErsetzen(const QString& pfad, Schluesselablage& ablage, Quelle& alt,
                                   const QByteArray& kopfBytes, std::shared_ptr<const container::Schluessel> schluessel)
{
    const Ergebnis geschrieben = kopfErsetzen(pfad, ablage, alt, kopfBytes, schluessel.get());
    if (!geschrieben.ok())
        return geschrieben;
    ablage.schluesselSetzen(std::move(schluessel));
    return {};
}

} // namespace

Ergebnis OffeneDatei::pruefen()
{
    // An encrypted file with a sound header passes; its content is checked at the login.
    const Ergebnis e = oeffnen(m_pfad, m_ablage).ergebnis;
    return e.status == Status::Verschluesselt ? Ergebnis{} : e;
}

KopfErgebnis OffeneDatei::kopfLesen()
{
    Geoeffnet g = mitKopf(m_pfad, m_ablage, Signatur::Egal);
    kopfWischen(m_kopf);
    m_kopf = g.kopf;
    return {g.ergebnis, g.kopf};
}

bool zugangPruefen(const Kopfsatz& kopf, QStringView name, QStringView kennwort)
{
    const auto gespeicherterName = kopf.benutzer();
    const auto gespeichertesKennwort = kopf.kennwort();
    if (!gespeicherterName || !gespeichertesKennwort)
        return false;
    return blankTrim(wieGespeichert(name)).toUpper() == blankTrim(*gespeicherterName).toUpper() &&
           blankTrim(wieGespeichert(kennwort)) == blankTrim(*gespeichertesKennwort);
}

bool ohneKennwort(const Kopfsatz& kopf)
{
    const auto kennwort = kopf.kennwort();
    return kennwort && blankTrim(*kennwort).isEmpty();
}

void kopfWischen(Kopfsatz& kopf)
{
    sodium_memzero(kopf.Kennwort.data(), sizeof kopf.Kennwort);
    sodium_memzero(kopf.Benutzer.data(), sizeof kopf.Benutzer);
}

Verschluesselung OffeneDatei::verschluesselungLesen() const
{
    const QString& pfad = m_pfad;
    LeseDatei datei(pfad);
    if (!datei.existiert() || (datei.offen() && datei.groesse() == 0))
        return {nichtGefunden(pfad), false, {}};
    if (!datei.offen())
        return {leseFehler(datei.fehler()), false, {}};
    return containerKopf(datei);
}

namespace {

// entsperren with the key from kennwort (at most at the cost hoechstens), or the key given.
Ergebnis entsperrenMit(const QString& pfad, Schluesselablage& ablage, QStringView kennwort,
                       const container::KdfKosten& hoechstens, std::shared_ptr<const container::Schluessel> schluessel)
{
    LeseDatei datei(pfad);
    if (!datei.existiert() || (datei.offen() && datei.groesse() == 0))
        return nichtGefunden(pfad);
    if (!datei.offen())
        return leseFehler(datei.fehler());
    const Verschluesselung v = containerKopf(datei);
    if (!v.ergebnis.ok() || !v.verschluesselt)
        return v.ergebnis;
    // The header's hash, size and cost were checked before the derivation allocates its memory;
    // above what the caller allows nothing is derived.
    if (!schluessel) {
        if (container::ueber(v.kopf.kosten, hoechstens))
            return {.status = Status::HoheKosten, .grund = Grund::HoheKosten, .kosten = v.kopf.kosten};
        schluessel = container::ableiten(kennwort, v.kopf.kosten, v.kopf.salz);
    }
    if (!schluessel)
        return mitGrund(Status::NichtLesbar, Grund::KeinSpeicherFuerSchluessel);
    Ergebnis fehler;
    std::shared_ptr<container::GeschuetzterPuffer> bild = allesLesen(datei, fehler);
    if (!bild)
        return fehler;
    switch (container::entschluesselnAmOrt(*schluessel, *bild)) {
    case container::Entschluesselung::Ok:
        break;
    case container::Entschluesselung::FalscherSchluessel:
        return mitGrund(Status::ZugangVerweigert, Grund::NichtEntschluesselbar);
    case container::Entschluesselung::Beschaedigt:
        return mitGrund(Status::Beschaedigt, Grund::InhaltBeschaedigt);
    }
    ablage.schluesselSetzen(std::move(schluessel));
    ablage.bildMerken(kennung(datei), std::move(bild));
    return {};
}

} // namespace

Ergebnis OffeneDatei::entsperren(QStringView kennwort, const container::KdfKosten& hoechstens)
{
    return entsperrenMit(m_pfad, m_ablage, kennwort, hoechstens, nullptr);
}

Ergebnis OffeneDatei::entsperren(std::shared_ptr<const container::Schluessel> schluessel)
{
    return schluessel ? entsperrenMit(m_pfad, m_ablage, {}, container::HoechsteKosten, std::move(schluessel))
                      : mitGrund(Status::ZugangVerweigert, Grund::NichtEntschluesselbar);
}

Dateistand OffeneDatei::dateistandLesen()
{
    Geoeffnet g = mitKopf(m_pfad, m_ablage, Signatur::Egal);
    if (!g.ergebnis.ok())
        return {};
    Dateistand stand = standBeginnen(*g.datei, g.kopfBytes);
    QByteArray puffer;
    if (!stueckweiseLesen(*g.datei, stand.pruefsumme, puffer, [](const char*, qint64) { return true; }))
        return {};
    return stand;
}

Ladung OffeneDatei::eintraegeLesen(std::int16_t datenbankId, const DatumsFormat& format)
{
    Ladung ladung;
    Geoeffnet g = mitKopf(m_pfad, m_ablage, Signatur::Egal);
    ladung.ergebnis = g.ergebnis;
    if (!g.ergebnis.ok())
        return ladung;
    Quelle& datei = *g.datei;
    ladung.kopf = g.kopf;
    kopfWischen(m_kopf);
    m_kopf = g.kopf;
    ladung.stand = standBeginnen(datei, g.kopfBytes);
    ladung.fehlerfrei = true;

    const qint64 groesse = datei.groesse();
    const qint64 rest = restLaenge(groesse);
    ladung.zeilen.reserve(std::size_t(groesse > SatzLaenge ? (groesse - SatzLaenge) / SlotLaenge : 0));

    // A slot is the filler before a record and the record; a foreign record keeps its slot.
    QByteArray puffer;
    const bool gelesen = stueckweiseLesen(datei, ladung.stand.pruefsumme, puffer, [&](const char* daten, qint64 n) {
        for (qint64 p = 0; p + SlotLaenge <= n; p += SlotLaenge) {
            const char* slot = daten + p;
            const Datensatz satz = Datensatz::lesen(slot + FuellLaenge);
            if (satz.DatenbankID == datenbankId) {
                bool fehler = false;
                ladung.zeilen.push_back(zeileAusSatz(satz, format, fehler));
                if (fehler) {
                    ladung.zeilen.back().roh = QByteArray(slot, SlotLaenge);
                    ladung.fehlerfrei = false;
                }
            } else {
                ladung.zeilen.push_back(manipulierteZeile(QByteArray(slot, SlotLaenge)));
                ++ladung.manipuliert;
            }
        }
        return true;
    });
    if (!gelesen) {
        ladung.ergebnis = leseFehler(datei);
        ladung.fehlerfrei = false;
        return ladung;
    }
    if (rest > 0)
        ladung.fehlerfrei = false;
    ladung.hatEintraege = !ladung.zeilen.empty();
    return ladung;
}

Durchlauf OffeneDatei::eintraegeDurchlaufen(std::int16_t datenbankId, const DatumsFormat& format,
                                            const std::function<void(const ZeilenAnsicht&)>& besuch)
{
    Durchlauf durchlauf;
    Geoeffnet g = mitKopf(m_pfad, m_ablage, Signatur::Egal);
    durchlauf.ergebnis = g.ergebnis;
    if (!g.ergebnis.ok())
        return durchlauf;
    durchlauf.fehlerfrei = restLaenge(g.datei->groesse()) == 0;

    const Zeile warnung = manipulierteZeile();
    ZeilenAnsicht fremd;
    for (std::size_t i = 0; i < fremd.zellen.size(); ++i)
        fremd.zellen[i] = warnung[i];
    fremd.fremd = true;

    // One buffer per cell; the date texts repeat, so each day is formatted once.
    std::array<std::array<char16_t, 150>, SpaltenAnzahl> puffer{};
    QHash<qint64, QString> datumsTexte;
    QByteArray lesePuffer;
    quint64 unbenutzt = 0;
    const bool gelesen = stueckweiseLesen(
        *g.datei, unbenutzt, lesePuffer,
        [&](const char* daten, qint64 n) {
            for (qint64 p = 0; p + SlotLaenge <= n; p += SlotLaenge) {
                const Datensatz satz = Datensatz::lesen(daten + p + FuellLaenge);
                if (satz.DatenbankID != datenbankId) {
                    ++durchlauf.manipuliert;
                    besuch(fremd);
                    continue;
                }
                ZeilenAnsicht zeile;
                bool fehler = false;
                for (Feld feld : AlleFelder) {
                    const int spalte = feldInfo(feld).spalte;
                    zeile.zellen[std::size_t(spalte)] =
                        feldDekodierenIn(feld, satz.codes(feld), puffer[std::size_t(spalte)].data(), fehler);
                }
                const char* kategorie = satz.Kategorie.data();
                qsizetype anfang = 0, ende = satz::KategorieLaenge;
                while (anfang < ende && kategorie[anfang] == ' ')
                    ++anfang;
                while (ende > anfang && kategorie[ende - 1] == ' ')
                    --ende;
                for (qsizetype i = anfang; i < ende; ++i)
                    puffer[nr(Spalte::Kategorie)][std::size_t(i - anfang)] =
                        cp1252::zeichen(static_cast<std::uint8_t>(kategorie[i]));
                zeile.zellen[nr(Spalte::Kategorie)] = QStringView(puffer[nr(Spalte::Kategorie)].data(), ende - anfang);
                if (const auto tag = tagAusWert(satz.Datum)) {
                    auto text = datumsTexte.constFind(tag->toJulianDay());
                    if (text == datumsTexte.constEnd())
                        text = datumsTexte.insert(tag->toJulianDay(), format.zelle(*tag));
                    zeile.zellen[nr(Spalte::Datum)] = *text;
                } else {
                    fehler = true;
                }
                if (fehler)
                    durchlauf.fehlerfrei = false;
                besuch(zeile);
            }
            return true;
        },
        false);
    if (!gelesen) {
        durchlauf.ergebnis = leseFehler(*g.datei);
        durchlauf.fehlerfrei = false;
    }
    return durchlauf;
}

Ladung OffeneDatei::laden(const DatumsFormat& format)
{
    const KopfErgebnis kopf = kopfLesen();
    if (!kopf.ergebnis.ok()) {
        Ladung ladung;
        ladung.ergebnis = kopf.ergebnis;
        return ladung;
    }
    return eintraegeLesen(kopf.kopf.DatenbankID, format);
}

Ergebnis OffeneDatei::anlegen(const NeueDatei& daten, bool ueberschreiben, std::optional<std::int16_t> datenbankId)
{
    const QString& pfad = m_pfad;
    plattform::DateiSperre sperre(pfad);
    const auto fehlschlag = [](Ergebnis e) {
        e.vorgang = Vorgang::Anlegen;
        return e;
    };
    if (const Ergebnis e = sperren(sperre); !e.ok())
        return fehlschlag(e);
    if (!ueberschreiben && (QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink()))
        return fehlschlag(mitGrund(Status::Vorhanden, Grund::Vorhanden));
    if (Ergebnis e = zugangsTextePruefen({{Zugangsfeld::Bezeichnung, &daten.bezeichnung},
                                          {Zugangsfeld::Benutzername, &daten.name},
                                          {Zugangsfeld::Passwort, &daten.kennwort}});
        !e.ok())
        return fehlschlag(e);
    const auto kopf = neuerKopf(daten.bezeichnung, daten.name, daten.kennwort, daten.erstellt,
                                datenbankId.value_or(datenbankIdZiehen(daten.erstellt.time().second())));
    if (!kopf)
        return fehlschlag(mitGrund(Status::Ungueltig, Grund::ZuLang));
    std::shared_ptr<const container::Schluessel> schluessel;
    if (daten.verschluesseln) {
        if (blankTrim(daten.kennwort).isEmpty())
            return fehlschlag(mitGrund(Status::Ungueltig, Grund::OhneKennwortNichtVerschluesselbar));
        schluessel = container::neuAbleiten(daten.kennwort, *daten.verschluesseln);
        if (!schluessel)
            return fehlschlag(mitGrund(Status::SchreibFehler, Grund::KeinSpeicherFuerSchluessel));
    }
    QByteArray bytes = kopf->bytes();
    const DateiFehler fehler =
        bildErsetzen(pfad, m_ablage, schluessel.get(), bytes.size(),
                     [&](plattform::Schreiber& schreiber, QString&) { return schreiber.schreiben(bytes); },
                     {.modus = 0600u, .vorhandeneErsetzen = ueberschreiben});
    container::wischen(bytes);
    if (!fehler.ok()) {
        Ergebnis e = schreibFehler(fehler);
        if (fehler.nummer == EEXIST)
            e.status = Status::Vorhanden;
        return fehlschlag(e);
    }
    Ergebnis ergebnis = erfolg(Vorgang::Anlegen, schluessel.get());
    m_ablage.schluesselSetzen(std::move(schluessel));
    return ergebnis;
}

Ergebnis OffeneDatei::eintraegeSpeichern(const std::vector<Zeile>& zeilen)
{
    const QString& pfad = m_pfad;
    plattform::DateiSperre sperre(pfad);
    Geoeffnet g = gesperrtMitKopf(pfad, m_ablage, sperre);
    if (!g.ergebnis.ok())
        return g.ergebnis;
    const QByteArray& kopfBytes = g.kopfBytes;
    const Kopfsatz& kopf = g.kopf;

    // Bytes after the last whole slot are no entry and stay as they are.
    const qint64 rest = restLaenge(g.datei->groesse());
    QByteArray restBytes(rest, Qt::Uninitialized);
    if (rest > 0 && g.datei->lesen(g.datei->groesse() - rest, restBytes.data(), rest) != rest)
        return leseFehler(*g.datei);
    const std::shared_ptr<const container::Schluessel> schluessel = g.datei->schluessel();
    g.datei.reset();

    Ergebnis ergebnis;
    const qint64 bildLaenge = SatzLaenge + qint64(zeilen.size()) * SlotLaenge + rest;
    const DateiFehler fehler =
        bildErsetzen(pfad, m_ablage, schluessel.get(), bildLaenge, [&](plattform::Schreiber& schreiber, QString&) {
            if (!schreiber.schreiben(kopfBytes))
                return false;
            for (std::size_t i = 0; i < zeilen.size(); ++i) {
                if (!zeilen[i].roh.isEmpty() && unveraendert(zeilen[i])) {
                    if (!schreiber.schreiben(zeilen[i].roh))
                        return false;
                    continue;
                }
                if (zeilen[i].istFremd()) {
                    if (zeilen[i].fremd.size() != SlotLaenge) {
                        ergebnis = mitGrund(Status::Ungueltig, Grund::KeinDatensatz);
                        ergebnis.zeile = int(i);
                        return false;
                    }
                    if (!schreiber.schreiben(zeilen[i].fremd))
                        return false;
                    continue;
                }
                // Filler, then the record encoded in place in the write buffer.
                char* slot = schreiber.platz(SlotLaenge);
                if (!slot)
                    return false;
                std::memset(slot, 0, FuellLaenge);
                const KodierFehler f = zeileKodieren(zeilen[i], kopf.DatenbankID, slot + FuellLaenge);
                if (f.spalte >= 0) {
                    ergebnis = mitGrund(Status::Ungueltig, f.zuLang ? Grund::ZuLang : Grund::ZeichenNichtSpeicherbar);
                    ergebnis.zeile = int(i);
                    ergebnis.eintrag = zeilen[i][0];
                    ergebnis.spalte = f.spalte;
                    ergebnis.zeichen = f.zeichen;
                    return false;
                }
            }
            return schreiber.schreiben(restBytes);
        });
    if (fehler.ok())
        return {};
    if (ergebnis.status == Status::Ungueltig)
        return ergebnis;
    return schreibFehler(fehler);
}

Ergebnis OffeneDatei::einstellungenSpeichern(const std::array<bool, OptionenAnzahl>& optionen,
                                             const QString& autoLogoutText)
{
    const QString& pfad = m_pfad;
    plattform::DateiSperre sperre(pfad);
    Geoeffnet g = gesperrtMitKopf(pfad, m_ablage, sperre);
    if (!g.ergebnis.ok())
        return g.ergebnis;
    Kopfsatz kopf = g.kopf;
    for (int i = 0; i < OptionenAnzahl; ++i)
        kopf.Optionen[i] = optionen[i] ? 1 : 0;

    Grund minutenFehler = Grund::Keiner;
    bool istZahl = false;
    const qlonglong minuten = autoLogoutText.trimmed().toLongLong(&istZahl);
    if (!istZahl)
        minutenFehler = Grund::MinutenKeineZahl;
    else if (minuten < -32768 || minuten > 32767)
        minutenFehler = Grund::MinutenUeberlauf;
    else
        kopf.AutoLogout = static_cast<std::int16_t>(minuten);

    // Unchanged options leave the file as it is: an encrypted file would otherwise differ in every
    // byte after each logout (a fresh nonce), and a sync service would see a change on each machine.
    QByteArray neu = kopf.bytes();
    QByteArray bisher = g.kopf.bytes();
    const bool geaendert = neu != bisher;
    container::wischen(neu); // the header holds the access data
    container::wischen(bisher);
    if (geaendert) {
        const Ergebnis geschrieben = kopfErsetzen(pfad, m_ablage, *g.datei, kopf);
        if (!geschrieben.ok())
            return geschrieben;
    }
    if (minutenFehler != Grund::Keiner)
        return mitGrund(Status::Teilweise, minutenFehler);
    return {};
}

Ergebnis OffeneDatei::zugangsdatenAendern(const Zugangsdaten& daten)
{
    const QString& pfad = m_pfad;
    plattform::DateiSperre sperre(pfad);
    Geoeffnet g = gesperrtMitKopf(pfad, m_ablage, sperre);
    if (!g.ergebnis.ok())
        return g.ergebnis;
    Kopfsatz kopf = g.kopf;

    const auto gespeichert = kopf.kennwort();
    if (!gespeichert || blankTrim(*gespeichert) != wieGespeichert(daten.altesKennwort))
        return mitGrund(Status::AltesKennwortFalsch, Grund::AltesKennwortFalsch);

    if (Ergebnis e = zugangsTextePruefen({{Zugangsfeld::Bezeichnung, &daten.bezeichnung},
                                          {Zugangsfeld::Benutzername, &daten.name},
                                          {Zugangsfeld::NeuesPasswort, &daten.neuesKennwort}});
        !e.ok())
        return e;
    const auto neu = neuerKopf(daten.bezeichnung, daten.name, daten.neuesKennwort, QDateTime(), 0);
    if (!neu) {
        Ergebnis e = mitGrund(Status::Ungueltig, Grund::ZuLang);
        e.vorgang = Vorgang::Zugangsdaten;
        return e;
    }
    kopf.Bezeichnung = neu->Bezeichnung;
    kopf.Benutzer = neu->Benutzer;
    kopf.Kennwort = neu->Kennwort;

    // An encrypted result: a new salt and a key from the new password.
    using Art = Zugangsdaten::Art;
    const auto& alterSchluessel = g.datei->schluessel();
    const bool verschluesseln = daten.verschluesselung == Art::Verschluesseln ||
                                (daten.verschluesselung == Art::Beibehalten && alterSchluessel);
    std::shared_ptr<const container::Schluessel> schluessel;
    if (verschluesseln) {
        if (blankTrim(daten.neuesKennwort).isEmpty())
            return mitGrund(Status::Ungueltig, Grund::OhneKennwortNichtVerschluesselbar);
        const container::KdfKosten kosten =
            daten.kosten.value_or(alterSchluessel ? alterSchluessel->kosten : container::StandardKosten);
        schluessel = container::neuAbleiten(daten.neuesKennwort, kosten);
        if (!schluessel)
            return mitGrund(Status::SchreibFehler, Grund::KeinSpeicherFuerSchluessel);
    }
    QByteArray kopfBytes = kopf.bytes();
    const Ergebnis ergebnis = erfolg(Vorgang::Zugangsdaten, schluessel.get());
    const Ergebnis geschrieben = kopfMitSchluesselErsetzen(pfad, m_ablage, *g.datei, kopfBytes, std::move(schluessel));
    container::wischen(kopfBytes);
    if (!geschrieben.ok())
        return geschrieben;
    return ergebnis;
}

Ergebnis OffeneDatei::verschluesselungAendern(QStringView kennwort, std::optional<container::KdfKosten> kosten)
{
    const QString& pfad = m_pfad;
    plattform::DateiSperre sperre(pfad);
    Geoeffnet g = gesperrtMitKopf(pfad, m_ablage, sperre);
    if (!g.ergebnis.ok())
        return g.ergebnis;
    const auto gespeichert = g.kopf.kennwort();
    if (!gespeichert || blankTrim(*gespeichert) != blankTrim(wieGespeichert(kennwort)))
        return mitGrund(Status::AltesKennwortFalsch, Grund::AltesKennwortFalsch);
    std::shared_ptr<const container::Schluessel> schluessel;
    if (kosten) {
        if (blankTrim(*gespeichert).isEmpty())
            return mitGrund(Status::Ungueltig, Grund::OhneKennwortNichtVerschluesselbar);
        schluessel = container::neuAbleiten(kennwort, *kosten);
        if (!schluessel)
            return mitGrund(Status::SchreibFehler, Grund::KeinSpeicherFuerSchluessel);
    }
    // The image byte for byte, only its wrapping changes.
    const Ergebnis ergebnis = erfolg(Vorgang::Verschluesselung, schluessel.get());
    const Ergebnis e = kopfMitSchluesselErsetzen(pfad, m_ablage, *g.datei, g.kopfBytes, std::move(schluessel));
    return e.ok() ? ergebnis : e;
}

Ergebnis dateiPruefen(const QString& pfad)
{
    return OffeneDatei(pfad).pruefen();
}

} // namespace passwortdatei
