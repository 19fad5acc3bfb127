// A small program for the printing desktop test: loads a password file into the entry list,
// marks the rows with the labels given, and runs the print flow with the real Qt printer. The
// questions are answered from the command line; every message shown goes to standard output.
// Usage: druckprobe FILE --passwoerter ja|nein [--pdf PATH] LABEL...
//   --pdf PATH: answer Yes to the PDF offer and choose PATH in the save dialog.
#include "app/drucken.h"
#include "dialoge/dateimeldungen.h"
#include "gui/dienstmodul.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using plattform::Antwort;

namespace {

class AntwortendeDialoge final : public plattform::Dialoge
{
public:
    bool passwoerter = false;
    QString pdf;

    Antwort zeigen(const plattform::Meldung& m) override
    {
        QString text = m.text;
        std::printf("MELDUNG: %s\n", qPrintable(text.replace(u'\r', u" | "_s)));
        std::fflush(stdout);
        if (m.knoepfe == plattform::Knoepfe::JaNeinAbbrechen)
            return passwoerter ? Antwort::Ja : Antwort::Nein;
        if (m.knoepfe == plattform::Knoepfe::JaNein)
            return pdf.isEmpty() ? Antwort::Nein : Antwort::Ja;
        return Antwort::Ok;
    }
    std::optional<QString> dateiOeffnen(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> dateiSpeichern(const QString& titel, const QString& filter, const QString&, bool,
                                          QString*) override
    {
        std::printf("SPEICHERN: %s [%s]\n", qPrintable(titel), qPrintable(filter));
        if (pdf.isEmpty())
            return std::nullopt;
        return pdf;
    }
    std::optional<plattform::Schrift> schriftWaehlen(const plattform::Schrift&) override { return {}; }
    void zeigen(plattform::DialogModell& modell) override { modell.fensterGeschlossen(); }
    void nebenherZeigen(std::shared_ptr<plattform::DialogModell>) override {}
    void alleSchliessen() override {}
};

} // namespace

int main(int argc, char** argv)
{
    QApplication anwendung(argc, argv);
    QStringList args = anwendung.arguments().mid(1);
    if (args.size() < 3 || args.at(1) != u"--passwoerter"_s) {
        std::fprintf(stderr, "Aufruf: druckprobe DATEI --passwoerter ja|nein [--pdf PFAD] BEZEICHNUNG...\n");
        return 2;
    }
    AntwortendeDialoge dialoge;
    const QString datei = args.takeFirst();
    args.takeFirst();
    dialoge.passwoerter = args.takeFirst() == u"ja"_s;
    if (args.size() >= 2 && args.front() == u"--pdf"_s) {
        args.takeFirst();
        dialoge.pdf = args.takeFirst();
    }

    const passwortdatei::Ladung ladung = passwortdatei::OffeneDatei(datei).laden();
    if (!ladung.ergebnis.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(dialoge::meldungText(ladung.ergebnis)));
        return 2;
    }
    sitzung::ListenModell liste;
    liste.zeilenSetzen(ladung.zeilen);
    std::vector<int> markiert;
    for (int i = 0; i < liste.anzahl(); ++i) {
        if (args.contains(liste.zelle(i, 0)))
            markiert.push_back(i);
    }
    liste.markierungUebernehmen(markiert, markiert.empty() ? -1 : markiert.back());

    plattform::SystemUhr uhr;
    gui::NachladenderDrucker drucker(QStringLiteral(TRESORIA_DIENSTMODUL)); // as the program loads it
    app::Drucken(dialoge, uhr, drucker, liste).listeDrucken();
    return 0;
}
