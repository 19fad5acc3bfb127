// From "Login" to all rows shown in the real main window (offscreen platform), against the
// engine's decoding of the same file in the same process, round by round with the order
// alternating: tresoria-bench-fenster DATEI... (files of tresoria-bench --datei: user max,
// password geheim). Freed memory stays in the process (mallopt), as in tresoria-bench, so that no
// round pays for the pages another round gave back.
#include "tabelle.h"

#include "gui/app/uebersichtfenster.h"
#include "gui/sitzung/listenansicht.h"
#include "passwortdatei/passwortdatei.h"
#include "sitzung/anmeldung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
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
    void zeigen(plattform::DialogModell& modell) override
    {
        if (auto* m = dynamic_cast<sitzung::AnmeldungModell*>(&modell)) {
            m->nameSetzen(u"max"_s);
            m->kennwortSetzen(u"geheim"_s);
            m->cmdOkay();
        }
        modell.fensterGeschlossen();
    }
    void nebenherZeigen(std::shared_ptr<plattform::DialogModell>) override {}
};

double msSeit(const QElapsedTimer& uhr)
{
    return uhr.nsecsElapsed() / 1e6;
}

bool messen(const QString& pfad)
{
    const QFileInfo info(pfad);
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen(dir.filePath(u"Tresoria.ini"_s));
    einstellungen.schreiben(u"Pfad", u"InitDir", info.absolutePath());
    einstellungen.schreiben(u"Pfad", u"File", info.fileName());
    Antworten antworten;
    plattform::SystemUhr systemUhr;
    sitzung::ListenModell liste;
    app::UebersichtModell modell(einstellungen, antworten, systemUhr, liste);
    app::UebersichtFenster fenster(modell);
    modell.formLoad(QString());
    fenster.fensterGroesseAnwenden();
    fenster.show();
    QApplication::processEvents();
    QTableView* tabelle = fenster.listenAnsicht()->tabelle();

    long eintraege = 0;
    const auto dekodieren = [&] {
        QElapsedTimer uhr;
        uhr.start();
        const passwortdatei::Ladung l = passwortdatei::dateiLesen(pfad);
        const double ms = msSeit(uhr);
        eintraege = long(l.zeilen.size());
        return ms;
    };
    const auto anmeldenBisListe = [&] {
        modell.sitzungSetzen(false);
        modell.SSTab = 1;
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
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (!messen(QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "tresoria-bench-fenster: %s: die Liste zeigt nicht alle Einträge\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
