/*
 * Builds the printable lines for a list of entries. druckzeile maps each style to a fixed set of
 * plattform::Druckzeile fields. eintragDrucken appends the lines of one row, and druckzeilen
 * chains all entries and closes with the footer that fusszeile builds.
 */
#include "druckliste.h"

#include "passwortdatei/datum.h"

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;
using plattform::Druckzeile;

namespace sitzung {

namespace {

constexpr int Blau = 16711680;
constexpr int Schwarz = 0;

} // namespace

Druckzeile druckzeile(Druckstil stil, const QString& text)
{
    switch (stil) {
    case Druckstil::Ueberschrift:
        // Only the heading is bold and uses Blau; only the date note sets the last field.
        return {text, 10, true, Blau, false};
    case Druckstil::Detail:
        break;
    case Druckstil::Datumsvermerk:
        return {text, 6, false, Schwarz, true};
    case Druckstil::Fusszeile:
        return {text, 4, false, Schwarz, false};
    }
    // Detail shares this default with any value outside the enum.
    return {text, 8, false, Schwarz, false};
}

void eintragDrucken(std::vector<Druckzeile>& ziel, const Zeile& zeile, bool mitPasswort)
{
    ziel.push_back(druckzeile(Druckstil::Ueberschrift, u"  "_s + zeile[Spalte::Bezeichnung]));

    QString benutzer = u" Benutzername: "_s + zeile[Spalte::Benutzername];
    // The password goes on the same line as the user name, after it, and only when mitPasswort is
    // set.
    if (mitPasswort)
        benutzer += u"  Kennwort: "_s + zeile[Spalte::Passwort];
    ziel.push_back(druckzeile(Druckstil::Detail, benutzer));

    struct Angabe
    {
        QStringView beschriftung;
        Spalte spalte;
    };
    static constexpr Angabe Angaben[] = {
        {u" Kundennummer: ", Spalte::Kundennummer},
        {u" Webseite: ", Spalte::Webseite},
        {u" Email: ", Spalte::Email},
        {u" sonstiges: ", Spalte::Sonstiges},
    };
    for (const Angabe& a : Angaben) {
        // Empty details are left out, so an entry takes between four and eight lines.
        if (!zeile[a.spalte].isEmpty())
            ziel.push_back(druckzeile(Druckstil::Detail, a.beschriftung.toString() + zeile[a.spalte]));
    }

    ziel.push_back(druckzeile(Druckstil::Datumsvermerk, u"  (Stand vom "_s + zeile[Spalte::Datum] + u")"_s));
    // The empty line keeps the style of the date note.
    ziel.push_back(druckzeile(Druckstil::Datumsvermerk, QString()));
}

std::vector<Druckzeile> druckzeilen(const std::vector<Zeile>& zeilen, bool mitPasswort, const QString& fusszeile)
{
    std::vector<Druckzeile> ergebnis;
    // Five lines per entry is an estimate; the vector still grows for entries with more details.
    ergebnis.reserve(zeilen.size() * 5 + 1);
    for (const Zeile& z : zeilen)
        eintragDrucken(ergebnis, z, mitPasswort);
    ergebnis.push_back(druckzeile(Druckstil::Fusszeile, fusszeile));
    return ergebnis;
}

QString fusszeile(const QDateTime& jetzt, const QLocale& locale, const QString& herstellerText)
{
    // The date is formatted through the file's DatumsFormat, the time through the locale directly.
    // herstellerText follows the time with no separator added.
    return u" "_s + passwortdatei::DatumsFormat(locale).kurz(jetzt.date()) + u" / "_s +
           locale.toString(jetzt.time(), QLocale::ShortFormat) + herstellerText;
}

} // namespace sitzung
