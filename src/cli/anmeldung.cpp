#include "anmeldung.h"

#include "ausgabe.h"
#include "meldungen.h"

#include "dialoge/dateimeldungen.h"
#include "passwortdatei/kodierung.h"
#include "sitzung/anmeldung.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

namespace {

QString hoheKostenMeldung(const container::KdfKosten& kosten)
{
    return dialoge::meldung::hoheKosten(kosten) +
           u" Mit --allow-high-cost wird der Schlüssel trotzdem abgeleitet (bis %1 MiB "
           u"und %2 Durchgänge)."_s.arg(container::HoechsterSpeicherKiB / 1024)
               .arg(container::HoechsteDurchgaenge);
}

// The master password tried on the file: Erfolg, Fehler after a message, or -1 when name and
// password do not fit (nothing said yet).
int zugangVersuchen(Sitzung& s, bool verschluesselt, const container::KdfKosten& erlaubt, const QString& name,
                    const QString& kennwort)
{
    if (verschluesselt) {
        const Ergebnis e = s.datei.entsperren(kennwort, erlaubt);
        if (e.status == Status::ZugangVerweigert)
            return -1;
        if (e.status == Status::HoheKosten) // raised meanwhile
            return melden(hoheKostenMeldung(s.datei.verschluesselungLesen().kopf.kosten));
        if (!e.ok())
            return melden(dialoge::meldungText(e));
        const KopfErgebnis k = s.datei.kopfLesen();
        if (!k.ergebnis.ok())
            return melden(dialoge::meldungText(k.ergebnis));
        if (!k.kopf.signaturGueltig())
            return melden(dialoge::meldung::keinePasswortdatei());
        s.kopf = k.kopf;
    }
    if (!zugangPruefen(s.kopf, name, kennwort))
        return -1;
    s.kennwort = kennwort;
    s.name = name;
    return Erfolg;
}

} // namespace

// Test, signature check and login as the program does them.
int kopfAnmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s, const Anmeldeziel& ziel)
{
    s.datei = OffeneDatei(ziel.pfad);
    KopfErgebnis k = s.datei.kopfLesen();
    // An encrypted file is protected: its header is read after the key was derived.
    const bool verschluesselt = k.ergebnis.status == Status::Verschluesselt;
    if (!k.ergebnis.ok() && !verschluesselt)
        return melden(dialoge::meldungText(k.ergebnis));
    if (!verschluesselt && !k.kopf.signaturGueltig())
        return melden(dialoge::meldung::keinePasswortdatei());
    s.kopf = k.kopf;
    s.geschuetzt = verschluesselt || !ohneKennwort(s.kopf);
    // Above the default cost nothing is derived without --allow-high-cost; asked before the
    // password, so that nobody types it for nothing.
    const container::KdfKosten erlaubt =
        a.hat(optionen::HoheKostenErlauben) ? container::HoechsteKosten : container::StandardKosten;
    if (verschluesselt) {
        const container::KdfKosten kosten = s.datei.verschluesselungLesen().kopf.kosten;
        if (container::ueber(kosten, erlaubt))
            return melden(hoheKostenMeldung(kosten));
    }
    if (!s.geschuetzt)
        return Erfolg;
    // Another file's login first, when no name of its own is given.
    const bool eigenerName = a.hat(ziel.benutzer);
    if (ziel.vorgabe && !eigenerName && ziel.vorgabe->geschuetzt) {
        const int status = zugangVersuchen(s, verschluesselt, erlaubt, ziel.vorgabe->name, ziel.vorgabe->kennwort);
        if (status >= 0)
            return status;
    }
    QString name = a.wert(ziel.benutzer);
    if (!eigenerName) {
        if (ziel.vorgabe && ziel.vorgabe->geschuetzt && !eingabe.terminal())
            name = ziel.vorgabe->name;
        else if (!eingabe.terminal())
            return falscherAufruf(u"Die Datei %1 ist geschützt: geben Sie den Benutzernamen mit %2 NAME an."_s.arg(
                anzeigePfad(ziel.pfad), ziel.benutzer.kurz.isNull() ? QString(u"--"_s + ziel.benutzer.lang) : u"-u"_s));
        else
            name = eingabe.zeile(u"Benutzername%1: "_s.arg(ziel.wessen)).value_or(QString());
    }
    const auto kennwort = eingabe.passwort(u"Master-Passwort%1: "_s.arg(ziel.wessen));
    if (!kennwort)
        return melden(u"Es wurde kein Master-Passwort eingegeben."_s);
    const int status = zugangVersuchen(s, verschluesselt, erlaubt, name, *kennwort);
    return status >= 0 ? status : melden(sitzung::zugangVerweigertMeldung());
}

int kopfAnmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s)
{
    return kopfAnmelden(a, eingabe, s, {a.positionen.at(0), optionen::Benutzer, {}, nullptr});
}

// The entries of a file logged in.
int eintraegeLesen(Sitzung& s)
{
    Ladung l = s.datei.eintraegeLesen(s.kopf.DatenbankID);
    if (!l.ergebnis.ok())
        return melden(dialoge::meldungText(l.ergebnis));
    if (!l.fehlerfrei)
        unvollstaendigWarnen();
    s.zeilen = std::move(l.zeilen);
    s.datei.standMerken(l.stand);
    return Erfolg;
}

// The login, then the entries.
int anmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s)
{
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    return eintraegeLesen(s);
}

namespace {

// The label as rows are compared with it: blanks at the ends and letter case aside.
QString vergleichsform(QStringView bezeichnung)
{
    return blankTrim(bezeichnung.toString()).toUpper();
}

// Chooses one of the rows (0-based) whose label the second position names, by --row when given;
// anzahl is the number of all rows. The index, or -1 after a message in status.
int waehlen(const Argumente& a, const std::vector<int>& treffer, std::size_t anzahl, int& status)
{
    const QString bezeichnung = a.positionen.at(1);
    if (a.hat(optionen::Zeile)) {
        bool ok = false;
        const qlonglong nr = a.wert(optionen::Zeile).toLongLong(&ok);
        if (!ok || nr < 1) {
            status = falscherAufruf(u"--row erwartet eine Zeilennummer ab 1."_s);
            return -1;
        }
        if (nr > qlonglong(anzahl) || std::find(treffer.begin(), treffer.end(), int(nr - 1)) == treffer.end()) {
            status =
                melden(u"In Zeile %1 steht kein Eintrag mit der Bezeichnung „%2“."_s.arg(nr).arg(sicher(bezeichnung)));
            return -1;
        }
        return int(nr - 1);
    }
    if (treffer.empty()) {
        status = melden(u"Es gibt keinen Eintrag mit der Bezeichnung „%1“."_s.arg(sicher(bezeichnung)));
        return -1;
    }
    if (treffer.size() > 1) {
        QStringList nummern;
        for (int t : treffer)
            nummern << QString::number(t + 1);
        status = melden(u"Die Bezeichnung „%1“ steht in mehreren Zeilen (%2); wählen Sie eine mit --row N."_s.arg(
            sicher(bezeichnung), nummern.join(u", "_s)));
        return -1;
    }
    return treffer.front();
}

} // namespace

// Chooses one row by label and --row; index or -1 after a message in status.
int zeileWaehlen(const Argumente& a, const Sitzung& s, int& status)
{
    const QString gesucht = vergleichsform(a.positionen.at(1));
    std::vector<int> treffer;
    for (std::size_t i = 0; i < s.zeilen.size(); ++i) {
        if (s.zeilen[i][Spalte::Bezeichnung].toUpper() == gesucht)
            treffer.push_back(int(i));
    }
    return waehlen(a, treffer, s.zeilen.size(), status);
}

// Login, then the one row that LABEL (and --row) name.
int anmeldenUndWaehlen(const Argumente& a, Eingabe& eingabe, Sitzung& s, int& index)
{
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    int status = Erfolg;
    index = zeileWaehlen(a, s, status);
    return index < 0 ? status : Erfolg;
}

int anmeldenUndFinden(const Argumente& a, Eingabe& eingabe, const DatumsFormat& format, Zeile& zeile, int& index)
{
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    const QString gesucht = vergleichsform(a.positionen.at(1));
    std::vector<int> treffer;
    std::vector<Zeile> gefunden;
    int anzahl = 0;
    const Durchlauf d = s.datei.eintraegeDurchlaufen(s.kopf.DatenbankID, format, [&](const ZeilenAnsicht& z) {
        const QStringView bezeichnung = z.zellen[std::size_t(nr(Spalte::Bezeichnung))];
        if (bezeichnung.toString().toUpper() == gesucht) {
            treffer.push_back(anzahl);
            Zeile& neu = gefunden.emplace_back();
            for (std::size_t i = 0; i < neu.zellen.size(); ++i)
                neu.zellen[i] = z.zellen[i].toString();
        }
        ++anzahl;
    });
    if (!d.ergebnis.ok())
        return melden(dialoge::meldungText(d.ergebnis));
    if (!d.fehlerfrei)
        unvollstaendigWarnen();
    int status = Erfolg;
    index = waehlen(a, treffer, std::size_t(anzahl), status);
    if (index < 0)
        return status;
    zeile = std::move(gefunden[std::size_t(std::find(treffer.begin(), treffer.end(), index) - treffer.begin())]);
    return Erfolg;
}

} // namespace cli
