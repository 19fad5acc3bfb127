// Printing the marked entries (ListeDrucken, button 5 "&Drucken"): asks whether the passwords
// are printed too, builds the lines of the marked rows in list order (sitzung/druckliste) and
// hands them to the printer as one job. Without a usable printer, or when the printer refuses the
// job, it offers to save the same pages as a PDF file instead, written as a new 0600 file by the
// rule for output files (passwortdatei/ausgabedatei); an existing file is replaced only after a question.
#pragma once

#include "plattform/drucker.h"
#include "plattform/ports.h"
#include "sitzung/listenmodell.h"

#include <QLocale>

namespace app {

class Drucken final
{
public:
    Drucken(plattform::Dialoge& dialoge, plattform::Uhr& uhr, plattform::Drucker& drucker,
            const sitzung::ListenModell& liste, const QLocale& locale = QLocale());

    // ListeDrucken.
    void listeDrucken();

    // The document of the marked rows, with or without their passwords.
    plattform::Druckdokument dokument(bool mitPasswort) const;

    static QString keinEintragMarkiertMeldung();
    static QString passwoerterFrage();
    static QString fertigMeldung();
    static QString keinDruckerFrage();
    static QString druckFehlerFrage(const QString& fehler);
    static QString pdfGespeichertMeldung(const QString& pfad);
    static QString pdfFehlerMeldung(const QString& pfad, const QString& fehler);
    // The maker's text at the end of the footer line.
    static QString herstellerText();
    static QString pdfTitel();
    static QString pdfFilter();

private:
    // Offers the PDF with the given question; saves it when the user agrees.
    void alsPdfAnbieten(const QString& frage, const plattform::Druckdokument& dokument);

    plattform::Dialoge& m_dialoge;
    plattform::Uhr& m_uhr;
    plattform::Drucker& m_drucker;
    const sitzung::ListenModell& m_liste;
    QLocale m_locale;
};

} // namespace app
