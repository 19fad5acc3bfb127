/*
 * Turns a Druckdokument into pages, either on the system's printer or as a PDF held in a byte
 * array. Both drucken and pdfErzeugen hand their paint device to malen, which sets a font and
 * colour for each line from schriftVon and farbeVon and moves down the page by each line's height.
 * drucken first needs zielDrucker to find a target; pdfErzeugen sets its own A4 layout and writes
 * nothing to disk.
 */
#include "qtdrucker.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::Literals::StringLiterals;
using plattform::Druckdokument;
using plattform::DruckErgebnis;
using plattform::Druckzeile;

namespace gui {

namespace {

// Grey lines take the palette's disabled text colour and ignore farbe; otherwise farbe 0x0000FF
// gives red 255, green 0, blue 0.
QColor farbeVon(const Druckzeile& zeile)
{
    if (zeile.grau)
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    // blue·65536 + green·256 + red
    return QColor(zeile.farbe & 0xff, (zeile.farbe >> 8) & 0xff, (zeile.farbe >> 16) & 0xff);
}

QFont schriftVon(const Druckzeile& zeile)
{
    // Starts from the application font, so the family follows the desktop; italic and underline
    // are cleared so that the application font's own settings never carry over.
    QFont schrift = QGuiApplication::font();
    schrift.setPointSizeF(zeile.punkte);
    schrift.setBold(zeile.fett);
    schrift.setItalic(false);
    schrift.setUnderline(false);
    return schrift;
}

} // namespace

QPrinterInfo QtDrucker::zielDrucker()
{
    QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (!standard.isNull())
        return standard;
    const QList<QPrinterInfo> alle = QPrinterInfo::availablePrinters();
    // With no default printer and several installed, none is picked and the null info is returned.
    if (alle.size() == 1)
        return alle.constFirst();
    return {};
}

bool QtDrucker::druckerVorhanden()
{
    return !zielDrucker().isNull();
}

int QtDrucker::malen(QPagedPaintDevice& geraet, const Druckdokument& dokument)
{
    QPainter maler;
    if (!maler.begin(&geraet))
        return 0;
    const qreal breite = geraet.width();
    const qreal hoehe = geraet.height();
    int seiten = 1;
    qreal y = 0;
    for (const Druckzeile& zeile : dokument.zeilen) {
        maler.setFont(schriftVon(zeile));
        maler.setPen(farbeVon(zeile));
        const QFontMetricsF masse(maler.font(), &geraet);
        const int ausrichtung = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF rahmen = maler.boundingRect(QRectF(0, y, breite, hoehe), ausrichtung, zeile.text);
        // An empty line has no text to measure, so it still moves down by one line spacing.
        const qreal zeilenHoehe = std::max(rahmen.height(), masse.lineSpacing());
        // Only a line that is not at the top moves to a new page, so a line taller than a page
        // gets a page of its own instead of starting new pages without end. Example: with hoehe
        // 1000, y 950 and a line height of 80, the line starts page 2 at y 0.
        if (y > 0 && y + zeilenHoehe > hoehe) {
            // If the device refuses a new page, the remaining lines are dropped and the pages
            // painted so far are counted.
            if (!geraet.newPage())
                break;
            ++seiten;
            y = 0;
        }
        if (!zeile.text.isEmpty())
            maler.drawText(QRectF(0, y, breite, hoehe - y), ausrichtung, zeile.text);
        y += zeilenHoehe;
    }
    maler.end();
    return seiten;
}

DruckErgebnis QtDrucker::drucken(const Druckdokument& dokument)
{
    const QPrinterInfo ziel = zielDrucker();
    if (ziel.isNull())
        return {false, u"kein Drucker eingerichtet"_s};
    QPrinter drucker(ziel, QPrinter::HighResolution);
    drucker.setDocName(dokument.titel);
    drucker.setCreator(QGuiApplication::applicationName());
    if (!drucker.isValid())
        return {false, u"Drucker „%1“ ist nicht verwendbar"_s.arg(ziel.printerName())};
    // A count of 0 means the painter could not begin on the printer.
    if (malen(drucker, dokument) == 0 || drucker.printerState() == QPrinter::Error)
        return {false, u"Drucker „%1“ nimmt den Auftrag nicht an"_s.arg(ziel.printerName())};
    return {};
}

DruckErgebnis QtDrucker::pdfErzeugen(const Druckdokument& dokument, QByteArray& pdf)
{
    // In memory: the file is written by the print flow, which decides where and whether.
    QBuffer puffer(&pdf);
    if (!puffer.open(QIODevice::WriteOnly))
        return {false, puffer.errorString()};
    QPdfWriter schreiber(&puffer);
    schreiber.setTitle(dokument.titel);
    schreiber.setCreator(QGuiApplication::applicationName());
    // 600 dpi for the painted text, on A4 with a 20 mm left margin and 15 mm on the other sides.
    schreiber.setResolution(600);
    schreiber.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
                                        QPageLayout::Millimeter));
    if (malen(schreiber, dokument) == 0)
        return {false, u"die Seiten konnten nicht erzeugt werden"_s};
    return {};
}

} // namespace gui
