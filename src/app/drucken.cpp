/*
 * Prints the marked rows or saves them as a PDF. listeDrucken checks for marks, asks about
 * passwords, builds the document once through dokument and hands it to the Drucker. A missing
 * printer or a failed job leads to alsPdfAnbieten, which asks, picks a path, checks the target,
 * asks before replacing, renders the PDF bytes, writes them through ausgabeSchreiben and wipes the
 * buffer.
 */
#include "drucken.h"

#include "app/hersteller.h"
#include "passwortdatei/ausgabedatei.h"
#include "sitzung/druckliste.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
using plattform::Antwort;
using plattform::Knoepfe;
using plattform::Symbol;

namespace app {

Drucken::Drucken(plattform::Dialoge& dialoge, plattform::Uhr& uhr, plattform::Drucker& drucker,
                 const sitzung::ListenModell& liste, const QLocale& locale)
    : m_dialoge(dialoge), m_uhr(uhr), m_drucker(drucker), m_liste(liste), m_locale(locale)
{}

QString Drucken::keinEintragMarkiertMeldung()
{
    return u"Es sind keine Einträge markiert."_s;
}

QString Drucken::passwoerterFrage()
{
    return u"Möchten Sie die Passwörter mit ausdrucken?"_s;
}

QString Drucken::fertigMeldung()
{
    return u"Druckauftrag fertig."_s;
}

QString Drucken::keinDruckerFrage()
{
    return u"Es ist kein Drucker eingerichtet, auf dem gedruckt werden kann.\rMöchten Sie die Seiten stattdessen "
           u"als PDF-Datei speichern?"_s;
}

QString Drucken::druckFehlerFrage(const QString& fehler)
{
    return u"Der Druckauftrag konnte nicht ausgeführt werden.\r(%1)\rMöchten Sie die Seiten stattdessen als "
           u"PDF-Datei speichern?"_s.arg(fehler);
}

QString Drucken::pdfGespeichertMeldung(const QString& pfad)
{
    return u"Die Seiten wurden als PDF-Datei gespeichert:\r%1"_s.arg(QDir::toNativeSeparators(pfad));
}

QString Drucken::pdfFehlerMeldung(const QString& pfad, const QString& fehler)
{
    return u"Die PDF-Datei %1 konnte nicht gespeichert werden.\r(%2)"_s.arg(QDir::toNativeSeparators(pfad), fehler);
}

QString Drucken::herstellerText()
{
    return u"     gedruckt mit %1 – %2"_s.arg(hersteller::Name, hersteller::Webadresse);
}

QString Drucken::pdfTitel()
{
    return u"Einträge als PDF-Datei speichern"_s;
}

QString Drucken::pdfFilter()
{
    return u"PDF-Dateien (*.pdf)"_s;
}

// Walks every row in list order and copies the marked ones; the footer carries the clock's current
// time formatted for the locale.
plattform::Druckdokument Drucken::dokument(bool mitPasswort) const
{
    std::vector<sitzung::Zeile> markierte;
    markierte.reserve(std::size_t(m_liste.markierteAnzahl()));
    for (int i = 0; i < m_liste.anzahl(); ++i) {
        if (m_liste.markiert(i))
            markierte.push_back(m_liste.zeile(i));
    }
    const QString fuss = sitzung::fusszeile(m_uhr.jetzt(), m_locale, herstellerText());
    return {u"Passwörter"_s, sitzung::druckzeilen(markierte, mitPasswort, fuss)};
}

void Drucken::listeDrucken()
{
    if (m_liste.markierteAnzahl() == 0) {
        m_dialoge.zeigen({keinEintragMarkiertMeldung(), {}, Symbol::Information, Knoepfe::Ok, Antwort::Ok});
        return;
    }
    // The default Abbrechen means closing the box cancels; Ja prints the passwords, Nein prints
    // without them.
    const Antwort antwort =
        m_dialoge.zeigen({passwoerterFrage(), {}, Symbol::Frage, Knoepfe::JaNeinAbbrechen, Antwort::Abbrechen});
    if (antwort != Antwort::Ja && antwort != Antwort::Nein)
        return;
    // Built once before the printer check, so the printer and the PDF get the same pages.
    const plattform::Druckdokument dok = dokument(antwort == Antwort::Ja);

    // Qt's printer would silently write a file when there is none: ask first.
    if (!m_drucker.druckerVorhanden()) {
        alsPdfAnbieten(keinDruckerFrage(), dok);
        return;
    }
    const plattform::DruckErgebnis ergebnis = m_drucker.drucken(dok);
    if (!ergebnis.ok) {
        alsPdfAnbieten(druckFehlerFrage(ergebnis.fehler), dok);
        return;
    }
    m_dialoge.zeigen({fertigMeldung(), {}, Symbol::Information, Knoepfe::Ok, Antwort::Ok});
}

void Drucken::alsPdfAnbieten(const QString& frage, const plattform::Druckdokument& dokument)
{
    if (m_dialoge.zeigen({frage, {}, Symbol::Ausrufezeichen, Knoepfe::JaNein, Antwort::Ja}) != Antwort::Ja)
        return;
    // Asked here rather than by the desktop's dialog, for the name with its ending and against
    // what is there when it is written.
    const std::optional<QString> gewaehlt = m_dialoge.dateiSpeichern(pdfTitel(), pdfFilter(), QDir::homePath(), false);
    if (!gewaehlt)
        return;
    QString pfad = *gewaehlt;
    // The ending is compared case-insensitively: "liste.PDF" stays, "liste" becomes "liste.pdf";
    // the check below sees the final name.
    if (!pfad.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        pfad += u".pdf"_s;
    const passwortdatei::AusgabePruefung pruefung = passwortdatei::ausgabeZielPruefen(pfad);
    // A refused target is reported with the check's own message and nothing is written.
    if (pruefung.verweigert()) {
        m_dialoge.zeigen({pdfFehlerMeldung(pfad, pruefung.meldung), {}, Symbol::Kritisch, Knoepfe::Ok, Antwort::Ok});
        return;
    }
    // Replacing defaults to Nein; anything but Ja stops here.
    if (pruefung.vorhanden() &&
        m_dialoge.zeigen(
            {passwortdatei::ausgabeErsetzenFrage(pfad), {}, Symbol::Frage, Knoepfe::JaNein, Antwort::Nein}) !=
            Antwort::Ja)
        return;
    QByteArray pdf;
    plattform::DruckErgebnis ergebnis = m_drucker.pdfErzeugen(dokument, pdf);
    if (ergebnis.ok) {
        // Whether the file exists is passed on, so the writer may replace it only in that case.
        const plattform::DateiFehler f = passwortdatei::ausgabeSchreiben(
            pfad, [&pdf](plattform::Schreiber& s, QString&) { return s.schreiben(pdf); }, pruefung.vorhanden());
        // A write failure replaces the successful result with the file error's message.
        if (!f.ok())
            ergebnis = {false, f.meldung()};
    }
    // The pages may hold every password.
    pdf.fill('\0');
    if (!ergebnis.ok) {
        m_dialoge.zeigen({pdfFehlerMeldung(pfad, ergebnis.fehler), {}, Symbol::Kritisch, Knoepfe::Ok, Antwort::Ok});
        return;
    }
    m_dialoge.zeigen({pdfGespeichertMeldung(pfad), {}, Symbol::Information, Knoepfe::Ok, Antwort::Ok});
}

} // namespace app
