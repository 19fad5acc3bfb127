// The login flow on encrypted files: a key derivation above the default cost is asked about
// first and runs only after "Ja"; a damaged file and a wrong password get different messages;
// after the logout no copy of the header record with the encoded master password is left in
// the heap, nor of the one a change of the access data wrote.
#include "dateibauer.h"
#include "skriptdialoge.h"

#include "dialoge/zugangmodell.h"
#include "passwortdatei/container.h"
#include "passwortdatei/offenedatei.h"
#include "sitzung/anmeldeablauf.h"
#include "sitzung/zugangsaenderung.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Qt::Literals::StringLiterals;
using plattform::Antwort;
using namespace passwortdatei;

namespace {

const QString Kennwort = u"Schatz-Kiste-4711"_s;
// Used by the heap search alone, before and after a change of the access data.
const QString KennwortDerSuche = u"Truhe-Schloss-815"_s;
const QString NeuesKennwortDerSuche = u"Kasten-Riegel-271"_s;

class StillesFenster final : public sitzung::AnmeldeFenster
{
public:
    void optionAnwenden(int) override {}
    void nachDemOeffnen() override {}
    void darstellen() override {}
};

// The login flow with its window's state and ports, on heap memory as in the program.
struct Umgebung
{
    Umgebung()
    {
        einstellungen.schreibenMehrere(
            {{{u"Pfad"_s, u"InitDir"_s}, dir.path()}, {{u"Pfad"_s, u"File"_s}, u"k.passwort"_s}});
    }
    QTemporaryDir dir;
    QString pfad = dir.filePath(u"k.passwort"_s);
    plattform::Einstellungen einstellungen{dir.filePath(u"Tresoria.ini"_s)};
    testhilfe::SkriptDialoge dialoge;
    testhilfe::FesteUhr uhr;
    sitzung::UebersichtZustand zustand;
    StillesFenster fenster;
    sitzung::ListenModell liste;
    sitzung::Eintragsspeicher speicher{liste, dialoge};
    sitzung::Anmeldeablauf ablauf{zustand, fenster, einstellungen, dialoge, uhr, liste, speicher};
    bool angemeldet() const { return zustand.LabelInfo_aktiv; }
};

// An encrypted file of user Max with two entries, written by a child process, so that no copy of
// its header is made in this one.
bool verschluesseltAnlegen(const QString& pfad, container::KdfKosten kosten, const QString& kennwort = Kennwort)
{
    const pid_t kind = fork();
    if (kind < 0)
        return false;
    if (kind == 0) {
        NeueDatei neu{u"Tresor"_s, u"Max"_s, kennwort, QDateTime::currentDateTime(), kosten};
        std::vector<Zeile> zeilen(2);
        zeilen[0][Spalte::Bezeichnung] = u"Bank"_s;
        zeilen[1][Spalte::Bezeichnung] = u"Post"_s;
        for (Zeile& z : zeilen)
            z.datum = datumsWert(QDate(2026, 12, 5));
        OffeneDatei datei(pfad);
        _exit(datei.anlegen(neu, true).ok() && datei.eintraegeSpeichern(zeilen).ok() ? 0 : 1);
    }
    int status = 0;
    return waitpid(kind, &status, 0) == kind && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// How often nadel stands in this process's heap: the [heap] mapping and the anonymous read-write
// mappings (the allocator's, under the address sanitizer too), read through /proc/self/mem into
// a mapping of its own that the search leaves out.
int fundstellen(const char* nadelText, std::size_t n)
{
    constexpr std::size_t Stueck = 1u << 20;
    // Inaccessible pages on both sides keep the mapping from merging with a neighbour.
    const std::size_t seite = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t nutz = (Stueck + 2 * n + seite - 1) / seite * seite;
    auto* karte = static_cast<char*>(mmap(nullptr, nutz + 2 * seite, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (karte == MAP_FAILED)
        return -1;
    char* nadel = karte + seite; // the needle itself, then the piece read
    if (mprotect(nadel, nutz, PROT_READ | PROT_WRITE) != 0)
        return -1;
    char* puffer = nadel + n;
    std::memcpy(nadel, nadelText, n);
    const int mem = open("/proc/self/mem", O_RDONLY);
    std::ifstream karten("/proc/self/maps");
    int treffer = 0;
    std::string zeile;
    while (std::getline(karten, zeile)) {
        std::istringstream felder(zeile);
        std::string bereich, rechte, versatz, geraet, inode, name;
        felder >> bereich >> rechte >> versatz >> geraet >> inode;
        std::getline(felder >> std::ws, name);
        const std::size_t strich = bereich.find('-');
        const auto anfang = std::stoull(bereich.substr(0, strich), nullptr, 16);
        const auto ende = std::stoull(bereich.substr(strich + 1), nullptr, 16);
        if (rechte.rfind("rw", 0) != 0 || !(name.empty() || name == "[heap]") || ende - anfang > (1ull << 30) ||
            anfang == reinterpret_cast<std::uintptr_t>(nadel))
            continue;
        for (auto p = anfang; p < ende; p += Stueck) {
            const std::size_t laenge = std::size_t(std::min<unsigned long long>(Stueck + n - 1, ende - p));
            const ssize_t gelesen = pread(mem, puffer, laenge, off_t(p));
            if (gelesen < ssize_t(n))
                continue;
            for (const char* f = puffer;
                 (f = static_cast<const char*>(memmem(f, std::size_t(gelesen) - std::size_t(f - puffer), nadel, n)));
                 ++f) {
                if (std::size_t(f - puffer) < Stueck) // a match in the overlap counts in the next piece
                    ++treffer;
            }
        }
    }
    close(mem);
    munmap(karte, nutz + 2 * seite);
    return treffer;
}

// The encoded master password as the header record holds it (each character times 7), kept on
// the stack so that the search does not find it in the heap.
using Nadel = std::array<char, 34>;
Nadel kodiertesKennwort(const QString& kennwort)
{
    Nadel nadel{};
    for (qsizetype i = 0; i < kennwort.size() && i < 17; ++i) {
        const int code = kennwort[i].unicode() * 7;
        nadel[std::size_t(2 * i)] = char(code & 0xff);
        nadel[std::size_t(2 * i + 1)] = char(code >> 8);
    }
    return nadel;
}

// fundstellen in a child, which sees this process's memory as it is now.
template <std::size_t N> int fundstellenImKind(const std::array<char, N>& nadel)
{
    const pid_t kind = fork();
    if (kind == 0)
        _exit(std::min(fundstellen(nadel.data(), nadel.size()), 100) + 1);
    int status = 0;
    if (kind < 0 || waitpid(kind, &status, 0) != kind || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) - 1;
}

} // namespace

class TestAnmeldeablauf : public QObject
{
    Q_OBJECT

private slots:
    void hoheKostenErstFragen();
    void beschaedigtOderFalsch_data();
    void beschaedigtOderFalsch();
    void kopfsatzNachAbmeldungGewischt();
    void schluesselNachAbmeldungFort();
};

void TestAnmeldeablauf::hoheKostenErstFragen()
{
    // 4 passes are more than the default's 3: the question comes before the login dialog, and
    // without "Ja" no key is derived and no password asked for.
    auto u = std::make_unique<Umgebung>();
    QVERIFY(verschluesseltAnlegen(u->pfad, {4, 1024}));
    const QString frage = u"Diese Datei verlangt 1 MiB und 4 Durchgänge; das kann "_s;
    const std::uint64_t vorher = container::ableitungen();
    u->dialoge.erwarten(frage, Antwort::Nein);
    u->ablauf.oeffnen();
    QVERIFY2(u->dialoge.fehler.isEmpty(), qPrintable(u->dialoge.fehler.join(u'\n')));
    QCOMPARE(u->dialoge.anmeldungenGezeigt, 0);
    QVERIFY(!u->angemeldet());
    QCOMPARE(container::ableitungen(), vorher);
    const plattform::Meldung& gefragt = u->dialoge.gezeigt.back();
    QVERIFY(gefragt.text.endsWith(u" dauern. Fortfahren?"_s));
    QCOMPARE(gefragt.knoepfe, plattform::Knoepfe::JaNein);
    QCOMPARE(gefragt.standard, Antwort::Nein);

    u->dialoge.erwarten(frage, Antwort::Ja);
    u->dialoge.anmelden(u"max"_s, Kennwort);
    u->ablauf.oeffnen();
    QVERIFY2(u->dialoge.fehler.isEmpty(), qPrintable(u->dialoge.fehler.join(u'\n')));
    QVERIFY(u->angemeldet());
    QCOMPARE(u->zustand.Label_Anmeldung[2], u"2"_s);
    QCOMPARE(container::ableitungen(), vorher + 1);

    // At the default cost nobody is asked.
    u->ablauf.sitzungSetzen(false);
    QVERIFY(verschluesseltAnlegen(u->pfad, container::kleinsteKosten()));
    u->dialoge.anmelden(u"max"_s, Kennwort);
    u->ablauf.oeffnen();
    QVERIFY2(u->dialoge.fehler.isEmpty(), qPrintable(u->dialoge.fehler.join(u'\n')));
    QVERIFY(u->angemeldet());
}

void TestAnmeldeablauf::beschaedigtOderFalsch_data()
{
    QTest::addColumn<int>("kippen"); // the byte flipped from the end (negative) or start; 0 none
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<QString>("meldung");
    const QString verweigert = u"Benuztername oder/und Kennwort falsch. Zugang verweigert!"_s;
    QTest::newRow("falsches Kennwort") << 0 << u"schatz-kiste-4711"_s << verweigert;
    QTest::newRow("Marke") << -1 << Kennwort << u"beschädigt: das Master-Passwort stimmt"_s;
    QTest::newRow("Chiffrat") << -1000 << Kennwort << u"beschädigt: das Master-Passwort stimmt"_s;
}

void TestAnmeldeablauf::beschaedigtOderFalsch()
{
    QFETCH(int, kippen);
    QFETCH(QString, kennwort);
    QFETCH(QString, meldung);
    auto u = std::make_unique<Umgebung>();
    QVERIFY(verschluesseltAnlegen(u->pfad, container::kleinsteKosten()));
    QByteArray datei = testhilfe::lesen(u->pfad);
    if (kippen != 0) {
        const qsizetype i = kippen < 0 ? datei.size() + kippen : kippen;
        datei[i] = char(datei[i] ^ 1);
        QVERIFY(testhilfe::schreiben(u->pfad, datei));
    }
    u->dialoge.erwarten(meldung);
    u->dialoge.anmelden([kennwort](sitzung::AnmeldungModell& m) {
        m.nameSetzen(u"Max"_s);
        m.kennwortSetzen(kennwort);
        m.cmdOkay();
        QVERIFY(!m.geschlossen());
        m.cmdAbbruch();
    });
    u->ablauf.oeffnen();
    QVERIFY2(u->dialoge.fehler.isEmpty(), qPrintable(u->dialoge.fehler.join(u'\n')));
    QVERIFY(!u->angemeldet());
    QCOMPARE(testhilfe::lesen(u->pfad), datei);
}

void TestAnmeldeablauf::kopfsatzNachAbmeldungGewischt()
{
    const Nadel nadel = kodiertesKennwort(KennwortDerSuche);
    const Nadel neueNadel = kodiertesKennwort(NeuesKennwortDerSuche);
    auto u = std::make_unique<Umgebung>();
    QVERIFY(verschluesseltAnlegen(u->pfad, container::kleinsteKosten(), KennwortDerSuche));
    QCOMPARE(fundstellenImKind(nadel), 0);

    // Login, the entries, an option stored into the file, the logout.
    // Deriving the key and encrypting the whole file run on another thread while the window waits.
    const QString ableiten = u"Schlüssel wird abgeleitet …"_s;
    u->dialoge.anmelden(u"Max"_s, KennwortDerSuche);
    u->ablauf.oeffnen();
    QVERIFY(u->angemeldet());
    QCOMPARE(u->dialoge.beschaeftigtZeilen, QStringList{ableiten});
    QCOMPARE(u->zustand.Label_Anmeldung[2], u"2"_s);
    QVERIFY(fundstellenImKind(nadel) > 0); // the search finds the header while it is in use
    u->zustand.option(sitzung::Option::Fettschrift).wert = true;
    u->ablauf.einstellungenSpeichern();
    QCOMPARE(u->dialoge.beschaeftigtZeilen.last(), u"Die verschlüsselte Datei wird gespeichert …"_s);

    // A new master password through the access-data dialog, the entries read again.
    u->dialoge.skript<dialoge::ZugangModell>([](dialoge::ZugangModell& m) {
        m.kennwortAltSetzen(KennwortDerSuche);
        m.kennwortSetzen(0, NeuesKennwortDerSuche);
        m.kennwortSetzen(1, NeuesKennwortDerSuche);
        m.cmdOkay();
    });
    u->dialoge.erwarten(u"Geänderte Zugangsdaten wurden übernommen."_s);
    QVERIFY(sitzung::Zugangsaenderung(u->dialoge).ausfuehren(*u->zustand.offeneDatei, false));
    QCOMPARE(u->dialoge.beschaeftigtZeilen.size(), 3);
    QCOMPARE(u->dialoge.beschaeftigtZeilen.last(), ableiten);
    u->ablauf.eintraegeLaden();
    QCOMPARE(u->liste.anzahl(), 2);
    QVERIFY(fundstellenImKind(neueNadel) > 0);
    u->ablauf.sitzungSetzen(false);
    QVERIFY2(u->dialoge.fehler.isEmpty(), qPrintable(u->dialoge.fehler.join(u'\n')));
    QCOMPARE(fundstellenImKind(nadel), 0);
    QCOMPARE(fundstellenImKind(neueNadel), 0);
}

void TestAnmeldeablauf::schluesselNachAbmeldungFort()
{
    // The derived key is the session file's: in memory from the login to the logout, nowhere after.
    auto u = std::make_unique<Umgebung>();
    QVERIFY(verschluesseltAnlegen(u->pfad, container::kleinsteKosten(), KennwortDerSuche));
    std::array<char, container::SchluesselLaenge> nadel{};
    {
        const container::Kopf kopf = OffeneDatei(u->pfad).verschluesselungLesen().kopf;
        const auto schluessel = container::ableiten(KennwortDerSuche, kopf.kosten, kopf.salz);
        QVERIFY(schluessel);
        std::memcpy(nadel.data(), schluessel->bytes.daten(), nadel.size());
    }
    QCOMPARE(fundstellenImKind(nadel), 0);
    u->dialoge.anmelden(u"Max"_s, KennwortDerSuche);
    u->ablauf.oeffnen();
    QVERIFY(u->angemeldet());
    QVERIFY(u->zustand.angemeldet() && u->zustand.offeneDatei->hatSchluessel());
    QVERIFY(fundstellenImKind(nadel) > 0);
    u->ablauf.sitzungSetzen(false);
    QVERIFY(!u->zustand.angemeldet());
    QVERIFY2(u->dialoge.fehler.isEmpty(), qPrintable(u->dialoge.fehler.join(u'\n')));
    QCOMPARE(fundstellenImKind(nadel), 0);
}

QTEST_GUILESS_MAIN(TestAnmeldeablauf)
#include "tst_anmeldeablauf.moc"
