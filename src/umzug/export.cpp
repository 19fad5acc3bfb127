#include "export.h"

#include "csvleser.h"
#include "eintrag.h"
#include "keepassxml.h"

#include "passwortdatei/datum.h"
#include "plattform/dateizugriff.h"

#include <QDateTime>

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

QByteArray csvSchreiben(const std::vector<Zeile>& zeilen)
{
    QString text = u"\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
                   u"\"Last Modified\",\"Created\"\n"_s;
    text.reserve(qsizetype(zeilen.size()) * 160 + text.size());
    for (const Zeile& z : zeilen) {
        if (z.istFremd())
            continue;
        const QString& kategorie = z[Spalte::Kategorie];
        csvFeldAnhaengen(text, kategorie.isEmpty() ? u"Root"_s : u"Root/"_s + kategorie);
        for (const Spalte s : {Spalte::Bezeichnung, Spalte::Benutzername, Spalte::Passwort, Spalte::Webseite}) {
            text += u',';
            csvFeldAnhaengen(text, z[s]);
        }
        text += u',';
        csvFeldAnhaengen(text, notizenMitZusatz(z[Spalte::Sonstiges], z[Spalte::Benutzername], z[Spalte::Email],
                                                z[Spalte::Kundennummer]));
        const QDate tag = passwortdatei::tagAusWert(z.datum).value_or(QDate::currentDate());
        const QString zeit = QDateTime(tag, QTime(0, 0), Qt::UTC).toString(Qt::ISODate);
        text += u",\"\",\"0\",\""_s;
        text += zeit;
        text += u"\",\""_s;
        text += zeit;
        text += u"\"\n"_s;
    }
    return text.toUtf8();
}

QString klartextWarnung()
{
    return u"Achtung: Die Exportdatei enthält alle Passwörter im Klartext. Jeder, der sie lesen kann, kennt alle "
           u"Ihre Zugangsdaten. Bewahren Sie sie sicher auf und löschen Sie sie, sobald Sie sie nicht mehr "
           u"brauchen."_s;
}

ExportErgebnis exportieren(const QString& ziel, ExportFormat format, const std::vector<Zeile>& zeilen,
                           const QString& name)
{
    ExportErgebnis e;
    for (const Zeile& z : zeilen)
        (z.istFremd() ? e.ausgelassen : e.geschrieben) += 1;
    const QByteArray inhalt = format == ExportFormat::Csv ? csvSchreiben(zeilen) : keepassXmlSchreiben(zeilen, name);
    plattform::ErsetzOptionen optionen;
    optionen.modus = 0600;
    const plattform::DateiFehler f = plattform::dateiErsetzen(
        plattform::zielAufloesen(ziel), [&inhalt](plattform::Schreiber& s, QString&) { return s.schreiben(inhalt); },
        optionen);
    if (!f.ok())
        e.ergebnis = {passwortdatei::Status::SchreibFehler,
                      u"Die Exportdatei %1 konnte nicht geschrieben werden: %2"_s.arg(passwortdatei::anzeigePfad(ziel),
                                                                                      f.meldung())};
    return e;
}

} // namespace umzug
