// The printer as the print flow sees it: a document is a sequence of text lines, each with its
// own size, weight and colour; the page layout (margins, page breaks) is the printing side's
// business. The Qt implementation (gui/qtdrucker.*) paints the same lines on the default printer
// or into a PDF; tests use a double that keeps what it was given. The PDF comes back in memory:
// the print flow writes it as an output file of its own (passwortdatei/ausgabedatei).
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace plattform {

// One printed line. Colours are whole numbers blue·65536 + green·256 + red.
struct Druckzeile
{
    QString text;
    int punkte = 8; // size in points
    bool fett = false;
    int farbe = 0;
    // Drawn in the desktop's colour for greyed text instead of farbe.
    bool grau = false;
    bool operator==(const Druckzeile&) const = default;
};

struct Druckdokument
{
    QString titel; // the job's name in the printer queue, the PDF's title
    std::vector<Druckzeile> zeilen;
};

struct DruckErgebnis
{
    bool ok = true;
    QString fehler; // the system's or printing system's text when not ok
};

class Drucker
{
public:
    virtual ~Drucker() = default;
    // A real printer is there to print on (a printing system that would only write a file is none).
    virtual bool druckerVorhanden() = 0;
    // Prints the document on the default printer as one job.
    virtual DruckErgebnis drucken(const Druckdokument& dokument) = 0;
    // Paints the same pages into a PDF document (its bytes into pdf).
    virtual DruckErgebnis pdfErzeugen(const Druckdokument& dokument, QByteArray& pdf) = 0;
};

} // namespace plattform
