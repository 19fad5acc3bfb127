/*
 * Turns password-file rows into KeePassXC CSV or KeePass XML and writes them either to a Senke or
 * into a new output file. exportieren first takes the counts from exportZaehlen. It then hands
 * exportSchreiben to passwortdatei::ausgabeSchreiben with a Senke that forwards each piece to the
 * file's writer; a refused piece stops the export. Rows for which istFremd holds are skipped by
 * the counts and by both writers alike.
 */
#include "export.h"

#include "csvleser.h"
#include "eintrag.h"
#include "keepassxml.h"

#include "passwortdatei/ausgabedatei.h"
#include "passwortdatei/datum.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;
using passwortdatei::Zeile;

namespace umzug {

std::optional<ExportFormat> exportFormatAusName(QStringView name)
{
    if (name.compare(u"csv"_s, Qt::CaseInsensitive) == 0)
        return ExportFormat::Csv;
    if (name.compare(u"xml"_s, Qt::CaseInsensitive) == 0)
        return ExportFormat::Xml;
    return std::nullopt;
}

bool csvSchreiben(const std::vector<Zeile>& zeilen, const Senke& senke)
{
    Stueckweise stuecke(senke);
    QString& text = stuecke.text();
    // Each row then fills these ten columns in order: the group, four columns, the notes, an empty
    // TOTP, icon "0", and one timestamp for both times.
    text += u"\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
            u"\"Last Modified\",\"Created\"\n"_s;
    Zeitstempel zeiten;
    for (const Zeile& z : zeilen) {
        if (z.istFremd())
            continue;
        const QString& kategorie = z[Spalte::Kategorie];
        // A row without a category goes into "Root" itself; otherwise, for example, "Bank" becomes
        // "Root/Bank".
        csvFeldAnhaengen(text, kategorie.isEmpty() ? u"Root"_s : u"Root/"_s + kategorie);
        for (const Spalte s : {Spalte::Bezeichnung, Spalte::Benutzername, Spalte::Passwort, Spalte::Webseite}) {
            text += u',';
            csvFeldAnhaengen(text, z[s]);
        }
        text += u',';
        // CSV has no column for the e-mail address or the customer number, so they travel as lines
        // at the end of the notes.
        csvFeldAnhaengen(text, notizenMitZusatz(z[Spalte::Sonstiges], z[Spalte::Benutzername], z[Spalte::Email],
                                                z[Spalte::Kundennummer]));
        const QString& zeit = zeiten.text(z.datum);
        text += u",\"\",\"0\",\""_s;
        text += zeit;
        text += u"\",\""_s;
        text += zeit;
        text += u"\"\n"_s;
        // Checked after every row, so at most about one piece plus one row is held before it is
        // handed on.
        if (!stuecke.weiter())
            return false;
    }
    // Hands on the remainder even when it is shorter than a piece.
    return stuecke.abgeben();
}

QByteArray csvSchreiben(const std::vector<Zeile>& zeilen)
{
    QByteArray ganz;
    // This Senke never refuses a piece, so the result of the call carries no information and is
    // dropped.
    csvSchreiben(zeilen, [&ganz](QByteArrayView stueck) {
        ganz += stueck;
        return true;
    });
    return ganz;
}

QString klartextWarnung()
{
    return u"Achtung: Die Exportdatei enthält alle Passwörter im Klartext. Jeder, der sie lesen kann, kennt alle "
           u"Ihre Zugangsdaten. Bewahren Sie sie sicher auf und löschen Sie sie, sobald Sie sie nicht mehr "
           u"brauchen."_s;
}

namespace {

// A character XML 1.0 cannot hold even as a reference (the XML writer leaves it out).
bool ohneXml(const Zeile& z)
{
    // Codes below 0x20 other than tab, LF and CR; these are the characters textAnhaengen leaves
    // out of the XML.
    return std::any_of(z.begin(), z.end(), [](const QString& zelle) {
        return std::any_of(zelle.begin(), zelle.end(),
                           [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    });
}

} // namespace

QString steuerzeichenHinweis(const ExportErgebnis& e)
{
    if (e.ohneSteuerzeichen == 0)
        return {};
    return (e.ohneSteuerzeichen == 1
                ? u"1 Eintrag enthält Steuerzeichen, die eine XML-Datei nicht aufnehmen kann; "
                  u"sie fehlen dort (eine CSV-Datei behält sie)."_s
                : u"%1 Einträge enthalten Steuerzeichen, die eine XML-Datei nicht aufnehmen "
                  u"kann; sie fehlen dort (eine CSV-Datei behält sie)."_s.arg(e.ohneSteuerzeichen));
}

ExportErgebnis exportZaehlen(ExportFormat format, const std::vector<Zeile>& zeilen)
{
    ExportErgebnis e;
    for (const Zeile& z : zeilen) {
        (z.istFremd() ? e.ausgelassen : e.geschrieben) += 1;
        // Only XML loses these characters; a CSV export keeps them, so nothing is counted there.
        if (format == ExportFormat::Xml && !z.istFremd() && ohneXml(z))
            ++e.ohneSteuerzeichen;
    }
    return e;
}

bool exportSchreiben(ExportFormat format, const std::vector<Zeile>& zeilen, const QString& name, const Senke& senke)
{
    return format == ExportFormat::Csv ? csvSchreiben(zeilen, senke) : keepassXmlSchreiben(zeilen, name, senke);
}

ExportErgebnis exportieren(const QString& ziel, ExportFormat format, const std::vector<Zeile>& zeilen,
                           const QString& name, bool ersetzen)
{
    ExportErgebnis e = exportZaehlen(format, zeilen);
    const plattform::DateiFehler f = passwortdatei::ausgabeSchreiben(
        ziel,
        [&](plattform::Schreiber& s, QString&) {
            return exportSchreiben(format, zeilen, name, [&s](QByteArrayView stueck) { return s.schreiben(stueck); });
        },
        ersetzen);
    // On failure only ergebnis is set; the counts stay as exportZaehlen computed them.
    if (!f.ok())
        e.ergebnis = {.status = passwortdatei::Status::SchreibFehler,
                      .grund = passwortdatei::Grund::ExportNichtGeschrieben,
                      .fehler = f,
                      .pfad = ziel};
    return e;
}

} // namespace umzug
