// Encrypted password files: the committed containers (format 1 and 2) decrypt to the documented
// example file, every damaged container is told apart from a wrong password, an over-demanding
// or oversized one is refused without deriving, allocating or writing, the secrets never stand in
// the file's bytes, and the engine's flows (create, save, change the access data, switch the
// encryption, a save killed midway) keep an encrypted file encrypted and readable.
//
// Every key here is derived at libsodium's least cost, so the suite stays fast.
#include "dateibauer.h"
#include "skriptzufall.h"

#include "dialoge/dateimeldungen.h"
#include "passwortdatei/container.h"
#include "passwortdatei/offenedatei.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace {

const QString Beispiel = QStringLiteral(TRESORIA_TESTDATEN "/beispiel.passwort");
const QString Fixture = QStringLiteral(TRESORIA_TESTDATEN "/verschluesselt.passwort");
const QString FixtureFormat2 = QStringLiteral(TRESORIA_TESTDATEN "/verschluesselt-format2.passwort");
constexpr int Pruefwerte = container::FelderLaenge;                        // key check value
constexpr int KopfHash = container::FelderLaenge + container::PruefLaenge; // header hash
constexpr int BildLaenge = 1893;                                           // the example file
constexpr int Format2Laenge = container::KopfLaenge + BildLaenge + container::MarkeLaenge;

// A header changed on purpose (a hostile file): the hash made to fit again.
void hashErneuern(QByteArray& datei)
{
    auto* k = reinterpret_cast<unsigned char*>(datei.data());
    crypto_generichash(k + KopfHash, container::PruefLaenge, k, KopfHash, nullptr, 0);
}

const DatumsFormat& format()
{
    static const DatumsFormat f(QLocale(QLocale::German, QLocale::Germany));
    return f;
}

std::vector<Zeile> zeilen(int anzahl, const QString& praefix)
{
    std::vector<Zeile> z;
    for (int i = 0; i < anzahl; ++i) {
        z.push_back({praefix + QString::number(i), u"Bank"_s, u"benutzer"_s, u"Kennwort-%1-xyz"_s.arg(i), u"123"_s,
                     u"https://example.org"_s, u"a@example.org"_s, u"notiz"_s, u"05.Dez.2026"_s});
        z.back().datum = datumsWert(QDate(2026, 12, 5));
    }
    return z;
}

// The login as the program runs it: the key, the header, the name and password. Empty when it
// succeeds, otherwise the reason.
QString anmelden(OffeneDatei& datei, const QString& name, const QString& kennwort)
{
    const Ergebnis e = datei.entsperren(kennwort);
    if (!e.ok())
        return e.status == Status::ZugangVerweigert ? u"verweigert"_s : dialoge::meldungText(e);
    const KopfErgebnis k = datei.kopfLesen();
    if (!k.ergebnis.ok())
        return dialoge::meldungText(k.ergebnis);
    if (!k.kopf.signaturGueltig())
        return dialoge::meldung::keinePasswortdatei();
    return zugangPruefen(k.kopf, name, kennwort) ? QString() : u"verweigert"_s;
}

QStringList zellen(const std::vector<Zeile>& z)
{
    QStringList l;
    for (const Zeile& zeile : z)
        for (const QString& zelle : zeile.zellen)
            l << zelle;
    return l;
}

} // namespace

class TestVerschluesselung : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    QString pfad() const { return m_ordner.filePath(u"test.passwort"_s); }
    // The file as the program holds it between login and logout.
    OffeneDatei m_datei{pfad()};
    // A new encrypted file with the given rows, the key kept as after a login.
    void anlegen(const std::vector<Zeile>& z, const QString& kennwort = u"Geheim"_s)
    {
        NeueDatei neu{u"Tresor"_s, u"Max"_s, kennwort, QDateTime(QDate(2026, 12, 5), QTime(18, 0)),
                      container::kleinsteKosten()};
        QVERIFY(m_datei.anlegen(neu, true, std::int16_t(4711)).ok());
        if (!z.empty())
            QVERIFY(m_datei.eintraegeSpeichern(z).ok());
    }

private slots:
    void init();
    void cleanup();
    void bekannteAntwort_data();
    void bekannteAntwort();
    void stueckweiseWieLibsodium_data();
    void stueckweiseWieLibsodium();
    void verweigert_data();
    void verweigert();
    void hoheKostenOhneAbleitung();
    void riesigeDateiOhneSpeicher();
    void schwacheKostenWarnen();
    void geheimnisseNichtImKlartext();
    void neueDateiAnmeldenUndSpeichern_data();
    void neueDateiAnmeldenUndSpeichern();
    void umwandelnHinUndZurueck();
    void kennwortWechselNeuesSalz();
    void ohneSchluesselKeinZugriff();
    void zweiDateienEigeneSchluessel();
    void abbruchDurchSigkill();
};

void TestVerschluesselung::init()
{
    QFile::remove(pfad());
    m_datei = OffeneDatei(pfad());
}

void TestVerschluesselung::cleanup()
{
    m_datei.schliessen();
    container::zufallSetzen(nullptr);
}

void TestVerschluesselung::bekannteAntwort_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("version");
    QTest::newRow("Format 1 (ohne Prüfwerte)") << Fixture << 1;
    QTest::newRow("Format 2") << FixtureFormat2 << 2;
}

void TestVerschluesselung::bekannteAntwort()
{
    // The committed containers: the example of dateiformat.md (user Max, password pw), salt
    // 00 01 … 0f and nonce 10 11 … 27, least cost, in both formats. Both open; every rewrite,
    // of format 1 too, writes format 2, and format 2 is what the seam makes byte for byte.
    QFETCH(QString, fixture);
    QFETCH(int, version);
    QVERIFY(QFile::copy(fixture, pfad()));
    QFile::setPermissions(pfad(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(OffeneDatei(pfad()).verschluesselungLesen().kopf.version, std::uint16_t(version));
    QCOMPARE(anmelden(m_datei, u"max"_s, u"pw"_s), QString());
    Ladung l = m_datei.laden(format());
    QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
    QCOMPARE(l.zeilen.size(), std::size_t(1));
    QCOMPARE(l.zeilen[0][Spalte::Bezeichnung], u"abc"_s);
    QCOMPARE(l.zeilen[0][Spalte::Passwort], u"pw1"_s);
    QVERIFY(m_datei.eintraegeSpeichern(l.zeilen).ok());
    QCOMPARE(OffeneDatei(pfad()).verschluesselungLesen().kopf.version, container::Version);
    QCOMPARE(testhilfe::lesen(pfad()).size(), Format2Laenge);
    m_datei.schliessen();
    QCOMPARE(anmelden(m_datei, u"max"_s, u"pw"_s), QString());
    QVERIFY(m_datei.verschluesselungAendern(u"pw"_s, std::nullopt).ok());
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::lesen(Beispiel));

    std::vector<std::uint32_t> werte(40);
    for (std::uint32_t i = 0; i < 40; ++i)
        werte[i] = i;
    testhilfe::SkriptZufall zufall(werte);
    container::zufallSetzen(&zufall);
    QVERIFY(m_datei.verschluesselungAendern(u"pw"_s, container::kleinsteKosten()).ok());
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::lesen(FixtureFormat2));
}

void TestVerschluesselung::stueckweiseWieLibsodium_data()
{
    QTest::addColumn<int>("laenge");
    QTest::addColumn<int>("verfaelscht"); // the byte of the ciphertext changed, -1 for the tag
    QTest::addRow("4 MiB, erstes Stück") << (4 << 20) << 5;
    QTest::addRow("4 MiB + 1, letztes Byte") << (4 << 20) + 1 << (4 << 20);
    QTest::addRow("5 MiB + 37, mitten") << (5 << 20) + 37 << (3 << 20) + 11;
    QTest::addRow("5 MiB + 37, Marke") << (5 << 20) + 37 << -1;
}

void TestVerschluesselung::stueckweiseWieLibsodium()
{
    // An image of megabytes is encrypted and decrypted in pieces on several threads: the result
    // must be libsodium's own XChaCha20-Poly1305 byte for byte, and a changed byte anywhere must
    // fail the authentication and leave no plaintext behind.
    QFETCH(int, laenge);
    QFETCH(int, verfaelscht);
    QVERIFY(sodium_init() >= 0);
    const auto schluessel = container::neuAbleiten(u"pw"_s, container::kleinsteKosten());
    QVERIFY(schluessel);
    QByteArray bild(laenge, Qt::Uninitialized);
    QRandomGenerator zufall{quint32(laenge)};
    for (char& c : bild)
        c = char(zufall.bounded(256));
    const auto* bytes = reinterpret_cast<const unsigned char*>(bild.constData());
    const auto chiffrat = container::verschluesseln(*schluessel, bytes, laenge);
    QVERIFY(chiffrat);
    QCOMPARE(chiffrat->laenge(), std::size_t(container::KopfLaenge + laenge + container::MarkeLaenge));

    QByteArray erwartet(qsizetype(chiffrat->laenge()), '\0');
    auto* ziel = reinterpret_cast<unsigned char*>(erwartet.data());
    std::memcpy(ziel, chiffrat->daten(), container::KopfLaenge);
    unsigned long long n = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(ziel + container::KopfLaenge, &n, bytes, std::size_t(laenge), ziel,
                                               container::KopfLaenge, nullptr, ziel + 36, schluessel->bytes.daten());
    QVERIFY(std::memcmp(chiffrat->daten(), ziel, chiffrat->laenge()) == 0);

    container::GeschuetzterPuffer datei(chiffrat->laenge());
    std::memcpy(datei.daten(), ziel, datei.laenge());
    QCOMPARE(container::entschluesselnAmOrt(*schluessel, datei), container::Entschluesselung::Ok);
    QCOMPARE(datei.laenge(), std::size_t(laenge));
    QVERIFY(std::memcmp(datei.daten(), bytes, std::size_t(laenge)) == 0);

    container::GeschuetzterPuffer falsch(chiffrat->laenge());
    std::memcpy(falsch.daten(), ziel, falsch.laenge());
    falsch.daten()[verfaelscht < 0 ? falsch.laenge() - 1 : std::size_t(container::KopfLaenge + verfaelscht)] ^= 1;
    QCOMPARE(container::entschluesselnAmOrt(*schluessel, falsch), container::Entschluesselung::Beschaedigt);
    QVERIFY(std::all_of(falsch.daten(), falsch.daten() + falsch.laenge(), [](unsigned char c) { return c == 0; }));
}

void TestVerschluesselung::verweigert_data()
{
    // A change of the container: -1 sets bytes at position, -2 cuts the file to position bytes,
    // -3 appends bytes, -4 sets bytes and makes the header's hash fit again (a hostile file);
    // from 0 on the byte there is flipped.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<QString>("meldung"); // a part of the refusal; "verweigert": wrong password

    const QString beschaedigt = u"beschädigt"_s;
    const QString zwei = FixtureFormat2;
    const QString pw = u"pw"_s;
    // Format 2: damage anywhere is damage, whatever it hits; only a wrong password is refused as such.
    QTest::newRow("falsches Kennwort") << zwei << -1 << 0 << QByteArray() << u"Pw"_s << u"verweigert"_s;
    for (int i = 0; i < container::KopfLaenge; ++i)
        QTest::addRow("Kopfbyte %d gekippt", i) << zwei << i << 0 << QByteArray() << pw << beschaedigt;
    QTest::newRow("Version 2 → 1") << zwei << -1 << 8 << QByteArray("\x01\x00", 2) << pw << beschaedigt;
    const int chiffrat = container::KopfLaenge;
    QTest::newRow("Chiffrat, erstes Byte") << zwei << chiffrat << 0 << QByteArray() << pw << beschaedigt;
    QTest::newRow("Chiffrat, Mitte") << zwei << chiffrat + BildLaenge / 2 << 0 << QByteArray() << pw << beschaedigt;
    QTest::newRow("Chiffrat, letztes Byte")
        << zwei << chiffrat + BildLaenge - 1 << 0 << QByteArray() << pw << beschaedigt;
    QTest::newRow("Marke, erstes Byte") << zwei << Format2Laenge - 16 << 0 << QByteArray() << pw << beschaedigt;
    QTest::newRow("Marke, letztes Byte") << zwei << Format2Laenge - 1 << 0 << QByteArray() << pw << beschaedigt;
    QTest::newRow("um ein Byte gekürzt") << zwei << -2 << Format2Laenge - 1 << QByteArray() << pw << beschaedigt;
    QTest::newRow("ohne Marke") << zwei << -2 << Format2Laenge - 16 << QByteArray() << pw << beschaedigt;
    QTest::newRow("um 1000 Bytes gekürzt") << zwei << -2 << Format2Laenge - 1000 << QByteArray() << pw << beschaedigt;
    QTest::newRow("kürzer als ein Bild") << zwei << -2 << Format2Laenge - 1100 << QByteArray() << pw
                                         << u"unvollständig"_s;
    QTest::newRow("nur der Kopf") << zwei << -2 << container::KopfLaenge << QByteArray() << pw << u"unvollständig"_s;
    QTest::newRow("Kopf ohne Hash") << zwei << -2 << KopfHash << QByteArray() << pw << u"unvollständig"_s;
    QTest::newRow("nur die Kennung") << zwei << -2 << 8 << QByteArray() << pw << u"unvollständig"_s;
    QTest::newRow("um ein Byte verlängert") << zwei << -3 << 0 << QByteArray(1, '\0') << pw << beschaedigt;
    QTest::newRow("um eine Seite verlängert") << zwei << -3 << 0 << QByteArray(4096, 'x') << pw << beschaedigt;

    // Hostile headers whose hash fits: refused by their values before any derivation.
    QTest::newRow("Version 3") << zwei << -4 << 8 << QByteArray("\x03\x00", 2) << pw << u"Formatversion 3"_s;
    QTest::newRow("unbekannte Ableitung")
        << zwei << -4 << 10 << QByteArray("\x02", 1) << pw << u"unbekanntes Verfahren"_s;
    QTest::newRow("11 Durchgänge") << zwei << -4 << 12 << QByteArray("\x0b\x00\x00\x00", 4) << pw << u"11 Durchgänge"_s;
    QTest::newRow("100 Durchgänge") << zwei << -4 << 12 << QByteArray("\x64\x00\x00\x00", 4) << pw
                                    << u"100 Durchgänge"_s;
    QTest::newRow("0 Durchgänge") << zwei << -4 << 12 << QByteArray("\x00\x00\x00\x00", 4) << pw << u"0 Durchgänge"_s;
    QTest::newRow("4 GiB Speicher") << zwei << -4 << 16 << QByteArray("\x00\x00\x40\x00", 4) << pw << u"erlaubt sind"_s;
    QTest::newRow("1 GiB und 1 KiB") << zwei << -4 << 16 << QByteArray("\x01\x00\x10\x00", 4) << pw
                                     << u"erlaubt sind"_s;
    QTest::newRow("4 TiB Speicher") << zwei << -4 << 16 << QByteArray("\xff\xff\xff\xff", 4) << pw << u"erlaubt sind"_s;
    QTest::newRow("kein Speicher") << zwei << -4 << 16 << QByteArray("\x00\x00\x00\x00", 4) << pw << u"erlaubt sind"_s;

    // Format 1 has no check values: a damaged ciphertext cannot be told from a wrong password.
    const qint64 voll1 = container::FelderLaenge + BildLaenge + container::MarkeLaenge;
    QTest::newRow("Format 1, falsches Kennwort") << Fixture << -1 << 0 << QByteArray() << u"Pw"_s << u"verweigert"_s;
    QTest::newRow("Format 1, letztes Byte") << Fixture << int(voll1 - 1) << 0 << QByteArray() << pw << u"verweigert"_s;
    QTest::newRow("Format 1, halber Kopf") << Fixture << -2 << 30 << QByteArray() << pw << u"unvollständig"_s;
    QTest::newRow("Format 1, 101 Durchgänge")
        << Fixture << -1 << 12 << QByteArray("\x65\x00\x00\x00", 4) << pw << u"101 Durchgänge"_s;
    QTest::newRow("Format 1, Kennung") << Fixture << 1 << 0 << QByteArray() << pw << beschaedigt;
}

void TestVerschluesselung::verweigert()
{
    QFETCH(QString, fixture);
    QFETCH(int, art);
    QFETCH(int, position);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kennwort);
    QFETCH(QString, meldung);

    QByteArray inhalt = testhilfe::lesen(fixture);
    if (art >= 0) {
        inhalt[art] = char(inhalt[art] ^ 0x5a);
    } else if (art == -1 || art == -4) {
        inhalt.replace(position, bytes.size(), bytes);
        if (art == -4)
            hashErneuern(inhalt);
    } else if (art == -2) {
        inhalt.truncate(position);
    } else {
        inhalt += bytes;
    }
    QVERIFY(testhilfe::schreiben(pfad(), inhalt));

    // An announced memory over the ceiling would be allocated by the derivation (and abort under
    // the address sanitizer) if the header were not checked first; a refused header derives nothing.
    const QStringList vorher = QDir(m_ordner.path()).entryList(QDir::Files | QDir::Hidden);
    const std::uint64_t ableitungen = container::ableitungen();
    const QString grund = anmelden(m_datei, u"Max"_s, kennwort);
    QVERIFY2(!grund.isEmpty(), "die Datei wurde geöffnet");
    QVERIFY2(grund.contains(meldung), qPrintable(grund));
    // A refusal by the header (its hash, values or length) comes before any derivation.
    const int kopfLaenge = fixture == Fixture ? container::FelderLaenge : container::KopfLaenge;
    const bool kopfGenuegt = (art >= 0 && art < kopfLaenge) || art == -4 || (art == -1 && kennwort == u"pw"_s) ||
                             (art == -2 && position < kopfLaenge + container::MarkeLaenge + 822);
    if (kopfGenuegt)
        QCOMPARE(container::ableitungen(), ableitungen);
    // Nothing was written: the file as it was, and nothing else beside it.
    QCOMPARE(testhilfe::lesen(pfad()), inhalt);
    QCOMPARE(QDir(m_ordner.path()).entryList(QDir::Files | QDir::Hidden), vorher);
    // The reads of the engine give a refusal instead of an image.
    const Ladung l = m_datei.laden(format());
    QVERIFY(!l.ergebnis.ok() || !l.kopf.signaturGueltig());
}

void TestVerschluesselung::hoheKostenOhneAbleitung()
{
    // A sound file whose derivation costs more than the default (here: 4 passes of 1 MiB): no key
    // is derived unless the caller allows that cost, and then it opens.
    NeueDatei neu{u"Tresor"_s, u"Max"_s, u"Geheim"_s, QDateTime::currentDateTime(), container::KdfKosten{4, 1024}};
    QVERIFY(m_datei.anlegen(neu, true).ok());
    m_datei.schliessen();
    const std::uint64_t vorher = container::ableitungen();
    const Ergebnis e = m_datei.entsperren(u"Geheim"_s);
    QCOMPARE(e.status, Status::HoheKosten);
    QVERIFY2(dialoge::meldungText(e).contains(u"1 MiB und 4 Durchgänge"_s), qPrintable(dialoge::meldungText(e)));
    QCOMPARE(container::ableitungen(), vorher);
    QCOMPARE(dialoge::meldung::hoheKostenFrage({4, 1024}).left(49),
             u"Diese Datei verlangt 1 MiB und 4 Durchgänge; das "_s);
    QVERIFY(dialoge::meldung::hoheKostenFrage({4, 1024}).endsWith(u" dauern. Fortfahren?"_s));

    QCOMPARE(m_datei.entsperren(u"Geheim"_s, container::KdfKosten{4, 1024}).status, Status::Ok);
    QCOMPARE(container::ableitungen(), vorher + 1);
}

void TestVerschluesselung::riesigeDateiOhneSpeicher()
{
    // A sound header in front of a sparse file of 2 GiB: refused by its size before a key is
    // derived or a byte after the header is read. The child reports how far its peak memory grew.
    QByteArray kopf = testhilfe::lesen(FixtureFormat2);
    QVERIFY(testhilfe::schreiben(pfad(), kopf));
    QVERIFY(QFile::resize(pfad(), qint64(2) << 30));
    int rohr[2];
    QCOMPARE(pipe(rohr), 0);
    const pid_t kind = fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        rusage vorher{}, nachher{};
        getrusage(RUSAGE_SELF, &vorher);
        const std::uint64_t ableitungen = container::ableitungen();
        const Ergebnis e = m_datei.entsperren(u"pw"_s);
        const Ladung l = m_datei.laden(format());
        getrusage(RUSAGE_SELF, &nachher);
        const long bericht[] = {nachher.ru_maxrss - vorher.ru_maxrss, long(container::ableitungen() - ableitungen),
                                long(e.status), long(dialoge::meldungText(e).contains(u"2048 MiB groß"_s)),
                                long(l.ergebnis.status)};
        (void)!write(rohr[1], bericht, sizeof bericht);
        _exit(0);
    }
    close(rohr[1]);
    long bericht[5] = {};
    QCOMPARE(read(rohr[0], bericht, sizeof bericht), qint64(sizeof bericht));
    close(rohr[0]);
    int status = 0;
    QCOMPARE(waitpid(kind, &status, 0), kind);
    QVERIFY2(bericht[0] < 64 * 1024, qPrintable(u"Spitze um %1 KiB gewachsen"_s.arg(bericht[0])));
    QCOMPARE(bericht[1], 0L);
    QCOMPARE(Status(bericht[2]), Status::Beschaedigt);
    QCOMPARE(bericht[3], 1L);
    QCOMPARE(Status(bericht[4]), Status::Beschaedigt);
}

void TestVerschluesselung::schwacheKostenWarnen()
{
    // Creating or re-keying below libsodium's interactive minimum succeeds with a warning after
    // the confirmation; at the interactive minimum there is none.
    NeueDatei neu{u"Tresor"_s, u"Max"_s, u"Geheim"_s, QDateTime::currentDateTime(), container::kleinsteKosten()};
    Ergebnis e = m_datei.anlegen(neu, true);
    QVERIFY(e.ok());
    QVERIFY2(dialoge::meldungText(e).startsWith(u"Eine neue Datenbank wurde erstellt."_s + u"\rWarnung: "_s),
             qPrintable(dialoge::meldungText(e)));
    e = m_datei.verschluesselungAendern(u"Geheim"_s, container::kleinsteKosten());
    QVERIFY(e.ok() && dialoge::meldungText(e).contains(u"Mindestmaß"_s));
    e = m_datei.verschluesselungAendern(u"Geheim"_s, std::nullopt);
    QVERIFY(e.ok() && dialoge::meldungText(e).isEmpty());
    neu.verschluesseln = std::nullopt;
    QCOMPARE(dialoge::meldungText(m_datei.anlegen(neu, true)), u"Eine neue Datenbank wurde erstellt."_s);
    QCOMPARE(container::unter(container::interaktiveKosten(), container::interaktiveKosten()), false);
    QCOMPARE(container::unter({2, 64 * 1024 - 1}, container::interaktiveKosten()), true);
}

void TestVerschluesselung::geheimnisseNichtImKlartext()
{
    auto z = zeilen(3, u"Konto"_s);
    z[1][Spalte::Passwort] = u"SehrGeheim-4711"_s;
    anlegen(z, u"Meister-Passwort"_s);
    const QByteArray datei = testhilfe::lesen(pfad());
    QVERIFY(container::istContainer(datei.constData(), datei.size()));

    // What a plain file of the same rows holds, in every form it could leak in.
    const QByteArray klar =
        testhilfe::datei({.bezeichnung = "Tresor", .name = "Max", .kennwort = "Meister-Passwort"},
                         {{.kategorie = "Bank", .felder = {{3, "SehrGeheim-4711"}, {0, "Konto1"}}}});
    const QByteArray kodiertesPasswort = klar.mid(956 + 227, 20); // first ten positions of the field
    const QByteArray kodiertesMasterPasswort = klar.mid(98, 20);  // first ten positions
    const QByteArray funde[] = {"SehrGeheim-4711",
                                u"SehrGeheim-4711"_s.toUtf8(),
                                QByteArray(reinterpret_cast<const char*>(u"SehrGeheim"), 20),
                                "Meister-Passwort",
                                kodiertesPasswort,
                                kodiertesMasterPasswort,
                                "SN-39216XP",
                                "Konto1",
                                "Tresor"};
    for (const QByteArray& fund : funde)
        QVERIFY2(!datei.contains(fund), fund.toHex().constData());
}

void TestVerschluesselung::neueDateiAnmeldenUndSpeichern_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addRow("klein") << 50;
    // An image of megabytes lives in a mapping of its own with large pages and is encrypted and
    // decrypted in pieces on several threads.
    QTest::addRow("gross") << 5000;
}

void TestVerschluesselung::neueDateiAnmeldenUndSpeichern()
{
    QFETCH(int, anzahl);
    const auto z = zeilen(anzahl, u"Eintrag"_s);
    anlegen(z);
    const QByteArray erstesMal = testhilfe::lesen(pfad());
    m_datei.schliessen(); // logout

    QCOMPARE(anmelden(m_datei, u"max"_s, u"Falsch"_s), u"verweigert"_s);
    QCOMPARE(m_datei.kopfLesen().ergebnis.status, Status::Verschluesselt);
    QCOMPARE(anmelden(m_datei, u"MAX"_s, u"  Geheim "_s), QString());
    Ladung l = m_datei.laden(format());
    QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
    QCOMPARE(zellen(l.zeilen), zellen(z));

    // Every save draws a fresh nonce; salt and cost stay (no new derivation).
    QVERIFY(m_datei.eintraegeSpeichern(l.zeilen).ok());
    const QByteArray zweitesMal = testhilfe::lesen(pfad());
    QCOMPARE(zweitesMal.left(36), erstesMal.left(36));
    QVERIFY(zweitesMal.mid(36, 24) != erstesMal.mid(36, 24));
    QVERIFY(m_datei.einstellungenSpeichern({true, false, true}, u"12"_s).ok());
    // The same options again (every logout saves them): the file is left as it is, so that a sync
    // service sees no change and two machines make no conflict copy of an unchanged file.
    const QByteArray mitOptionen = testhilfe::lesen(pfad());
    QVERIFY(m_datei.einstellungenSpeichern({true, false, true}, u" 12 "_s).ok());
    QCOMPARE(testhilfe::lesen(pfad()), mitOptionen);
    m_datei.schliessen();
    QCOMPARE(anmelden(m_datei, u"max"_s, u"Geheim"_s), QString());
    l = m_datei.laden(format());
    QCOMPARE(l.kopf.AutoLogout, std::int16_t(12));
    QCOMPARE(zellen(l.zeilen), zellen(z));
    QCOMPARE(OffeneDatei(pfad()).verschluesselungLesen().kopf.kosten, container::kleinsteKosten());
}

void TestVerschluesselung::umwandelnHinUndZurueck()
{
    QVERIFY(QFile::copy(Beispiel, pfad()));
    QFile::setPermissions(pfad(), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray klar = testhilfe::lesen(pfad());
    QCOMPARE(m_datei.verschluesselungAendern(u"falsch"_s, container::kleinsteKosten()).status,
             Status::AltesKennwortFalsch);
    QCOMPARE(testhilfe::lesen(pfad()), klar);

    QVERIFY(m_datei.verschluesselungAendern(u"pw"_s, container::kleinsteKosten()).ok());
    QVERIFY(OffeneDatei(pfad()).verschluesselungLesen().verschluesselt);
    m_datei.schliessen();
    QCOMPARE(anmelden(m_datei, u"Max"_s, u"pw"_s), QString());
    QVERIFY(m_datei.verschluesselungAendern(u"pw"_s, std::nullopt).ok());
    QCOMPARE(testhilfe::lesen(pfad()), klar);

    // A file without a master password cannot be encrypted.
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({.kennwort = ""}, {})));
    QCOMPARE(m_datei.verschluesselungAendern(u""_s, container::kleinsteKosten()).status, Status::Ungueltig);
    NeueDatei ohne{u"x"_s, u"Max"_s, u""_s, QDateTime::currentDateTime(), container::kleinsteKosten()};
    QCOMPARE(m_datei.anlegen(ohne, true).status, Status::Ungueltig);
}

void TestVerschluesselung::kennwortWechselNeuesSalz()
{
    const auto z = zeilen(5, u"e"_s);
    anlegen(z);
    const container::Kopf vorher = OffeneDatei(pfad()).verschluesselungLesen().kopf;
    Zugangsdaten daten;
    daten.bezeichnung = u"Tresor"_s;
    daten.name = u"Max"_s;
    daten.altesKennwort = u"Geheim"_s;
    daten.neuesKennwort = u"Neu-Geheim"_s;
    QVERIFY(m_datei.zugangsdatenAendern(daten).ok());
    const container::Kopf nachher = OffeneDatei(pfad()).verschluesselungLesen().kopf;
    QVERIFY(nachher.salz != vorher.salz);
    QCOMPARE(nachher.kosten, vorher.kosten);
    // The new key was kept: the session goes on.
    QCOMPARE(zellen(m_datei.laden(format()).zeilen), zellen(z));
    m_datei.schliessen();
    QCOMPARE(anmelden(m_datei, u"Max"_s, u"Geheim"_s), u"verweigert"_s);
    QCOMPARE(anmelden(m_datei, u"Max"_s, u"Neu-Geheim"_s), QString());

    // Switching off in the same step: plain afterwards, the entries unchanged.
    daten.altesKennwort = u"Neu-Geheim"_s;
    daten.verschluesselung = Zugangsdaten::Art::Entschluesseln;
    QVERIFY(m_datei.zugangsdatenAendern(daten).ok());
    QVERIFY(!OffeneDatei(pfad()).verschluesselungLesen().verschluesselt);
    QCOMPARE(zellen(m_datei.laden(format()).zeilen), zellen(z));
    daten.altesKennwort = daten.neuesKennwort;
    daten.verschluesselung = Zugangsdaten::Art::Verschluesseln;
    daten.kosten = container::kleinsteKosten();
    QVERIFY(m_datei.zugangsdatenAendern(daten).ok());
    QVERIFY(OffeneDatei(pfad()).verschluesselungLesen().verschluesselt);
}

void TestVerschluesselung::ohneSchluesselKeinZugriff()
{
    anlegen(zeilen(2, u"e"_s));
    const QByteArray inhalt = testhilfe::lesen(pfad());
    m_datei.schliessen();
    QCOMPARE(dateiPruefen(pfad()).status, Status::Ok);
    QCOMPARE(OffeneDatei(pfad()).laden(format()).ergebnis.status, Status::Verschluesselt);
    QCOMPARE(OffeneDatei(pfad()).eintraegeSpeichern(zeilen(1, u"x"_s)).status, Status::Verschluesselt);
    QCOMPARE(OffeneDatei(pfad()).einstellungenSpeichern({}, u"1"_s).status, Status::Verschluesselt);
    QCOMPARE(testhilfe::lesen(pfad()), inhalt);
}

void TestVerschluesselung::zweiDateienEigeneSchluessel()
{
    // Two encrypted files with different master passwords open at once: each object saves and
    // reads its own file with its own key and without deriving again; ending one leaves the other
    // usable, and a moved object takes its key along.
    NeueDatei neu{u"Tresor"_s, u"Max"_s, u"Geheim"_s, QDateTime::currentDateTime(), container::kleinsteKosten()};
    QVERIFY(m_datei.anlegen(neu, true, std::int16_t(1)).ok());
    OffeneDatei zweite(m_ordner.filePath(u"zweite.passwort"_s));
    neu.kennwort = u"Anderes-Geheimnis"_s;
    QVERIFY(zweite.anlegen(neu, true, std::int16_t(2)).ok());
    QVERIFY(m_datei.hatSchluessel() && zweite.hatSchluessel());

    const std::uint64_t ableitungen = container::ableitungen();
    const auto a = zeilen(3, u"a"_s);
    const auto b = zeilen(4, u"b"_s);
    QVERIFY(m_datei.eintraegeSpeichern(a).ok());
    QVERIFY(zweite.eintraegeSpeichern(b).ok());
    QCOMPARE(zellen(m_datei.laden(format()).zeilen), zellen(a));
    QCOMPARE(zellen(zweite.laden(format()).zeilen), zellen(b));
    QCOMPARE(container::ableitungen(), ableitungen);

    // The first file's password does not open the second.
    OffeneDatei fremd(zweite.pfad());
    QCOMPARE(fremd.entsperren(u"Geheim"_s).status, Status::ZugangVerweigert);
    QVERIFY(!fremd.hatSchluessel());

    m_datei.schliessen();
    QVERIFY(!m_datei.hatSchluessel());
    QCOMPARE(m_datei.laden(format()).ergebnis.status, Status::Verschluesselt);
    OffeneDatei weiter = std::move(zweite);
    QVERIFY(!zweite.hatSchluessel());
    QVERIFY(weiter.eintraegeSpeichern(a).ok());
    QCOMPARE(zellen(weiter.laden(format()).zeilen), zellen(a));
    QCOMPARE(anmelden(m_datei, u"max"_s, u"Geheim"_s), QString());
    QCOMPARE(zellen(m_datei.laden(format()).zeilen), zellen(a));
}

void TestVerschluesselung::abbruchDurchSigkill()
{
    const auto a = zeilen(3000, u"a"_s);
    const auto b = zeilen(2500, u"b"_s);
    anlegen(a);
    for (int runde = 0; runde < 20; ++runde) {
        const pid_t kind = fork();
        QVERIFY(kind >= 0);
        if (kind == 0) {
            for (int i = 0;; ++i) {
                if (!m_datei.eintraegeSpeichern(i % 2 ? a : b).ok())
                    _exit(1);
            }
        }
        QTest::qSleep(int(QRandomGenerator::global()->bounded(5, 150)));
        QCOMPARE(kill(kind, SIGKILL), 0);
        int status = 0;
        QCOMPARE(waitpid(kind, &status, 0), kind);
        QVERIFY2(WIFSIGNALED(status), "das Kind hat sich vor dem Abbruch beendet");

        // A fresh login after every kill: the file opens with the old or the new rows.
        m_datei.schliessen();
        QCOMPARE(anmelden(m_datei, u"Max"_s, u"Geheim"_s), QString());
        const Ladung l = m_datei.laden(format());
        QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
        QVERIFY(l.zeilen.size() == 3000 || l.zeilen.size() == 2500);
        QCOMPARE(l.zeilen.front()[Spalte::Bezeichnung], l.zeilen.size() == 3000 ? u"a0"_s : u"b0"_s);
    }
}

QTEST_GUILESS_MAIN(TestVerschluesselung)
#include "tst_verschluesselung.moc"
