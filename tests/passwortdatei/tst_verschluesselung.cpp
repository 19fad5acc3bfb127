// Encrypted password files: a committed container decrypts to the documented example file, every
// damaged or over-demanding container is refused without writing or allocating, the secrets never
// stand in the file's bytes, and the engine's flows (create, save, change the access data, switch
// the encryption, a save killed midway) keep an encrypted file encrypted and readable.
//
// Every key here is derived at libsodium's least cost, so the suite stays fast.
#include "dateibauer.h"
#include "skriptzufall.h"

#include "passwortdatei/container.h"
#include "passwortdatei/passwortdatei.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace {

const QString Beispiel = QStringLiteral(TRESORIA_TESTDATEN "/beispiel.passwort");
const QString Fixture = QStringLiteral(TRESORIA_TESTDATEN "/verschluesselt.passwort");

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
QString anmelden(const QString& pfad, const QString& name, const QString& kennwort)
{
    const Ergebnis e = entsperren(pfad, kennwort);
    if (!e.ok())
        return e.status == Status::ZugangVerweigert ? u"verweigert"_s : e.meldung;
    const KopfErgebnis k = kopfLesen(pfad);
    if (!k.ergebnis.ok())
        return k.ergebnis.meldung;
    if (!k.kopf.signaturGueltig())
        return meldung::keinePasswortdatei();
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
    // A new encrypted file with the given rows, the key kept as after a login.
    void anlegen(const std::vector<Zeile>& z, const QString& kennwort = u"Geheim"_s)
    {
        NeueDatei neu{u"Tresor"_s, u"Max"_s, kennwort, QDateTime(QDate(2026, 12, 5), QTime(18, 0)),
                      container::kleinsteKosten()};
        QVERIFY(dateiAnlegen(pfad(), neu, true, std::int16_t(4711)).ok());
        if (!z.empty())
            QVERIFY(eintraegeSpeichern(pfad(), z).ok());
    }

private slots:
    void init();
    void cleanup();
    void bekannteAntwort();
    void stueckweiseWieLibsodium_data();
    void stueckweiseWieLibsodium();
    void verweigert_data();
    void verweigert();
    void geheimnisseNichtImKlartext();
    void neueDateiAnmeldenUndSpeichern_data();
    void neueDateiAnmeldenUndSpeichern();
    void umwandelnHinUndZurueck();
    void kennwortWechselNeuesSalz();
    void ohneSchluesselKeinZugriff();
    void abbruchDurchSigkill();
};

void TestVerschluesselung::init()
{
    QFile::remove(pfad());
}

void TestVerschluesselung::cleanup()
{
    alleSchluesselVergessen();
    container::zufallSetzen(nullptr);
}

void TestVerschluesselung::bekannteAntwort()
{
    // The committed container: the example of dateiformat.md (user Max, password pw), salt
    // 00 01 … 0f and nonce 10 11 … 27, least cost. It opens, and it is what the seam makes.
    QVERIFY(QFile::copy(Fixture, pfad()));
    QCOMPARE(anmelden(pfad(), u"max"_s, u"pw"_s), QString());
    const Ladung l = dateiLesen(pfad(), format());
    QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
    QCOMPARE(l.zeilen.size(), std::size_t(1));
    QCOMPARE(l.zeilen[0][Spalte::Bezeichnung], u"abc"_s);
    QCOMPARE(l.zeilen[0][Spalte::Passwort], u"pw1"_s);
    QVERIFY(verschluesselungAendern(pfad(), u"pw"_s, std::nullopt).ok());
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::lesen(Beispiel));

    std::vector<std::uint32_t> werte(40);
    for (std::uint32_t i = 0; i < 40; ++i)
        werte[i] = i;
    testhilfe::SkriptZufall zufall(werte);
    container::zufallSetzen(&zufall);
    QVERIFY(verschluesselungAendern(pfad(), u"pw"_s, container::kleinsteKosten()).ok());
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::lesen(Fixture));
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
    QVERIFY(container::entschluesselnAmOrt(*schluessel, datei));
    QCOMPARE(datei.laenge(), std::size_t(laenge));
    QVERIFY(std::memcmp(datei.daten(), bytes, std::size_t(laenge)) == 0);

    container::GeschuetzterPuffer falsch(chiffrat->laenge());
    std::memcpy(falsch.daten(), ziel, falsch.laenge());
    falsch.daten()[verfaelscht < 0 ? falsch.laenge() - 1 : std::size_t(container::KopfLaenge + verfaelscht)] ^= 1;
    QVERIFY(!container::entschluesselnAmOrt(*schluessel, falsch));
    QVERIFY(std::all_of(falsch.daten(), falsch.daten() + falsch.laenge(), [](unsigned char c) { return c == 0; }));
}

void TestVerschluesselung::verweigert_data()
{
    QTest::addColumn<int>("art"); // -1: set bytes at position; -2: cut to laenge; -3: append
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("meldungEnthaelt"); // empty: any refusal

    for (int i = 0; i < container::KopfLaenge; ++i)
        QTest::addRow("Kopfbyte %d gekippt", i) << i << 0 << QByteArray() << QString();
    const qint64 voll = container::KopfLaenge + 1893 + container::MarkeLaenge;
    QTest::newRow("letztes Byte gekippt") << int(voll - 1) << 0 << QByteArray() << u"verweigert"_s;
    QTest::newRow("um ein Byte gekürzt") << -2 << int(voll - 1) << QByteArray() << u"verweigert"_s;
    QTest::newRow("ohne Marke") << -2 << int(voll - container::MarkeLaenge) << QByteArray() << u"verweigert"_s;
    QTest::newRow("nur der Kopf") << -2 << container::KopfLaenge << QByteArray() << u"unvollständig"_s;
    QTest::newRow("nur die Kennung") << -2 << 8 << QByteArray() << u"unvollständig"_s;
    QTest::newRow("halber Kopf") << -2 << 30 << QByteArray() << u"unvollständig"_s;
    QTest::newRow("um ein Byte verlängert") << -3 << 0 << QByteArray(1, '\0') << u"verweigert"_s;
    QTest::newRow("um eine Seite verlängert") << -3 << 0 << QByteArray(4096, 'x') << u"verweigert"_s;
    QTest::newRow("Version 2") << -1 << 8 << QByteArray("\x02\x00", 2) << u"Formatversion 2"_s;
    QTest::newRow("unbekannte Ableitung") << -1 << 10 << QByteArray("\x02", 1) << u"unbekanntes Verfahren"_s;
    QTest::newRow("unbekannte Verschlüsselung") << -1 << 11 << QByteArray("\x07", 1) << u"unbekanntes Verfahren"_s;
    QTest::newRow("101 Durchgänge") << -1 << 12 << QByteArray("\x65\x00\x00\x00", 4) << u"101 Durchgänge"_s;
    QTest::newRow("0 Durchgänge") << -1 << 12 << QByteArray("\x00\x00\x00\x00", 4) << u"0 Durchgänge"_s;
    QTest::newRow("4 TiB Speicher") << -1 << 16 << QByteArray("\xff\xff\xff\xff", 4) << u"erlaubt sind"_s;
    QTest::newRow("4 GiB und 1 KiB") << -1 << 16 << QByteArray("\x01\x00\x40\x00", 4) << u"erlaubt sind"_s;
    QTest::newRow("kein Speicher") << -1 << 16 << QByteArray("\x00\x00\x00\x00", 4) << u"erlaubt sind"_s;
}

void TestVerschluesselung::verweigert()
{
    QFETCH(int, art);
    QFETCH(int, position);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, meldungEnthaelt);

    QByteArray inhalt = testhilfe::lesen(Fixture);
    QCOMPARE(inhalt.size(), container::KopfLaenge + 1893 + container::MarkeLaenge);
    if (art >= 0)
        inhalt[art] = char(inhalt[art] ^ 0x5a);
    else if (art == -1)
        inhalt.replace(position, bytes.size(), bytes);
    else if (art == -2)
        inhalt.truncate(position);
    else
        inhalt += bytes;
    QVERIFY(testhilfe::schreiben(pfad(), inhalt));

    // An announced memory over the ceiling would be allocated by the derivation (and abort under
    // the address sanitizer) if the header were not checked first.
    const QStringList vorher = QDir(m_ordner.path()).entryList(QDir::Files | QDir::Hidden);
    const QString grund = anmelden(pfad(), u"Max"_s, u"pw"_s);
    QVERIFY2(!grund.isEmpty(), "die beschädigte Datei wurde geöffnet");
    if (!meldungEnthaelt.isEmpty())
        QVERIFY2(grund.contains(meldungEnthaelt), qPrintable(grund));
    // Nothing was written: the file as it was, and nothing else beside it.
    QCOMPARE(testhilfe::lesen(pfad()), inhalt);
    QCOMPARE(QDir(m_ordner.path()).entryList(QDir::Files | QDir::Hidden), vorher);
    // The reads of the engine give the same refusal instead of an image.
    const Ladung l = dateiLesen(pfad(), format());
    QVERIFY(!l.ergebnis.ok() || !l.kopf.signaturGueltig());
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
    alleSchluesselVergessen(); // logout

    QCOMPARE(anmelden(pfad(), u"max"_s, u"Falsch"_s), u"verweigert"_s);
    QCOMPARE(kopfLesen(pfad()).ergebnis.status, Status::Verschluesselt);
    QCOMPARE(anmelden(pfad(), u"MAX"_s, u"  Geheim "_s), QString());
    Ladung l = dateiLesen(pfad(), format());
    QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
    QCOMPARE(zellen(l.zeilen), zellen(z));

    // Every save draws a fresh nonce; salt and cost stay (no new derivation).
    QVERIFY(eintraegeSpeichern(pfad(), l.zeilen).ok());
    const QByteArray zweitesMal = testhilfe::lesen(pfad());
    QCOMPARE(zweitesMal.left(36), erstesMal.left(36));
    QVERIFY(zweitesMal.mid(36, 24) != erstesMal.mid(36, 24));
    QVERIFY(einstellungenSpeichern(pfad(), {true, false, true}, u"12"_s).ok());
    alleSchluesselVergessen();
    QCOMPARE(anmelden(pfad(), u"max"_s, u"Geheim"_s), QString());
    l = dateiLesen(pfad(), format());
    QCOMPARE(l.kopf.AutoLogout, std::int16_t(12));
    QCOMPARE(zellen(l.zeilen), zellen(z));
    QCOMPARE(verschluesselungLesen(pfad()).kopf.kosten, container::kleinsteKosten());
}

void TestVerschluesselung::umwandelnHinUndZurueck()
{
    QVERIFY(QFile::copy(Beispiel, pfad()));
    QFile::setPermissions(pfad(), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray klar = testhilfe::lesen(pfad());
    QCOMPARE(verschluesselungAendern(pfad(), u"falsch"_s, container::kleinsteKosten()).status,
             Status::AltesKennwortFalsch);
    QCOMPARE(testhilfe::lesen(pfad()), klar);

    QVERIFY(verschluesselungAendern(pfad(), u"pw"_s, container::kleinsteKosten()).ok());
    QVERIFY(verschluesselungLesen(pfad()).verschluesselt);
    alleSchluesselVergessen();
    QCOMPARE(anmelden(pfad(), u"Max"_s, u"pw"_s), QString());
    QVERIFY(verschluesselungAendern(pfad(), u"pw"_s, std::nullopt).ok());
    QCOMPARE(testhilfe::lesen(pfad()), klar);

    // A file without a master password cannot be encrypted.
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({.kennwort = ""}, {})));
    QCOMPARE(verschluesselungAendern(pfad(), u""_s, container::kleinsteKosten()).status, Status::Ungueltig);
    NeueDatei ohne{u"x"_s, u"Max"_s, u""_s, QDateTime::currentDateTime(), container::kleinsteKosten()};
    QCOMPARE(dateiAnlegen(pfad(), ohne, true).status, Status::Ungueltig);
}

void TestVerschluesselung::kennwortWechselNeuesSalz()
{
    const auto z = zeilen(5, u"e"_s);
    anlegen(z);
    const container::Kopf vorher = verschluesselungLesen(pfad()).kopf;
    Zugangsdaten daten;
    daten.bezeichnung = u"Tresor"_s;
    daten.name = u"Max"_s;
    daten.altesKennwort = u"Geheim"_s;
    daten.neuesKennwort = u"Neu-Geheim"_s;
    QVERIFY(zugangsdatenAendern(pfad(), daten).ok());
    const container::Kopf nachher = verschluesselungLesen(pfad()).kopf;
    QVERIFY(nachher.salz != vorher.salz);
    QCOMPARE(nachher.kosten, vorher.kosten);
    // The new key was kept: the session goes on.
    QCOMPARE(zellen(dateiLesen(pfad(), format()).zeilen), zellen(z));
    alleSchluesselVergessen();
    QCOMPARE(anmelden(pfad(), u"Max"_s, u"Geheim"_s), u"verweigert"_s);
    QCOMPARE(anmelden(pfad(), u"Max"_s, u"Neu-Geheim"_s), QString());

    // Switching off in the same step: plain afterwards, the entries unchanged.
    daten.altesKennwort = u"Neu-Geheim"_s;
    daten.verschluesselung = Zugangsdaten::Art::Entschluesseln;
    QVERIFY(zugangsdatenAendern(pfad(), daten).ok());
    QVERIFY(!verschluesselungLesen(pfad()).verschluesselt);
    QCOMPARE(zellen(dateiLesen(pfad(), format()).zeilen), zellen(z));
    daten.altesKennwort = daten.neuesKennwort;
    daten.verschluesselung = Zugangsdaten::Art::Verschluesseln;
    daten.kosten = container::kleinsteKosten();
    QVERIFY(zugangsdatenAendern(pfad(), daten).ok());
    QVERIFY(verschluesselungLesen(pfad()).verschluesselt);
}

void TestVerschluesselung::ohneSchluesselKeinZugriff()
{
    anlegen(zeilen(2, u"e"_s));
    const QByteArray inhalt = testhilfe::lesen(pfad());
    alleSchluesselVergessen();
    QCOMPARE(dateiPruefen(pfad()).status, Status::Ok);
    QCOMPARE(dateiLesen(pfad(), format()).ergebnis.status, Status::Verschluesselt);
    QCOMPARE(eintraegeSpeichern(pfad(), zeilen(1, u"x"_s)).status, Status::Verschluesselt);
    QCOMPARE(einstellungenSpeichern(pfad(), {}, u"1"_s).status, Status::Verschluesselt);
    QCOMPARE(testhilfe::lesen(pfad()), inhalt);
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
                if (!eintraegeSpeichern(pfad(), i % 2 ? a : b).ok())
                    _exit(1);
            }
        }
        QTest::qSleep(int(QRandomGenerator::global()->bounded(5, 150)));
        QCOMPARE(kill(kind, SIGKILL), 0);
        int status = 0;
        QCOMPARE(waitpid(kind, &status, 0), kind);
        QVERIFY2(WIFSIGNALED(status), "das Kind hat sich vor dem Abbruch beendet");

        // A fresh login after every kill: the file opens with the old or the new rows.
        alleSchluesselVergessen();
        QCOMPARE(anmelden(pfad(), u"Max"_s, u"Geheim"_s), QString());
        const Ladung l = dateiLesen(pfad(), format());
        QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
        QVERIFY(l.zeilen.size() == 3000 || l.zeilen.size() == 2500);
        QCOMPARE(l.zeilen.front()[Spalte::Bezeichnung], l.zeilen.size() == 3000 ? u"a0"_s : u"b0"_s);
    }
}

QTEST_GUILESS_MAIN(TestVerschluesselung)
#include "tst_verschluesselung.moc"
