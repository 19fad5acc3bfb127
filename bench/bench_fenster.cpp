// From "Login" to all rows shown in the real main window (offscreen platform), against the
// engine's decoding of the same file alone, measured in the same run.
#include "gui/app/uebersichtfenster.h"
#include "passwortdatei/passwortdatei.h"
#include "sitzung/anmeldung.h"
#include "gui/sitzung/listenansicht.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

class Antworten final : public plattform::Dialoge
{
public:
    plattform::Antwort zeigen(const plattform::Meldung& m) override
    {
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(m.text));
        return plattform::Antwort::Ok;
    }
    std::optional<QString> dateiOeffnen(const QString&, const QString&, const QString&) override { return {}; }
    void anmeldungZeigen(sitzung::AnmeldungModell& m) override
    {
        m.nameSetzen(u"max"_s);
        m.kennwortSetzen(u"geheim"_s);
        m.cmdOkay();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString pfad = dir.filePath(u"bench.passwort"_s);
    std::vector<passwortdatei::Zeile> zeilen;
    const passwortdatei::DatumsFormat format;
    for (int i = 0; i < anzahl; ++i) {
        const QString n = QString::number((i * 7919) % anzahl);
        zeilen.push_back({u"Zugang "_s + n, u"Internet"_s, u"benutzer"_s + n, u"Kennwort!"_s + n, u"KD-"_s + n,
                          u"https://www.beispiel"_s + n + u".de"_s, u"name"_s + n + u"@beispiel.de"_s, u"Notiz "_s + n,
                          format.zelle(QDate(2020, 1, 1).addDays(i % 2000))});
    }
    if (!passwortdatei::dateiAnlegen(pfad, {u"Benchmark"_s, u"max"_s, u"geheim"_s}, true).ok() ||
        !passwortdatei::eintraegeSpeichern(pfad, zeilen).ok())
        return 1;
    zeilen.clear();

    double dekodierenMs = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        const passwortdatei::Ladung l = passwortdatei::dateiLesen(pfad);
        dekodierenMs = std::min(dekodierenMs, uhr.nsecsElapsed() / 1e6);
        if (int(l.zeilen.size()) != anzahl)
            return 1;
    }

    plattform::Einstellungen einstellungen(dir.filePath(u"Tresoria.ini"_s));
    einstellungen.schreiben(u"Pfad", u"InitDir", dir.path());
    einstellungen.schreiben(u"Pfad", u"File", u"bench.passwort"_s);
    Antworten antworten;
    plattform::SystemUhr systemUhr;
    sitzung::ListenModell liste;
    app::UebersichtModell modell(einstellungen, antworten, systemUhr, liste);
    app::UebersichtFenster fenster(modell);
    modell.formLoad(QString());
    fenster.fensterGroesseAnwenden();
    fenster.show();
    modell.SSTab = 1;
    QApplication::processEvents();

    double fensterMs = 1e300;
    for (int i = 0; i < 3; ++i) {
        modell.sitzungSetzen(false);
        modell.SSTab = 1;
        QApplication::processEvents();
        QElapsedTimer uhr;
        uhr.start();
        modell.cmdLogInLast();
        QTableView* tabelle = fenster.listenAnsicht()->tabelle();
        tabelle->viewport()->repaint(); // the visible rows painted
        QApplication::processEvents();
        fensterMs = std::min(fensterMs, uhr.nsecsElapsed() / 1e6);
        if (tabelle->model()->rowCount() != anzahl)
            return 1;
    }
    std::printf("Anmelden bis alle Zeilen gezeigt, %d Einträge (Fenster, offscreen)\n", anzahl);
    std::printf("  Dekodieren allein            %9.2f ms\n", dekodierenMs);
    std::printf("  Login bis Liste gezeichnet   %9.2f ms   %.2f × Dekodieren (Ziel ≤ 2)\n", fensterMs,
                fensterMs / dekodierenMs);
    return 0;
}
