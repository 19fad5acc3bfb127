// Benchmarks of the password-file engine and of tresoria-cli, each against the plain work on the
// same file, measured in the same rounds with the order alternating:
// - reading + decoding against a plain read in 1 MiB blocks (as cat reads), both cold: the file's
//   pages are dropped from the page cache before every read;
// - tresoria-cli ls (text and --json, output into a pipe) against a process that only decodes the
//   same file (tresoria-bench --dekodieren): both are whole processes, started alike, each with
//   fresh memory, so that the ratio shows what listing costs on top of the decoding;
// - tresoria-cli ls against a fresh process that only reads the file from the page cache;
// - tresoria-cli show of one entry against ls, and tresoria-cli add against a fresh process that
//   decodes the file and rewrites it once safely, each with its own peak memory;
// - the safe rewrite against writing the same bytes once with fsync;
// - tresoria-cli import of a KeePass XML of the file's entries against a process that parses the
//   XML and rewrites a file of the same entries once (the least an import does), and its peak
//   memory against the XML and the resulting file;
// - importing the file's entries from a KeePassXC CSV into an empty file (reading, mapping, the
//   survival report, one safe rewrite) against decoding the file plus one safe rewrite of it, and
//   exporting the decoded rows as CSV and as KeePass XML (0600, safe rewrite) against the decoding.
// Searching and sorting are reported in absolute figures, the peak memory of decoding (a fresh
// process that decodes, less one that does nothing) against the file size. Freed memory stays in this process
// (mallopt), so that the rounds do not differ by whether the allocator gave pages back to the system and has to fault
// them in again (expensive in a virtual machine).
//
//   tresoria-bench --datei PFAD N   writes a file of N entries (user max, password geheim)
//   tresoria-bench --kopf           prints the table header
//   tresoria-bench DATEI...         measures each file
//   tresoria-bench                  writes and measures 1 000, 10 000 and 100 000 entries
#include "prozessstarter.h"
#include "tabelle.h"

#include "dialoge/passwortbericht.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"
#include "sitzung/eintragsliste.h"
#include "sitzung/listenmodell.h"
#include "sitzung/zusammenfuehrung.h"
#include "umzug/export.h"
#include "umzug/quellen.h"
#include "umzug/ueberlebensbericht.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

extern char** environ;

namespace {

constexpr int Runden = 7;

[[noreturn]] void abbrechen(const char* was)
{
    std::fprintf(stderr, "tresoria-bench: %s\n", was);
    std::exit(1);
}

double msSeit(const QElapsedTimer& uhr)
{
    return uhr.nsecsElapsed() / 1e6;
}

// Rows with the labels in an order that is not the sorted one, as a grown file has them.
std::vector<passwortdatei::Zeile> beispielZeilen(int anzahl)
{
    std::vector<passwortdatei::Zeile> z;
    z.reserve(std::size_t(anzahl));
    const passwortdatei::DatumsFormat format;
    for (int i = 0; i < anzahl; ++i) {
        const QString n = QString::number((qint64(i) * 7919) % anzahl);
        z.push_back({u"Zugang "_s + n, u"Internet"_s, u"benutzer"_s + n, u"Kennwort!"_s + n, u"KD-"_s + n,
                     u"https://www.beispiel"_s + n + u".de/anmelden"_s, u"name"_s + n + u"@beispiel.de"_s,
                     u"Notiz zu Eintrag "_s + n + u", mit etwas mehr Text darin"_s,
                     format.zelle(QDate(2020, 1, 1).addDays(i % 2000))});
    }
    return z;
}

bool dateiSchreiben(const QString& pfad, int anzahl)
{
    QFile::remove(pfad);
    return passwortdatei::OffeneDatei(pfad).anlegen({u"Benchmark"_s, u"max"_s, u"geheim"_s}, true).ok() &&
           passwortdatei::OffeneDatei(pfad).eintraegeSpeichern(beispielZeilen(anzahl)).ok();
}

// Drops the file's pages from the page cache (they are clean: the engine fsyncs what it writes)
// and returns the share of pages still resident afterwards.
double kaltMachen(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY);
    if (fd < 0)
        abbrechen("Datei nicht lesbar");
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    const auto groesse = std::size_t(QFileInfo(pfad).size());
    double anteil = 0;
    if (void* karte = ::mmap(nullptr, groesse, PROT_READ, MAP_SHARED, fd, 0); karte != MAP_FAILED) {
        const long seite = ::sysconf(_SC_PAGESIZE);
        std::vector<unsigned char> da((groesse + std::size_t(seite) - 1) / std::size_t(seite));
        if (::mincore(karte, groesse, da.data()) == 0 && !da.empty())
            anteil = double(std::count_if(da.begin(), da.end(), [](unsigned char c) { return c & 1; })) / da.size();
        ::munmap(karte, groesse);
    }
    ::close(fd);
    return anteil;
}

QByteArray einlesen(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY);
    QByteArray b(qsizetype(QFileInfo(pfad).size()), Qt::Uninitialized);
    qsizetype gelesen = 0;
    while (gelesen < b.size()) {
        const ssize_t n = ::read(fd, b.data() + gelesen, size_t(b.size() - gelesen));
        if (n <= 0)
            abbrechen("Lesen fehlgeschlagen");
        gelesen += n;
    }
    ::close(fd);
    return b;
}

// The plain read the decoding is compared with: the whole file in 1 MiB blocks into one buffer,
// as cat reads (the engine reads in blocks of the same size).
qint64 blockweiseLesen(const QString& pfad)
{
    static std::vector<char> puffer(std::size_t(1) << 20);
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY);
    if (fd < 0)
        abbrechen("Datei nicht lesbar");
    qint64 summe = 0;
    for (ssize_t n; (n = ::read(fd, puffer.data(), puffer.size())) > 0;)
        summe += n;
    ::close(fd);
    if (summe != QFileInfo(pfad).size())
        abbrechen("Lesen fehlgeschlagen");
    return summe;
}

void schreibenMitFsync(const QString& pfad, const QByteArray& inhalt)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    qsizetype geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.constData() + geschrieben, size_t(inhalt.size() - geschrieben));
        if (n <= 0)
            abbrechen("Schreiben fehlgeschlagen");
        geschrieben += n;
    }
    ::fsync(fd);
    ::close(fd);
}

// Starts the measured programs; made at the start of main, before this process holds any data.
bench::Prozessstarter* g_starter = nullptr;

// A whole process started fresh (prozessstarter.h), the password on its input, its output read
// from a pipe as a following program would.
bench::Lauf prozessLaufen(const QByteArray& programm, const QList<QByteArray>& argumente)
{
    const bench::Lauf l = g_starter->laufen(programm, argumente, "geheim\n");
    if (l.status != 0)
        abbrechen(argumente.isEmpty() ? "Prozess schlug fehl" : argumente.first().constData());
    return l;
}

// What decoding adds to the peak resident memory: the peak of a fresh process that decodes the
// file less that of the same program started to do nothing.
double dekodierSpitzeMib(const QString& pfad)
{
    const QByteArray programm = QFile::encodeName(QCoreApplication::applicationFilePath());
    const long leer = prozessLaufen(programm, {"--leer"}).spitzeKb;
    const long dekodiert = prozessLaufen(programm, {"--dekodieren", QFile::encodeName(pfad)}).spitzeKb;
    return double(dekodiert - leer) / 1024.0;
}

void messen(const QString& pfad, const QString& ordner)
{
    const double mib = QFileInfo(pfad).size() / 1048576.0;
    const auto dekodieren = [&pfad](long* anzahl = nullptr) {
        QElapsedTimer uhr;
        uhr.start();
        passwortdatei::Ladung l = passwortdatei::OffeneDatei(pfad).laden();
        const double ms = msSeit(uhr);
        if (!l.ergebnis.ok() || l.zeilen.empty())
            abbrechen("Datei nicht dekodierbar");
        if (anzahl)
            *anzahl = long(l.zeilen.size());
        return ms; // the rows are freed outside the timing
    };
    long eintraege = 0;
    dekodieren(&eintraege);
    const auto zeile = [&](const std::string& was, const bench::Reihe& werte) {
        bench::zeileDrucken(bench::absolut(was, eintraege, mib, werte));
    };
    const auto vergleich = [&](const std::string& was, const bench::Reihe& werte, const std::string& bezug,
                               const bench::Reihe& bezugWerte, double ziel) {
        bench::zeileDrucken(bench::verglichen(was, eintraege, mib, werte, bezug, bezugWerte, ziel));
    };

    // Cold: the file comes from the disk for the plain read and for the decoding alike.
    double nochDa = 0;
    const auto [kaltLesen, kaltDekodieren] = bench::paarweise(
        Runden,
        [&] {
            nochDa = std::max(nochDa, kaltMachen(pfad));
            QElapsedTimer uhr;
            uhr.start();
            blockweiseLesen(pfad);
            return msSeit(uhr);
        },
        [&] {
            nochDa = std::max(nochDa, kaltMachen(pfad));
            return dekodieren();
        });
    zeile("Lesen kalt (read, 1-MiB-Blöcke)", kaltLesen);
    vergleich("Lesen + Dekodieren kalt", kaltDekodieren, "Lesen kalt", kaltLesen, 5);
    if (nochDa > 0.01)
        std::printf("  Hinweis: %.0f %% der Seiten blieben im Seitencache (kalt nur zum Teil)\n", nochDa * 100);

    // Warm: decoding in this process, for comparison with the window's figures.
    blockweiseLesen(pfad);
    bench::Reihe warmDekodieren;
    for (int i = 0; i < Runden; ++i)
        warmDekodieren.werte.push_back(dekodieren());
    zeile("Lesen + Dekodieren warm (im Prozess)", warmDekodieren);

    // tresoria-cli ls against a process that decodes the same file and writes nothing.
    bench::Lauf spitze;
    const QByteArray datei = QFile::encodeName(pfad);
    const auto nurDekodieren = [&] {
        return prozessLaufen(QFile::encodeName(QCoreApplication::applicationFilePath()), {"--dekodieren", datei}).ms;
    };
    const auto cliLs = [&](const QList<QByteArray>& extra) {
        return [&, extra] {
            const bench::Lauf p = prozessLaufen(TRESORIA_CLI, QList<QByteArray>{"ls", datei, "-u", "max"} + extra);
            if (p.ausgabeBytes < eintraege)
                abbrechen("tresoria-cli ls gab zu wenig aus");
            spitze.spitzeKb = std::max(spitze.spitzeKb, p.spitzeKb);
            return p.ms;
        };
    };
    const auto [prozessDekodieren, lsText] = bench::paarweise(Runden, nurDekodieren, cliLs({}));
    const auto [prozessDekodieren2, lsJson] = bench::paarweise(Runden, nurDekodieren, cliLs({"--json"}));
    bench::Reihe beideBezuege = prozessDekodieren;
    beideBezuege.werte.insert(beideBezuege.werte.end(), prozessDekodieren2.werte.begin(),
                              prozessDekodieren2.werte.end());
    zeile("Dekodieren (eigener Prozess)", beideBezuege);
    vergleich("tresoria-cli ls (Ausgabe in Pipe)", lsText, "Dekodieren (eig. Prozess)", prozessDekodieren, 1.5);
    vergleich("tresoria-cli ls --json (Ausgabe in Pipe)", lsJson, "Dekodieren (eig. Prozess)", prozessDekodieren2, 1.5);

    // tresoria-cli ls against a fresh process that only reads the file from the page cache in
    // 1 MiB blocks (tresoria-bench --lesen): the floor of any listing.
    const auto [prozessLesen, lsGegenLesen] = bench::paarweise(
        Runden,
        [&] {
            return prozessLaufen(QFile::encodeName(QCoreApplication::applicationFilePath()), {"--lesen", datei}).ms;
        },
        cliLs({}));
    vergleich("tresoria-cli ls gegen Lesen", lsGegenLesen, "Lesen warm (eig. Prozess)", prozessLesen, 3);

    // tresoria-cli show of one entry in the middle of the file against ls of all of them, both fresh
    // processes: finding one entry visits the rows as ls does and keeps only the one it prints.
    const QByteArray mitte = "Zugang " + QByteArray::number(eintraege / 2);
    bench::Lauf showSpitze;
    const auto [lsFuerShow, cliShow] = bench::paarweise(
        Runden,
        [&] {
            const bench::Lauf p = prozessLaufen(TRESORIA_CLI, {"ls", datei, "-u", "max"});
            spitze.spitzeKb = std::max(spitze.spitzeKb, p.spitzeKb);
            return p.ms;
        },
        [&] {
            const bench::Lauf p = prozessLaufen(TRESORIA_CLI, {"show", datei, mitte, "-u", "max"});
            if (p.ausgabeBytes == 0)
                abbrechen("tresoria-cli show gab nichts aus");
            showSpitze.spitzeKb = std::max(showSpitze.spitzeKb, p.spitzeKb);
            return p.ms;
        });
    vergleich("tresoria-cli show (ein Eintrag)", cliShow, "tresoria-cli ls", lsFuerShow, 1);
    bench::zeileDrucken(bench::verglichen("Spitze tresoria-cli show", eintraege, mib, {{showSpitze.spitzeKb / 1024.0}},
                                          "Spitze tresoria-cli ls", {{spitze.spitzeKb / 1024.0}}, 1, "MiB"));

    // tresoria-cli add of one entry against a fresh process that decodes the file and rewrites it
    // once safely (tresoria-bench --neuschreiben), both on the same copy of the file.
    const QString kopieAdd = ordner + u"/add.passwort"_s;
    QFile::remove(kopieAdd);
    if (!QFile::copy(pfad, kopieAdd))
        abbrechen("Kopie für add");
    const QByteArray dateiAdd = QFile::encodeName(kopieAdd);
    bench::Lauf addSpitze;
    int hinzugefuegt = 0;
    const auto [dekodierenNeuschreiben, cliAdd] = bench::paarweise(
        Runden,
        [&] {
            return prozessLaufen(QFile::encodeName(QCoreApplication::applicationFilePath()),
                                 {"--neuschreiben", dateiAdd})
                .ms;
        },
        [&] {
            const bench::Lauf p = prozessLaufen(TRESORIA_CLI, {"add", dateiAdd, "-u", "max", "--label",
                                                               "Neu " + QByteArray::number(++hinzugefuegt),
                                                               "--category", "Internet", "--username", "neu", "-q"});
            addSpitze.spitzeKb = std::max(addSpitze.spitzeKb, p.spitzeKb);
            return p.ms;
        });
    QFile::remove(kopieAdd);
    vergleich("tresoria-cli add (ein Eintrag)", cliAdd, "Dekodieren + Neuschreiben (eig. Proz.)",
              dekodierenNeuschreiben, 1.5);
    bench::zeileDrucken(bench::verglichen("Spitze tresoria-cli add", eintraege, mib, {{addSpitze.spitzeKb / 1024.0}},
                                          "Dateigröße", {{mib}}, 2, "MiB"));

    // The safe rewrite against writing the same bytes once with fsync.
    const QByteArray bytes = einlesen(pfad);
    const std::vector<passwortdatei::Zeile> zeilen = passwortdatei::OffeneDatei(pfad).laden().zeilen;
    const QString kopie = ordner + u"/kopie.bin"_s;
    const auto [schreiben, neuSchreiben] = bench::paarweise(
        Runden,
        [&] {
            QElapsedTimer uhr;
            uhr.start();
            schreibenMitFsync(kopie, bytes);
            return msSeit(uhr);
        },
        [&] {
            QElapsedTimer uhr;
            uhr.start();
            if (!passwortdatei::OffeneDatei(pfad).eintraegeSpeichern(zeilen).ok())
                abbrechen("Neuschreiben fehlgeschlagen");
            return msSeit(uhr);
        });
    QFile::remove(kopie);
    zeile("Schreiben + fsync (einfach)", schreiben);
    vergleich("Sicheres Neuschreiben", neuSchreiben, "Schreiben + fsync", schreiben, 2);

    // Import: a KeePassXC CSV of the same entries into an empty file, against decoding the file
    // plus its safe rewrite, the work an import is at least made of.
    const QByteArray csv = umzug::csvSchreiben(zeilen);
    const QString leer = ordner + u"/import.passwort"_s;
    const passwortdatei::DatumsFormat datumsFormat;
    const auto [dekodierenUndSchreiben, importieren] = bench::paarweise(
        Runden,
        [&] {
            QElapsedTimer uhr;
            uhr.start();
            passwortdatei::Ladung l = passwortdatei::OffeneDatei(pfad).laden();
            if (!passwortdatei::OffeneDatei(pfad).eintraegeSpeichern(l.zeilen).ok())
                abbrechen("Neuschreiben fehlgeschlagen");
            return msSeit(uhr);
        },
        [&] {
            QFile::remove(leer);
            if (!passwortdatei::OffeneDatei(leer).anlegen({u"Import"_s, u"max"_s, u"geheim"_s}, true).ok())
                abbrechen("leere Datei");
            QElapsedTimer uhr;
            uhr.start();
            const umzug::Einlesung ein = umzug::einlesen(csv);
            const passwortdatei::Ladung vorhanden = passwortdatei::OffeneDatei(leer).laden();
            const umzug::Bericht bericht = umzug::berichtErstellen(ein.eintraege, vorhanden.zeilen);
            const umzug::Uebernahme u = umzug::uebernehmen(ein.eintraege, bericht, umzug::Umgang::Uebernehmen,
                                                           QDate::currentDate(), datumsFormat);
            if (!ein.ok() || !bericht.leer() || u.zeilen.size() != zeilen.size() ||
                !passwortdatei::OffeneDatei(leer).eintraegeSpeichern(u.zeilen).ok())
                abbrechen("Import fehlgeschlagen");
            return msSeit(uhr);
        });
    QFile::remove(leer);
    zeile("Dekodieren + sicheres Neuschreiben", dekodierenUndSchreiben);
    vergleich("Import KeePassXC-CSV in leere Datei", importieren, "Dekodieren + Neuschreiben", dekodierenUndSchreiben,
              3);
    // tresoria-cli import of a KeePass XML of the same entries into an empty file, against a fresh
    // process that does the least an import does: parse the whole XML (tokens only) and rewrite a
    // file of the same entries once safely (tresoria-bench --xml-boden). Peak memory against the
    // XML and the resulting file together.
    const QString xml = ordner + u"/import.xml"_s;
    QFile::remove(xml);
    if (!umzug::exportieren(xml, umzug::ExportFormat::Xml, zeilen, u"Benchmark"_s, true).ergebnis.ok())
        abbrechen("XML-Export");
    const QString kopieBoden = ordner + u"/boden.passwort"_s;
    QFile::remove(kopieBoden);
    if (!QFile::copy(pfad, kopieBoden))
        abbrechen("Kopie für den XML-Bezug");
    bench::Lauf xmlSpitze;
    const auto [xmlBoden, xmlImport] = bench::paarweise(
        Runden,
        [&] {
            return prozessLaufen(QFile::encodeName(QCoreApplication::applicationFilePath()),
                                 {"--xml-boden", QFile::encodeName(xml), QFile::encodeName(kopieBoden)})
                .ms;
        },
        [&] {
            QFile::remove(leer);
            if (!passwortdatei::OffeneDatei(leer).anlegen({u"Import"_s, u"max"_s, u"geheim"_s}, true).ok())
                abbrechen("leere Datei");
            const bench::Lauf p = prozessLaufen(
                TRESORIA_CLI, {"import", QFile::encodeName(leer), QFile::encodeName(xml), "-u", "max", "-q"});
            xmlSpitze.spitzeKb = std::max(xmlSpitze.spitzeKb, p.spitzeKb);
            return p.ms;
        });
    const double xmlMib = QFileInfo(xml).size() / 1048576.0;
    const double ergebnisMib = QFileInfo(leer).size() / 1048576.0;
    if (QFileInfo(leer).size() < QFileInfo(pfad).size())
        abbrechen("XML-Import unvollständig");
    QFile::remove(leer);
    QFile::remove(kopieBoden);
    QFile::remove(xml);
    bench::zeileDrucken(bench::verglichen("Import KeePass-XML (tresoria-cli)", eintraege, xmlMib, xmlImport,
                                          "XML parsen + Neuschreiben", xmlBoden, 2));
    bench::zeileDrucken(bench::verglichen("Spitze Import KeePass-XML", eintraege, xmlMib,
                                          {{xmlSpitze.spitzeKb / 1024.0}}, "XML + Ergebnisdatei",
                                          {{xmlMib + ergebnisMib}}, 1.5, "MiB"));

    // Merging a copy that differs in 1 % of the entries (half changed later on the other side,
    // half new there) from the files on disk, against one safe rewrite of the result.
    {
        const QString ziel = ordner + u"/ziel.passwort"_s;
        const QString quelle = ordner + u"/quelle.passwort"_s;
        std::vector<passwortdatei::Zeile> andere = zeilen;
        const std::size_t anders = std::max<std::size_t>(2, zeilen.size() / 100);
        for (std::size_t i = 0; i < anders && i < andere.size(); ++i) {
            passwortdatei::Zeile& z = andere[andere.size() - 1 - i];
            if (i % 2 == 0) {
                z[passwortdatei::Spalte::Passwort] = u"anders-%1"_s.arg(i);
                z.datum += 1;
            } else {
                z[passwortdatei::Spalte::Bezeichnung] = u"neu-%1"_s.arg(i);
            }
        }
        if (!QFile::copy(pfad, quelle) || !passwortdatei::OffeneDatei(quelle).eintraegeSpeichern(andere).ok())
            abbrechen("Quelle");
        std::vector<passwortdatei::Zeile> ergebnis;
        const auto zielZuruecksetzen = [&] {
            QFile::remove(ziel);
            if (!QFile::copy(pfad, ziel))
                abbrechen("Ziel");
        };
        const auto [zusammenfuehren, neuschreiben] = bench::paarweise(
            Runden,
            [&] {
                zielZuruecksetzen();
                QElapsedTimer uhr;
                uhr.start();
                passwortdatei::OffeneDatei z(ziel);
                const passwortdatei::Ladung a = z.laden();
                const passwortdatei::Ladung b = passwortdatei::OffeneDatei(quelle).laden();
                const sitzung::Vergleich v = sitzung::vergleichen(a.zeilen, b.zeilen);
                sitzung::Zusammenfuehrung m =
                    sitzung::zusammenfuehren(a.zeilen, b.zeilen, v, sitzung::Konfliktwahl::Neuere, a.kopf.DatenbankID);
                if (v.konflikte.size() != (anders + 1) / 2 || !z.eintraegeSpeichern(m.zeilen).ok())
                    abbrechen("Zusammenführen fehlgeschlagen");
                const double ms = msSeit(uhr);
                ergebnis = std::move(m.zeilen);
                return ms;
            },
            [&] {
                zielZuruecksetzen();
                if (ergebnis.empty())
                    abbrechen("kein Ergebnis");
                QElapsedTimer uhr;
                uhr.start();
                if (!passwortdatei::OffeneDatei(ziel).eintraegeSpeichern(ergebnis).ok())
                    abbrechen("Neuschreiben fehlgeschlagen");
                return msSeit(uhr);
            });
        QFile::remove(ziel);
        QFile::remove(quelle);
        vergleich("Zusammenführen (1 % verschieden)", zusammenfuehren, "sicheres Neuschreiben des Ergebnisses",
                  neuschreiben, 3);
    }
    for (const auto format : {umzug::ExportFormat::Csv, umzug::ExportFormat::Xml}) {
        const QString ziel = ordner + (format == umzug::ExportFormat::Csv ? u"/export.csv"_s : u"/export.xml"_s);
        const auto [dekodierenFuerExport, exportieren] = bench::paarweise(
            Runden, [&] { return dekodieren(); },
            [&] {
                QElapsedTimer uhr;
                uhr.start();
                if (!umzug::exportieren(ziel, format, zeilen, u"Benchmark"_s, true).ergebnis.ok())
                    abbrechen("Export fehlgeschlagen");
                return msSeit(uhr);
            });
        QFile::remove(ziel);
        vergleich(format == umzug::ExportFormat::Csv ? "Export KeePassXC-CSV (0600, sicher)"
                                                     : "Export KeePass-XML (0600, sicher)",
                  exportieren, "Dekodieren warm (im Prozess)", dekodierenFuerExport, 2);
    }

    // The search of the list through every cell of every row (a term found nowhere) against
    // decoding the same file in this process.
    sitzung::Eintragsliste liste;
    liste.setzen(std::vector<passwortdatei::Zeile>(zeilen));
    const auto [dekodierenFuerSuche, finden] = bench::paarweise(
        Runden, [&] { return dekodieren(); },
        [&] {
            QElapsedTimer uhr;
            uhr.start();
            if (liste.finden(u"nirgends"_s, 0) != -1)
                abbrechen("finden");
            return msSeit(uhr);
        });
    vergleich("Suchen in allen Spalten (kein Treffer)", finden, "Dekodieren warm (im Prozess)", dekodierenFuerSuche, 1);
    // The passwords' health check over the rows (the strength estimated once per distinct password)
    // against decoding the same file. Every row of these files has a password of its own, so each
    // is estimated: few rounds.
    const auto [dekodierenFuerPruefung, pruefen] = bench::paarweise(
        std::min(Runden, 3), [&] { return dekodieren(); },
        [&] {
            QElapsedTimer uhr;
            uhr.start();
            const std::vector<dialoge::PasswortBefund> befunde =
                dialoge::passwoerterPruefen(zeilen, QDate(2026, 12, 13));
            const double ms = msSeit(uhr);
            if (befunde.empty())
                abbrechen("Passwörter prüfen fand nichts");
            return ms;
        });
    vergleich("Passwörter prüfen", pruefen, "Dekodieren warm (im Prozess)", dekodierenFuerPruefung, 3);
    bench::Reihe sortieren;
    for (int i = 0; i < Runden; ++i) {
        liste.setzen(std::vector<passwortdatei::Zeile>(zeilen));
        QElapsedTimer uhr;
        uhr.start();
        liste.sortieren(2, i % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        sortieren.werte.push_back(msSeit(uhr));
    }
    zeile("Sortieren nach Benutzername", sortieren);

    // Deleting 1 000 marked rows from the list the window shows, against one safe rewrite.
    bench::Reihe loeschen;
    for (int i = 0; i < Runden; ++i) {
        sitzung::ListenModell modell;
        modell.zeilenSetzen(std::vector<passwortdatei::Zeile>(zeilen));
        std::vector<int> markiert;
        for (int z = 0; z < modell.anzahl() && markiert.size() < 1000; z += std::max(1, modell.anzahl() / 1000))
            markiert.push_back(z);
        modell.markierungUebernehmen(markiert, markiert.front());
        QElapsedTimer uhr;
        uhr.start();
        modell.markierteEntfernen();
        loeschen.werte.push_back(msSeit(uhr));
    }
    vergleich("1 000 markierte Zeilen löschen (Liste)", loeschen, "Sicheres Neuschreiben", neuSchreiben, 1);

    // Memory: the decoding's growth against the file size; the CLI's whole process, absolute.
    const double dekodierSpitze = dekodierSpitzeMib(pfad);
    bench::zeileDrucken(bench::verglichen("Spitze Arbeitsspeicher Dekodieren", eintraege, mib, {{dekodierSpitze}},
                                          "Dateigröße", {{mib}}, 2, "MiB"));
    bench::zeileDrucken(
        bench::absolut("Spitze tresoria-cli ls (ganzer Prozess)", eintraege, mib, {{spitze.spitzeKb / 1024.0}}, "MiB"));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--leer") == 0) {
        // The reference of the decoding's peak memory: the program started to do nothing.
        QCoreApplication app(argc, argv);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--neuschreiben") == 0) {
        // The reference for tresoria-cli add: a process that decodes the file and rewrites it once.
        QCoreApplication app(argc, argv);
        passwortdatei::OffeneDatei datei(QString::fromLocal8Bit(argv[2]));
        const passwortdatei::Ladung l = datei.laden();
        return l.ergebnis.ok() && !l.zeilen.empty() && datei.eintraegeSpeichern(l.zeilen).ok() ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--lesen") == 0) {
        // The floor of tresoria-cli ls: a process that reads the file as cat does.
        QCoreApplication app(argc, argv);
        blockweiseLesen(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--xml-boden") == 0) {
        // The reference for the XML import: every token of the XML read piece by piece, then a
        // file of the same entries decoded and rewritten once.
        QCoreApplication app(argc, argv);
        QFile quelle(QString::fromLocal8Bit(argv[2]));
        if (!quelle.open(QIODevice::ReadOnly))
            return 1;
        QXmlStreamReader leser(&quelle);
        while (!leser.atEnd())
            leser.readNext();
        if (leser.hasError())
            return 1;
        passwortdatei::OffeneDatei datei(QString::fromLocal8Bit(argv[3]));
        const passwortdatei::Ladung l = datei.laden();
        return l.ergebnis.ok() && !l.zeilen.empty() && datei.eintraegeSpeichern(l.zeilen).ok() ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--dekodieren") == 0) {
        // The reference for tresoria-cli ls: a process that decodes the file, as ls does first.
        QCoreApplication app(argc, argv);
        const passwortdatei::Ladung l = passwortdatei::OffeneDatei(QString::fromLocal8Bit(argv[2])).laden();
        return l.ergebnis.ok() && !l.zeilen.empty() ? 0 : 1;
    }
    // Before anything is allocated (see prozessstarter.h).
    bench::Prozessstarter starter;
    g_starter = &starter;
    QCoreApplication app(argc, argv);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    if (argc == 4 && std::strcmp(argv[1], "--datei") == 0)
        return dateiSchreiben(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3])) ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "--kopf") == 0) {
        bench::kopfDrucken();
        return 0;
    }
    QTemporaryDir dir;
    QStringList dateien;
    for (int i = 1; i < argc; ++i)
        dateien << QString::fromLocal8Bit(argv[i]);
    if (dateien.isEmpty()) {
        bench::kopfDrucken();
        for (const int anzahl : {1000, 10000, 100000}) {
            dateien << dir.filePath(u"%1.passwort"_s.arg(anzahl));
            if (!dateiSchreiben(dateien.last(), anzahl))
                abbrechen("Datei nicht geschrieben");
        }
    }
    for (const QString& pfad : dateien)
        messen(pfad, dir.path());
    return 0;
}
