/*
 * Gathers the values that add and edit set on a row, from field options and, with
 * --fields-from-stdin, from NAME=value lines, then writes them into the row. It sets the password
 * in one of four mutually exclusive ways and runs the editor's checks. A value from standard input
 * replaces an option's value for the same field, because both go into one map and standard input
 * is read second. On an error a status other than Erfolg is returned, and the row may already be
 * partly changed.
 */
#include "feldoptionen.h"

#include "ausgabe.h"
#include "feldnamen.h"
#include "meldungen.h"
#include "optionswerte.h"

#include "dialoge/beschriftungen.h"
#include "dialoge/eintragspruefung.h"
#include "passwortdatei/format.h"
#include "passwortdatei/kodierung.h"

#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

namespace {

// With --fields-from-stdin: "NAME=value" lines after the master password, so that no value
// stands in the process list. NAME names a field as everywhere (label or Bezeichnung, any case).
int felderVonStdin(const Argumente& a, Eingabe& eingabe, std::map<Spalte, QString>& werte)
{
    if (!a.hat(optionen::FelderVonStdin))
        return Erfolg;
    // These names appear only in the error message: every field that has an option, plus password,
    // which has none in Felder.
    QStringList namen;
    for (const Feld& f : Felder) {
        if (f.option)
            namen << feldname(f.spalte).englisch.toString();
    }
    namen << feldname(Spalte::Passwort).englisch.toString();
    std::set<Spalte> gelesen;
    // Lines are read with an empty prompt until the input ends; blank lines are skipped.
    while (const auto zeile = eingabe.zeile(QString())) {
        if (zeile->trimmed().isEmpty())
            continue;
        // When a line has no "=", gleich is -1, left gives the whole line and no field is looked
        // up.
        const qsizetype gleich = zeile->indexOf(u'=');
        const QString name = zeile->left(gleich).trimmed();
        const std::optional<Spalte> spalte = gleich < 0 ? std::nullopt : feldFinden(name);
        if (spalte && gelesen.count(*spalte))
            return falscherAufruf(u"Das Feld „%1“ steht mehrmals in der Standardeingabe."_s.arg(sicher(name)));
        if (zeile->contains(QChar(u'\0')))
            return falscherAufruf(u"Die Standardeingabe enthält ein Nullzeichen; es wurde nichts gespeichert."_s);
        // The date is refused because the program sets it. The message shows the name before "=",
        // or at most 40 characters of a line that has none.
        if (!spalte || *spalte == Spalte::Datum)
            return falscherAufruf(
                u"Die Zeile „%1“ der Standardeingabe ist kein Feld; erwartet wird NAME=Wert mit "
                u"NAME aus: %2."_s.arg(sicher(zeile->left(gleich < 0 ? 40 : gleich)), namen.join(u", "_s)));
        // Everything after the first "=" is kept, so "notes=a=b" stores "a=b"; trimming happens
        // when the value is written into the row.
        werte[*spalte] = zeile->mid(gleich + 1);
        gelesen.insert(*spalte);
    }
    return Erfolg;
}

} // namespace

// Applies the field options of add/edit to a row, with the editor's checks.
int felderUebernehmen(const Argumente& a, Eingabe& eingabe, Zeile& z)
{
    if (a.hat(optionen::FelderVonStdin) && a.hat(optionen::PasswortAbfragen))
        return falscherAufruf(u"-p und --fields-from-stdin schließen einander aus; geben Sie das Passwort als "
                              u"Zeile password=… an."_s);
    std::map<Spalte, QString> werte;
    for (const Feld& f : Felder) {
        if (f.option && a.hat(*f.option))
            werte[f.spalte] = a.wert(*f.option);
    }
    if (const int status = felderVonStdin(a, eingabe, werte); status != Erfolg)
        return status;
    for (const Feld& f : Felder) {
        const auto wert = werte.find(f.spalte);
        // The password has no option in Felder, so this loop never writes it; it is handled after
        // the exclusivity check.
        if (f.option && wert != werte.end())
            z[f.spalte] = f.spalte == Spalte::Kategorie ? wert->second.trimmed() : blankTrim(wert->second);
    }
    const auto gelesenesPasswort = werte.find(Spalte::Passwort);
    // A password from -p or from standard input counts once. With -p and --generate the sum is 2,
    // so the call is refused.
    if (int(a.hat(optionen::PasswortAbfragen) || gelesenesPasswort != werte.end()) + int(a.hat(optionen::Erzeugen)) +
            int(a.hat(optionen::Passphrase)) >
        1)
        return falscherAufruf(u"-p, --generate und --passphrase schließen einander aus."_s);
    if (a.hat(optionen::FelderVonStdin) && gelesenesPasswort != werte.end()) {
        z[Spalte::Passwort] = blankTrim(gelesenesPasswort->second);
    } else if (a.hat(optionen::PasswortAbfragen)) {
        const auto passwort = eingabe.passwort(u"Passwort des Eintrags: "_s);
        if (!passwort)
            return melden(u"Es wurde kein Passwort für den Eintrag eingegeben."_s);
        z[Spalte::Passwort] = blankTrim(*passwort);
    } else if (a.hat(optionen::Erzeugen)) {
        if (const int status = passwortNachOptionen(a, z[Spalte::Passwort]); status != Erfolg)
            return status;
    } else if (a.hat(optionen::Passphrase)) {
        double bits = 0;
        if (const int status =
                passphraseZiehen(a, format::zellKapazitaet(nr(Spalte::Passwort)), z[Spalte::Passwort], bits);
            status != Erfolg)
            return status;
    }
    // The label and category are checked before the label is blank-trimmed.
    if (const auto fehler = dialoge::eintragPruefen(z[Spalte::Bezeichnung], z[Spalte::Kategorie]))
        return melden(*fehler);
    z[Spalte::Bezeichnung] = blankTrim(z[Spalte::Bezeichnung]);
    // Every column before the date is checked against its header text; the date cell is left
    // unchecked.
    for (int spalte = 0; spalte < nr(Spalte::Datum); ++spalte) {
        if (const auto fehler = dialoge::zellePruefen(spalte, dialoge::spaltenUeberschrift(spalte), z[spalte]))
            return melden(*fehler);
    }
    return Erfolg;
}

} // namespace cli
