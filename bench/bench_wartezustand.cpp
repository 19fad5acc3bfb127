// The longest pause of the interface thread while an encrypted file is logged in to at the
// default key cost: the real main window (offscreen) and the real busy state of the Qt dialogs,
// the login typed by a script. A timer of 1 ms on the interface thread records the largest gap
// between its ticks while the key is derived and the file decrypted (the goal: under 50 ms, a
// window that keeps drawing), and from "Login" to the list shown. For comparison, the
// derivation's own duration: the pause the window had when the key was derived on its thread.
#include "tabelle.h"

#include "app/uebersichtmodell.h"
#include "gui/app/uebersichtfenster.h"
#include "gui/qtdialoge.h"
#include "passwortdatei/offenedatei.h"
#include "plattform/beschaeftigung.h"
#include "sitzung/anmeldung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Runden = 5;
namespace container = passwortdatei::container;

// The real busy state; the login dialog answered by a script.
class Antworten final : public plattform::Dialoge
{
public:
    plattform::QtDialoge echt;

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
        modell.fensterGeschlossen();
    }
    void nebenherZeigen(std::shared_ptr<plattform::DialogModell>) override {}
    void alleSchliessen() override {}
    void beschaeftigt(const QString& zeile, const std::function<void()>& arbeit) override
    {
        echt.beschaeftigt(zeile, arbeit);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pfad = dir.filePath(u"verschluesselt.passwort"_s);
    {
        passwortdatei::NeueDatei neu{u"Tresor"_s, u"max"_s, u"geheim"_s, QDateTime::currentDateTime(),
                                     container::StandardKosten};
        passwortdatei::OffeneDatei datei(pfad);
        std::vector<passwortdatei::Zeile> zeilen(100);
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            zeilen[i][passwortdatei::Spalte::Bezeichnung] = u"Eintrag %1"_s.arg(i);
        if (!datei.anlegen(neu, true).ok() || !datei.eintraegeSpeichern(zeilen).ok()) {
            std::fprintf(stderr, "tresoria-bench-warten: die verschlüsselte Datei ließ sich nicht anlegen\n");
            return 1;
        }
    }
    plattform::Einstellungen einstellungen(dir.filePath(u"Tresoria.ini"_s));
    einstellungen.schreiben(u"Pfad", u"InitDir", dir.path());
    einstellungen.schreiben(u"Pfad", u"File", u"verschluesselt.passwort"_s);
    Antworten antworten;
    plattform::SystemUhr uhr;
    sitzung::ListenModell liste;
    app::UebersichtModell modell(einstellungen, antworten, uhr, liste);
    app::UebersichtFenster fenster(modell);
    antworten.echt.elternSetzen(&fenster);
    modell.formLoad(QString());
    fenster.show();
    QApplication::processEvents();

    // The gap between two ticks of a 1 ms timer, largest while the login runs.
    QElapsedTimer takt;
    double groessteLuecke = 0, groessteImHintergrund = 0;
    bool warBeschaeftigt = false;
    QTimer zeitgeber;
    zeitgeber.setTimerType(Qt::PreciseTimer);
    QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
        const double luecke = takt.nsecsElapsed() / 1e6;
        groessteLuecke = std::max(groessteLuecke, luecke);
        const bool beschaeftigt = plattform::beschaeftigung::aktiv();
        if (beschaeftigt && warBeschaeftigt)
            groessteImHintergrund = std::max(groessteImHintergrund, luecke);
        warBeschaeftigt = beschaeftigt;
        takt.restart();
    });

    const auto ableiten = [&] {
        const container::Kopf kopf = passwortdatei::OffeneDatei(pfad).verschluesselungLesen().kopf;
        QElapsedTimer u;
        u.start();
        const auto schluessel = container::ableiten(u"geheim"_s, kopf.kosten, kopf.salz);
        return schluessel ? u.nsecsElapsed() / 1e6 : -1.0;
    };
    bench::Reihe ganzeAnmeldung;
    const auto anmelden = [&] {
        modell.sitzungSetzen(false);
        QApplication::processEvents();
        groessteLuecke = groessteImHintergrund = 0;
        warBeschaeftigt = false;
        takt.start();
        zeitgeber.start(1);
        modell.cmdLogInLast();
        QApplication::processEvents();
        zeitgeber.stop();
        groessteLuecke = std::max(groessteLuecke, takt.nsecsElapsed() / 1e6);
        ganzeAnmeldung.werte.push_back(groessteLuecke);
        return modell.angemeldet() && liste.anzahl() == 100 ? groessteImHintergrund : -1.0;
    };
    const auto [ableitZeiten, pausen] = bench::paarweise(Runden, ableiten, anmelden);
    for (const bench::Reihe* r : {&ableitZeiten, &pausen}) {
        if (std::any_of(r->werte.begin(), r->werte.end(), [](double w) { return w < 0; })) {
            std::fprintf(stderr, "tresoria-bench-warten: der Login misslang\n");
            return 1;
        }
    }
    bench::Reihe grenze;
    grenze.werte.assign(pausen.werte.size(), 50.0);
    bench::zeileDrucken(bench::absolut("Schlüsselableitung (Standardkosten)", 100, -1, ableitZeiten));
    bench::zeileDrucken(
        bench::verglichen("Längste Pause während der Ableitung", 100, -1, pausen, "Grenze 50 ms", grenze, 1));
    bench::zeileDrucken(bench::absolut("Längste Pause von Login bis Liste", 100, -1, ganzeAnmeldung));
    return 0;
}
