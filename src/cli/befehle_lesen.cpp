// The verbs that read a file: ls, show and search.
#include "anmeldung.h"
#include "auflistung.h"
#include "ausgabe.h"
#include "befehle.h"
#include "feldnamen.h"
#include "json.h"
#include "meldungen.h"
#include "staerkeausgabe.h"

#include "dialoge/beschriftungen.h"
#include "sitzung/eintragsliste.h"

#include <optional>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

namespace {

// The columns named by show -a, in the order given; an unknown name is wrong usage, with the
// list of names.
int feldSpalten(const QStringList& namen, std::vector<int>& spalten)
{
    for (const QString& name : namen) {
        const std::optional<Spalte> spalte = feldFinden(name);
        if (!spalte)
            return falscherAufruf(u"Unbekanntes Feld „%1“. Felder: %2."_s.arg(sicher(name), feldListe()));
        spalten.push_back(nr(*spalte));
    }
    return Erfolg;
}

// The values show -a asked for, one a line: byte for byte into a pipe or a file, for $(...) and
// read; on a terminal with control characters and backslashes escaped, so that no value looks
// like another.
void felderAusgeben(const Zeile& z, const std::vector<int>& felder)
{
    const bool terminal = isatty(STDOUT_FILENO) != 0;
    Ausgabe aus(stdout);
    for (const int spalte : felder) {
        if (terminal)
            aus.eindeutig(z[std::size_t(spalte)]);
        else
            aus.unveraendert(z[std::size_t(spalte)]);
        aus.roh('\n');
    }
}

} // namespace

namespace befehl {

int ls(const Argumente& a, Eingabe& eingabe)
{
    int gefunden = 0;
    if (a.hat(optionen::Kategorie)) {
        const QString kategorie = a.wert(optionen::Kategorie).trimmed();
        return auflisten(
            a, eingabe,
            [&kategorie](const ZeilenAnsicht& z) {
                return z.zellen[std::size_t(nr(Spalte::Kategorie))].compare(kategorie, Qt::CaseInsensitive) == 0;
            },
            gefunden);
    }
    return auflisten(
        a, eingabe, [](const ZeilenAnsicht&) { return true; }, gefunden);
}

int show(const Argumente& a, Eingabe& eingabe)
{
    std::vector<int> felder;
    if (const int status = feldSpalten(a.werteVon(optionen::NurFeld), felder); status != Erfolg)
        return status;
    // Dates for programs in ISO form, for people in the locale's form.
    const bool alsJson = a.hat(optionen::Json);
    Zeile z;
    int index = -1;
    if (const int status = anmeldenUndFinden(a, eingabe, alsJson ? DatumsFormat::iso() : DatumsFormat(), z, index);
        status != Erfolg)
        return status;
    const bool zeigen = a.hat(optionen::GeschuetztZeigen);
    std::optional<dialoge::Staerke> staerke;
    if (a.hat(optionen::Staerke))
        staerke = dialoge::staerkeSchaetzen(
            z[Spalte::Passwort], eigeneWoerter(z[Spalte::Bezeichnung], z[Spalte::Benutzername], z[Spalte::Email]));
    if (alsJson) {
        // Fields asked for by name are shown unmasked, as without --json.
        Ausgabe aus(stdout);
        JsonSchreiber json(aus);
        ausgabeAnfangen(json, true);
        zeileSchreiben(json, index + 1, ansicht(z), zeigen || !felder.empty(), staerke ? &*staerke : nullptr,
                       felder.empty() ? nullptr : &felder);
        ausgabeBeenden(json, true);
        aus.roh('\n');
        return Erfolg;
    }
    if (!felder.empty()) {
        felderAusgeben(z, felder);
        return Erfolg;
    }
    Ausgabe aus(stdout);
    for (int i = 0; i < SpaltenAnzahl; ++i) {
        aus.text(QString(dialoge::spaltenUeberschrift(i) + u':').leftJustified(18)).roh(' ');
        aus.text(i == nr(Spalte::Passwort) && !zeigen ? QStringView(Geschuetzt) : QStringView(z[std::size_t(i)]));
        aus.roh('\n');
    }
    if (staerke)
        aus.text(u"Stärke:"_s.leftJustified(18)).roh(' ').text(staerkeText(*staerke)).roh('\n');
    return Erfolg;
}

int search(const Argumente& a, Eingabe& eingabe)
{
    int spalte = 0;
    if (a.hat(optionen::Spalte)) {
        bool ok = false;
        spalte = a.wert(optionen::Spalte).toInt(&ok);
        if (!ok || spalte < 0 || spalte > 8)
            return falscherAufruf(u"--column erwartet eine Spalte von 0 bis 8."_s);
    }
    // The list's find rule, applied to every row.
    const sitzung::Suchbegriff begriff(a.positionen.at(1));
    int gefunden = 0;
    const int status = auflisten(
        a, eingabe, [&](const ZeilenAnsicht& z) { return sitzung::Eintragsliste::passt(z.zellen, begriff, spalte); },
        gefunden);
    if (status != Erfolg)
        return status;
    if (gefunden == 0 && !a.hat(optionen::Json))
        return melden(u"Konnte den gesuchten Begriff nicht finden."_s);
    return gefunden == 0 ? Fehler : Erfolg;
}

} // namespace befehl

} // namespace cli
