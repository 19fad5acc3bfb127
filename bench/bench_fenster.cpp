// From "Login" to all rows shown in the real main window (offscreen platform), against the
// engine's decoding of the same file in the same process; the same from the start of a fresh
// process through the login to the painted list, against a fresh process that only decodes the
// file (both started by prozessstarter.h, each with its own peak memory); and from "Angaben
// speichern" in the entry editor to the new row shown in the list, against the safe rewrite of the
// same file alone.
// Round by round with the order alternating: tresoria-bench-fenster DATEI... (files of
// tresoria-bench --datei: user max, password geheim). Freed memory stays in the process
// (mallopt), as in tresoria-bench, so that no round pays for the pages another round gave back.
#include "prozessstarter.h"
#include "tabelle.h"

#include "dialoge/editormodell.h"
#include "gui/app/uebersichtfenster.h"
#include "gui/sitzung/listenansicht.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"
#include "sitzung/anmeldung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Runden = 7;

class Antworten final : public plattform::Dialoge
{
public:
    plattform::Antwort zeigen(const plattform::Meldung& m) override
    {
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(m.text));
        return plattform::Antwort::Ok;
    }
    std::optional<QString> dateiOeffnen(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> dateiSpeichern(const QString&, const QString&, const QString&, bool, QString*) override
    {
        return {};
    }
    std::optional<plattform::Schrift> schriftWaehlen(const plattform::Schrift&) override { return {}; }
    void zeigen(plattform::DialogModell& modell) override
    {
        if (auto* m = dynamic_cast<sitzung::AnmeldungModell*>(&modell)) {
            m->nameSetzen(u"max"_s);
            m->kennwortSetzen(u"geheim"_s);
            m->cmdOkay();
        }
        // A new entry, typed; the time runs from "Angaben speichern".
        if (auto* e = dynamic_cast<dialoge::EditorModell*>(&modell)) {
            e->eingabeSetzen(0, u"Neuer Eintrag %1-%2"_s.arg(QCoreApplication::applicationPid()).arg(++neue));
            e->kategorieSetzen(u"Internet"_s);
            e->eingabeSetzen(1, u"erika"_s);
            e->eingabeSetzen(2, u"Pa55-wort!"_s);
            e->eingabeSetzen(4, u"www.example.de"_s);
            speichernUhr.start();
            e->cmdSave();
        }
        modell.fensterGeschlossen();
    }
    void nebenherZeigen(std::shared_ptr<plattform::DialogModell>) override {}
    void alleSchliessen() override {}

    QElapsedTimer speichernUhr;
    int neue = 0;
};

double msSeit(const QElapsedTimer& uhr)
{
    return uhr.nsecsElapsed() / 1e6;
}

// The program's main window with fresh settings whose last file is pfad, shown and logged out;
// the scripted answers log in as max.
struct Hauptfenster
{
    explicit Hauptfenster(const QFileInfo& info)
    {
        einstellungen.schreiben(u"Pfad", u"InitDir", info.absolutePath());
        einstellungen.schreiben(u"Pfad", u"File", info.fileName());
        modell.formLoad(QString());
    }
    void zeigen()
    {
        fenster.fensterGroesseAnwenden();
        fenster.show();
    }
    QTableView* tabelle() { return fenster.listenAnsicht()->tabelle(); }

    QTemporaryDir dir;
    plattform::Einstellungen einstellungen{dir.filePath(u"Tresoria.ini"_s)};
    Antworten antworten;
    plattform::SystemUhr systemUhr;
    sitzung::ListenModell liste;
    app::UebersichtModell modell{einstellungen, antworten, systemUhr, liste};
    app::UebersichtFenster fenster{modell};
};

bool messen(const QString& pfad)
{
    const QFileInfo info(pfad);
    Hauptfenster h(info);
    app::UebersichtModell& modell = h.modell;
    Antworten& antworten = h.antworten;
    h.zeigen();
    QApplication::processEvents();
    QTableView* tabelle = h.tabelle();

    long eintraege = 0;
    const auto dekodieren = [&] {
        QElapsedTimer uhr;
        uhr.start();
        const passwortdatei::Ladung l = passwortdatei::OffeneDatei(pfad).laden();
        const double ms = msSeit(uhr);
        eintraege = long(l.zeilen.size());
        return ms;
    };
    const auto anmeldenBisListe = [&] {
        modell.sitzungSetzen(false);
        modell.tabWaehlen(1);
        QApplication::processEvents();
        QElapsedTimer uhr;
        uhr.start();
        modell.cmdLogInLast();
        tabelle->viewport()->repaint(); // the visible rows painted
        QApplication::processEvents();
        return msSeit(uhr);
    };
    dekodieren(); // the file in the page cache for both
    const auto [dekodierZeiten, fensterZeiten] = bench::paarweise(Runden, dekodieren, anmeldenBisListe);
    if (tabelle->model()->rowCount() != eintraege || eintraege == 0)
        return false;
    const double mib = info.size() / 1048576.0;
    bench::zeileDrucken(bench::absolut("Dekodieren (im Fensterprozess)", eintraege, mib, dekodierZeiten));
    bench::zeileDrucken(bench::verglichen("Login bis Liste gezeichnet (offscreen)", eintraege, mib, fensterZeiten,
                                          "Dekodieren (Fensterprozess)", dekodierZeiten, 2));

    // Adding an entry: the editor's save through the file's rewrite to the new row painted, the
    // list on the tab "Übersicht"; against the safe rewrite of the same rows alone.
    // The reference writes a copy beside the file: written over the window's own file it would
    // make the window load the file again before its next save.
    const QString kopie = info.absolutePath() + u"/kopie-"_s + info.fileName();
    QFile::remove(kopie);
    if (!QFile::copy(pfad, kopie))
        return false;
    const auto neuSchreiben = [&] {
        QElapsedTimer uhr;
        uhr.start();
        if (!passwortdatei::OffeneDatei(kopie).eintraegeSpeichern(modell.liste().zeilen()).ok())
            return -1.0;
        return msSeit(uhr);
    };
    const auto hinzufuegenBisZeile = [&] {
        const int vorher = modell.liste().anzahl();
        modell.befehlGeklickt(sitzung::Befehl::NeuerEintrag);
        tabelle->viewport()->repaint();
        QApplication::processEvents();
        const double ms = msSeit(antworten.speichernUhr);
        const int neu = modell.liste().aktuelleZeile();
        if (modell.liste().anzahl() != vorher + 1 || neu < 0 ||
            !tabelle->viewport()->rect().intersects(tabelle->visualRect(tabelle->model()->index(neu, 0))))
            return -1.0;
        return ms;
    };
    const auto [schreibZeiten, hinzufuegZeiten] = bench::paarweise(Runden, neuSchreiben, hinzufuegenBisZeile);
    for (const bench::Reihe* r : {&schreibZeiten, &hinzufuegZeiten}) {
        if (std::any_of(r->werte.begin(), r->werte.end(), [](double w) { return w < 0; }))
            return false;
    }
    QFile::remove(kopie);
    bench::zeileDrucken(bench::absolut("Sicheres Neuschreiben (Fensterprozess)", eintraege, mib, schreibZeiten));
    bench::zeileDrucken(bench::verglichen("Angaben speichern bis neue Zeile gezeigt", eintraege, mib, hinzufuegZeiten,
                                          "Sicheres Neuschreiben", schreibZeiten, 1.5));
    return true;
}

// A fresh process as the program is one: the main window, the login, the list on its tab painted;
// it ends at once, as the user's wait ends there. Exit status 0 when every row is in the list.
int frischAnmelden(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Hauptfenster h(QFileInfo(QString::fromLocal8Bit(argv[2])));
    app::UebersichtModell& modell = h.modell;
    modell.tabWaehlen(1);
    h.zeigen();
    modell.cmdLogInLast();
    QTableView* tabelle = h.tabelle();
    tabelle->viewport()->repaint();
    QApplication::processEvents();
    const bool alle = tabelle->model()->rowCount() > 0 && tabelle->model()->rowCount() == modell.liste().anzahl();
    std::fflush(nullptr);
    std::_Exit(alle ? 0 : 1);
}

// The floor of the fresh window: a fresh process that decodes the file and ends.
int frischDekodieren(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const passwortdatei::Ladung l = passwortdatei::OffeneDatei(QString::fromLocal8Bit(argv[2])).laden();
    std::_Exit(l.ergebnis.ok() && !l.zeilen.empty() ? 0 : 1);
}

bool frischMessen(bench::Prozessstarter& starter, const QString& pfad)
{
    const QByteArray ich = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray datei = QFile::encodeName(pfad);
    bench::Reihe fensterSpitze;
    bench::Reihe dekodierSpitze;
    bool ok = true;
    const auto lauf = [&](const char* art, bench::Reihe& spitze) {
        const bench::Lauf l = starter.laufen(ich, {art, datei}, {});
        ok = ok && l.status == 0;
        spitze.werte.push_back(l.spitzeKb / 1024.0);
        return l.ms;
    };
    lauf("--frisch-dekodieren", dekodierSpitze); // the file in the page cache for both
    fensterSpitze.werte.clear();
    dekodierSpitze.werte.clear();
    const auto [dekodierZeiten, fensterZeiten] = bench::paarweise(
        Runden, [&] { return lauf("--frisch-dekodieren", dekodierSpitze); },
        [&] { return lauf("--frisch-anmelden", fensterSpitze); });
    if (!ok)
        return false;
    const long eintraege = long(passwortdatei::OffeneDatei(pfad).laden().zeilen.size());
    const double mib = QFileInfo(pfad).size() / 1048576.0;
    bench::zeileDrucken(bench::absolut("Dekodieren (frischer Prozess)", eintraege, mib, dekodierZeiten));
    bench::zeileDrucken(bench::verglichen("Start, Login, Liste gezeichnet (frisch)", eintraege, mib, fensterZeiten,
                                          "Dekodieren (frischer Prozess)", dekodierZeiten, 2));
    bench::zeileDrucken(bench::verglichen("Spitze Start + Login bis Liste (frisch)", eintraege, mib, fensterSpitze,
                                          "Spitze Dekodieren (frisch)", dekodierSpitze, 0, "MiB"));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--frisch-anmelden") == 0)
        return frischAnmelden(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--frisch-dekodieren") == 0)
        return frischDekodieren(argc, argv);
    // Before anything is allocated (see prozessstarter.h).
    bench::Prozessstarter starter;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (!messen(QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "tresoria-bench-fenster: %s: die Liste zeigt nicht alle Einträge\n", argv[i]);
            return 1;
        }
        if (!frischMessen(starter, QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "tresoria-bench-fenster: %s: ein frischer Prozess scheiterte\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
