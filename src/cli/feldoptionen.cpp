#include "feldoptionen.h"

#include "ausgabe.h"
#include "meldungen.h"
#include "optionswerte.h"

#include "dialoge/beschriftungen.h"
#include "dialoge/eintragspruefung.h"
#include "passwortdatei/format.h"
#include "passwortdatei/kodierung.h"

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

namespace {

// The password's name among the fields.
const QString Passwort = optionen::PasswortAbfragen.lang.toString();

// With --felder-von-stdin: "NAME=value" lines after the master password, so that no value
// stands in the process list. NAME is a field option's name or "password".
int felderVonStdin(const Argumente& a, Eingabe& eingabe, QHash<QString, QString>& werte)
{
    if (!a.hat(optionen::FelderVonStdin))
        return Erfolg;
    QStringList namen;
    for (const Feld& f : Felder) {
        if (f.option)
            namen << f.name.toString();
    }
    namen << Passwort;
    QStringList gelesen;
    while (const auto zeile = eingabe.zeile(QString())) {
        if (zeile->trimmed().isEmpty())
            continue;
        const qsizetype gleich = zeile->indexOf(u'=');
        const QString name = zeile->left(gleich).trimmed();
        if (gleich >= 0 && gelesen.contains(name))
            return falscherAufruf(u"Das Feld „%1“ steht mehrmals in der Standardeingabe."_s.arg(name));
        if (zeile->contains(QChar(u'\0')))
            return falscherAufruf(u"Die Standardeingabe enthält ein Nullzeichen; es wurde nichts gespeichert."_s);
        if (gleich < 0 || !namen.contains(name))
            return falscherAufruf(
                u"Die Zeile „%1“ der Standardeingabe ist kein Feld; erwartet wird NAME=Wert mit "
                u"NAME aus: %2."_s.arg(sicher(zeile->left(gleich < 0 ? 40 : gleich)), namen.join(u", "_s)));
        werte.insert(name, zeile->mid(gleich + 1));
        gelesen << name;
    }
    return Erfolg;
}

} // namespace

// Applies the field options of add/edit to a row, with the editor's checks.
int felderUebernehmen(const Argumente& a, Eingabe& eingabe, Zeile& z)
{
    if (a.hat(optionen::FelderVonStdin) && a.hat(optionen::PasswortAbfragen))
        return falscherAufruf(u"-p und --felder-von-stdin schließen einander aus; geben Sie das Passwort als "
                              u"Zeile password=… an."_s);
    QHash<QString, QString> werte;
    for (const Feld& f : Felder) {
        if (f.option && a.hat(*f.option))
            werte.insert(f.name.toString(), a.wert(*f.option));
    }
    if (const int status = felderVonStdin(a, eingabe, werte); status != Erfolg)
        return status;
    for (const Feld& f : Felder) {
        const QString name = f.name.toString();
        if (f.option && werte.contains(name))
            z[f.spalte] = f.spalte == Spalte::Kategorie ? werte.value(name).trimmed() : blankTrim(werte.value(name));
    }
    if (int(a.hat(optionen::PasswortAbfragen) || werte.contains(Passwort)) + int(a.hat(optionen::Erzeugen)) +
            int(a.hat(optionen::Passphrase)) >
        1)
        return falscherAufruf(u"-p, --generate und --passphrase schließen einander aus."_s);
    if (a.hat(optionen::FelderVonStdin) && werte.contains(Passwort)) {
        z[Spalte::Passwort] = blankTrim(werte.value(Passwort));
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
    if (const auto fehler = dialoge::eintragPruefen(z[Spalte::Bezeichnung], z[Spalte::Kategorie]))
        return melden(*fehler);
    z[Spalte::Bezeichnung] = blankTrim(z[Spalte::Bezeichnung]);
    for (int spalte = 0; spalte < nr(Spalte::Datum); ++spalte) {
        if (const auto fehler = dialoge::zellePruefen(spalte, dialoge::spaltenUeberschrift(spalte), z[spalte]))
            return melden(*fehler);
    }
    return Erfolg;
}

} // namespace cli
