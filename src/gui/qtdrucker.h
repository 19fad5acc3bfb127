// The printer port on Qt Print Support: the default printer of the printing system (CUPS), and PDF
// documents painted with QPdfWriter. Both paint the document with the same code (malen), so a PDF
// shows exactly what the printer receives.
#pragma once

#include "plattform/drucker.h"

class QPagedPaintDevice;
class QPrinterInfo;

namespace gui {

class QtDrucker final : public plattform::Drucker
{
public:
    bool druckerVorhanden() override;
    plattform::DruckErgebnis drucken(const plattform::Druckdokument& dokument) override;
    plattform::DruckErgebnis pdfErzeugen(const plattform::Druckdokument& dokument, QByteArray& pdf) override;

    // The printer a job goes to: the default one, or the only one there is; a null info when
    // there is none. (QPrinter itself would fall back to writing a PDF file without a word.)
    static QPrinterInfo zielDrucker();
    // Paints the lines top to bottom inside the device's paint rectangle, wrapping long lines
    // at word boundaries and starting a new page where a line would not fit. Returns the number
    // of pages, 0 when the device cannot be painted on.
    static int malen(QPagedPaintDevice& geraet, const plattform::Druckdokument& dokument);
};

} // namespace gui
