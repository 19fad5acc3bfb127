// Encrypted password files against plain ones of the same entries, in the same run: the key
// derivation at the default cost, login to the shown list, the safe rewrite and the peak memory
// of a fresh process that logs in. Arguments: the plain benchmark files (user max, password
// geheim) that bench/laufen.sh wrote; each gets an encrypted copy.
#include "prozessstarter.h"
#include "tabelle.h"

#include "passwortdatei/container.h"
#include "passwortdatei/offenedatei.h"
#include "sitzung/listenmodell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <malloc.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;


namespace {

constexpr int Runden = 5;
const QString Kennwort = u"geheim"_s;

[[noreturn]] void abbrechen(const char* was)
{
    std::fprintf(stderr, "tresoria-bench-krypto: %s\n", was);
    std::exit(1);
}

double msSeit(const QElapsedTimer& uhr)
{
    return uhr.nsecsElapsed() / 1e6;
}

// What the program does from the login dialog's OK to the list: the key (encrypted files), the
// header and its login check, the entries, the list model. ableitungMs: the time of the key
// derivation within it (0 for a plain file).
void anmeldenBisZurListe(const QString& pfad, double* ableitungMs = nullptr)
{
    OffeneDatei datei(pfad);
    const Verschluesselung v = datei.verschluesselungLesen();
    if (v.verschluesselt) {
        QElapsedTimer uhr;
        uhr.start();
        std::shared_ptr<const container::Schluessel> schluessel =
            container::ableiten(Kennwort, v.kopf.kosten, v.kopf.salz);
        if (ableitungMs)
            *ableitungMs = msSeit(uhr);
        if (!datei.entsperren(std::move(schluessel)).ok())
            abbrechen("entsperren");
    }
    const KopfErgebnis k = datei.kopfLesen();
    if (!k.ergebnis.ok() || !zugangPruefen(k.kopf, u"max"_s, Kennwort))
        abbrechen("Anmeldung");
    Ladung l = datei.eintraegeLesen(k.kopf.DatenbankID);
    if (!l.ergebnis.ok() || l.zeilen.empty())
        abbrechen("Einträge");
    sitzung::ListenModell liste;
    liste.zeilenSetzen(std::move(l.zeilen));
}

// Starts the measured processes; made at the start of main, before this process holds any data.
bench::Prozessstarter* g_starter = nullptr;

// Peak resident memory (MiB) of a fresh process of this program that logs in to the file.
double anmeldeSpitzeMib(const QString& pfad)
{
    const bench::Lauf l = g_starter->laufen(QFile::encodeName(QCoreApplication::applicationFilePath()),
                                            {"--anmelden", QFile::encodeName(pfad)}, {});
    if (l.status != 0)
        abbrechen("Anmeldeprozess schlug fehl");
    return l.spitzeKb / 1024.0;
}

void messen(const QString& klar, const QString& ordner)
{
    const QString verschluesselt = ordner + u"/verschluesselt.passwort"_s;
    QFile::remove(verschluesselt);
    if (!QFile::copy(klar, verschluesselt) ||
        !OffeneDatei(verschluesselt).verschluesselungAendern(Kennwort, container::StandardKosten).ok())
        abbrechen("verschlüsselte Kopie");
    const Ladung ladung = OffeneDatei(klar).laden();
    const long eintraege = long(ladung.zeilen.size());
    const double mib = QFileInfo(klar).size() / 1048576.0;

    // Login to the list; the encrypted one with and without its key derivation (timed inside
    // the same round).
    bench::Reihe ohneAbleitung;
    const auto [klarAnmelden, kryptoAnmelden] = bench::paarweise(
        Runden,
        [&] {
            QElapsedTimer uhr;
            uhr.start();
            anmeldenBisZurListe(klar);
            return msSeit(uhr);
        },
        [&] {
            double ableitung = 0;
            QElapsedTimer uhr;
            uhr.start();
            anmeldenBisZurListe(verschluesselt, &ableitung);
            const double ms = msSeit(uhr);
            ohneAbleitung.werte.push_back(ms - ableitung);
            return ms;
        });
    bench::zeileDrucken(
        bench::absolut("Anmelden → Liste verschlüsselt (mit Ableitung)", eintraege, mib, kryptoAnmelden));
    bench::zeileDrucken(bench::verglichen("Anmelden → Liste verschl. ohne Ableitung", eintraege, mib, ohneAbleitung,
                                          "Anmelden → Liste unverschl.", klarAnmelden, 1.3));

    // The safe rewrite of the same rows, with the key kept as after the login.
    OffeneDatei offen(verschluesselt);
    if (!offen.entsperren(Kennwort).ok())
        abbrechen("entsperren");
    const auto [klarSchreiben, kryptoSchreiben] = bench::paarweise(
        Runden,
        [&] {
            QElapsedTimer uhr;
            uhr.start();
            if (!OffeneDatei(klar).eintraegeSpeichern(ladung.zeilen).ok())
                abbrechen("Neuschreiben");
            return msSeit(uhr);
        },
        [&] {
            QElapsedTimer uhr;
            uhr.start();
            if (!offen.eintraegeSpeichern(ladung.zeilen).ok())
                abbrechen("Neuschreiben verschlüsselt");
            return msSeit(uhr);
        });
    offen.schliessen();
    bench::zeileDrucken(bench::verglichen("Sicheres Neuschreiben verschlüsselt", eintraege, mib, kryptoSchreiben,
                                          "Sicheres Neuschreiben unverschl.", klarSchreiben, 1.5));

    // Peak memory of a fresh process: the encrypted one less the derivation's memory.
    const double kdfMib = container::StandardKosten.speicherKiB / 1024.0;
    const auto [klarSpitze, kryptoSpitze] = bench::paarweise(
        3, [&] { return anmeldeSpitzeMib(klar); }, [&] { return anmeldeSpitzeMib(verschluesselt) - kdfMib; });
    bench::zeileDrucken(bench::verglichen("Spitze Anmelden verschl. − KDF-Speicher", eintraege, mib, kryptoSpitze,
                                          "Spitze Anmelden unverschl.", klarSpitze, 1, "MiB"));
    QFile::remove(verschluesselt);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--anmelden") == 0) {
        QCoreApplication app(argc, argv);
        anmeldenBisZurListe(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    // Before anything is allocated (see prozessstarter.h).
    bench::Prozessstarter starter;
    g_starter = &starter;
    QCoreApplication app(argc, argv);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    // The key derivation at the default cost, on its own.
    bench::Reihe ableitung;
    for (int i = 0; i < Runden; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        if (!container::neuAbleiten(Kennwort, container::StandardKosten))
            abbrechen("Schlüsselableitung");
        ableitung.werte.push_back(msSeit(uhr));
    }
    bench::zeileDrucken(bench::absolut("Schlüsselableitung Argon2id (3 Durchgänge, 256 MiB)", 0, 0, ableitung));

    QTemporaryDir dir;
    for (int i = 1; i < argc; ++i)
        messen(QString::fromLocal8Bit(argv[i]), dir.path());
    return 0;
}
