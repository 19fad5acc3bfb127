// The verbs that read a file: ls, show and search.
#include "anmeldung.h"
#include "auflistung.h"
#include "ausgabe.h"
#include "befehle.h"
#include "json.h"
#include "meldungen.h"
#include "staerkeausgabe.h"

#include "dialoge/beschriftungen.h"
#include "sitzung/eintragsliste.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

namespace {

// The columns named by show -a (the column headers, letter case aside), in the order given;
// an unknown name is wrong usage, with the list of names.
int feldSpalten(const QStringList& namen, std::vector<int>& spalten)
{
    for (const QString& name : namen) {
        int gefunden = -1;
        for (int i = 0; i < SpaltenAnzahl; ++i) {
            if (dialoge::spaltenUeberschrift(i).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                gefunden = i;
        }
        if (gefunden < 0) {
            QStringList alle;
            for (int i = 0; i < SpaltenAnzahl; ++i)
                alle << dialoge::spaltenUeberschrift(i);
            return falscherAufruf(u"Unbekanntes Feld „%1“. Felder: %2."_s.arg(sicher(name), alle.join(u", "_s)));
        }
        spalten.push_back(gefunden);
    }
    return Erfolg;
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
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    const Zeile& z = s.zeilen[index];
    const bool zeigen = a.hat(optionen::GeschuetztZeigen);
    std::optional<dialoge::Staerke> staerke;
    if (a.hat(optionen::Staerke))
        staerke = dialoge::staerkeSchaetzen(
            z[Spalte::Passwort], eigeneWoerter(z[Spalte::Bezeichnung], z[Spalte::Benutzername], z[Spalte::Email]));
    Ausgabe aus(stdout);
    if (!felder.empty()) {
        // Asked for by name, so shown unmasked; one value a line for $(...) and read.
        for (const int spalte : felder)
            aus.text(z[std::size_t(spalte)]).roh('\n');
        return Erfolg;
    }
    if (a.hat(optionen::Json)) {
        JsonSchreiber json(aus);
        zeileSchreiben(json, index + 1, ansicht(z), zeigen, staerke ? &*staerke : nullptr);
        aus.roh('\n');
        return Erfolg;
    }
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
