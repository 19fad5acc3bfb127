/*
 * Implements the verbs of tresoria-cli, each taking the parsed arguments and the input and
 * returning a status, plus ausfuehren, which runs the function of the verb's table entry. Verbs
 * that read a file log in through kopfAnmelden or anmelden, list through auflisten, or pick one
 * row with anmeldenUndWaehlen. Verbs that change rows pass a function that edits the row vector to
 * aenderungSpeichern or zeileAendern. Before any verb, ausfuehren handles help and usage errors
 * and refuses a file name that arrived as invalid UTF-8.
 */
#include "befehle.h"

#include "sitzungshilfen.h"
#include "staerkeausgabe.h"

#include "ausgabe.h"

#include "dialoge/eintragspruefung.h"
#include "dialoge/generator.h"
#include "dialoge/zugangspruefung.h"
#include "passwortdatei/format.h"
#include "passwortdatei/kodierung.h"
#include "passwortdatei/optionen.h"
#include "passwortdatei/passwortdatei.h"
#include "passwortdatei/zeichensatz.h"
#include "plattform/zufall.h"
#include "sitzung/anmeldung.h"
#include "sitzung/dateiabgleich.h"
#include "sitzung/eintragsliste.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

// ---- verbs -------------------------------------------------------------------------------

namespace befehl {

// The path is the first position and -u is required; an existing file or symbolic link is refused
// before any password is read.
int dbCreate(const Argumente& a, Eingabe& eingabe)
{
    const QString pfad = a.positionen.at(0);
    if (!a.hat(u"user"_s))
        return falscherAufruf(u"Geben Sie den Benutzernamen mit -u NAME an."_s);
    // A courtesy before asking for the password; the creation itself never replaces a file.
    if (QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink())
        return melden(u"Die Datei „%1“ ist bereits vorhanden; sie wird nicht überschrieben."_s.arg(anzeigePfad(pfad)));
    // --verschluesseln selects encryption with its KDF costs; giving the cost options without it
    // is wrong usage rather than ignored.
    std::optional<container::KdfKosten> verschluesseln;
    if (a.hat(u"verschluesseln"_s)) {
        container::KdfKosten kosten;
        if (const int status = kdfKostenLesen(a, kosten); status != Erfolg)
            return status;
        verschluesseln = kosten;
    } else if (a.hat(u"kdf-speicher"_s) || a.hat(u"kdf-durchgaenge"_s)) {
        return falscherAufruf(u"Die Kosten der Schlüsselableitung gelten nur mit --verschluesseln."_s);
    }

    dialoge::Zugangseingabe z;
    // The default label is "Passwörter " followed by today's date in the locale's short form.
    z.bezeichnung =
        a.hat(u"label"_s) ? a.wert(u"label"_s) : u"Passwörter "_s + DatumsFormat().kurz(QDate::currentDate());
    z.name = a.wert(u"user"_s);
    if (const int status = neuesKennwortLesen(eingabe, u"Master-Passwort: "_s, z); status != Erfolg)
        return status;
    // An encrypted file needs a password that is not empty after blankTrim; this is checked before
    // neueDateiPruefen runs.
    if (verschluesseln && blankTrim(z.kennwort).isEmpty())
        return melden(meldung::ohneKennwortNichtVerschluesselbar() + u" Es wurde keine Datei angelegt."_s);
    // A finding stops creation; when it carries no message of its own, a general one is shown.
    if (const auto befund = dialoge::neueDateiPruefen(z, zugangsFrage(eingabe)))
        return melden(befund->meldung.isEmpty() ? u"Es wurde keine Datei angelegt."_s : befund->meldung);

    plattform::SystemZufall zufall;
    // The random value is drawn below 32000 so that it fits std::int16_t.
    const Ergebnis e =
        dateiAnlegen(pfad, {z.bezeichnung, z.name, z.kennwort, QDateTime::currentDateTime(), verschluesseln}, false,
                     std::int16_t(zufall.ziehen(32000)));
    if (!e.ok())
        return melden(e.meldung);
    // Success still reports its message, with status Erfolg.
    melden(e.meldung, Erfolg);
    return Erfolg;
}

int dbInfo(const Argumente& a, Eingabe& eingabe)
{
    // An encrypted file shows its container header before (or, without a login, instead of) the rest.
    const Verschluesselung v = verschluesselungLesen(a.positionen.at(0));
    QString verfahren;
    if (v.verschluesselt && v.ergebnis.ok()) {
        verfahren = u"Verschlüsselung:           %1\n"_s.arg(container::beschreibung(v.kopf));
        if (!a.hat(u"user"_s) && !eingabe.terminal()) {
            ausgabe(verfahren);
            return Erfolg;
        }
    }
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    int anzahl = 0;
    // Counts rows by walking them without keeping any; an incomplete walk warns and still prints,
    // while a failed read stops the verb.
    const Durchlauf d =
        s.datei.eintraegeDurchlaufen(s.kopf.DatenbankID, DatumsFormat(), [&anzahl](const ZeilenAnsicht&) { ++anzahl; });
    if (!d.ergebnis.ok())
        return melden(d.ergebnis.meldung);
    if (!d.fehlerfrei)
        unvollstaendigWarnen();
    const QLocale locale;
    QString erstellt;
    // Stays empty when Erstellt yields no time; otherwise it reads as the long date followed by ",
    // hh:mm Uhr".
    if (const auto zeitpunkt = zeitpunktAusWert(s.kopf.Erstellt))
        erstellt = locale.toString(zeitpunkt->date(), QLocale::LongFormat) + u", "_s +
                   zeitpunkt->time().toString(u"hh:mm"_s) + u" Uhr"_s;
    QString text = verfahren;
    text += u"Bezeichnung:               %1\n"_s.arg(sicher(s.kopf.bezeichnung()));
    text += u"Datei wurde erstellt am:   %1\n"_s.arg(erstellt);
    text += u"Datenbank ID:              %1\n"_s.arg(s.kopf.DatenbankID);
    text += u"Anzahl Einträge:           %1\n"_s.arg(anzahl);
    // "verschlüsselt" appears only when verfahren was set above from the container header.
    text += u"Geschützt:                 %1\n"_s.arg(!s.geschuetzt         ? u"nein (ungeschützt)"_s
                                                     : verfahren.isEmpty() ? u"ja"_s
                                                                           : u"ja (verschlüsselt)"_s);
    text += u"Automatische Abmeldung:    nach %1 Minuten\n"_s.arg(s.kopf.AutoLogout);
    text += u"Optionen:\n"_s;
    // One line per option flag: "[x]" when set, the index right-aligned in two places, then its
    // label.
    for (int i = 0; i < OptionenAnzahl; ++i)
        text +=
            u"  [%1] %2 %3\n"_s.arg(s.kopf.Optionen[i] != 0 ? u"x"_s : u" "_s).arg(i, 2).arg(optionsBeschriftung(i));
    ausgabe(text);
    return Erfolg;
}

int ls(const Argumente& a, Eingabe& eingabe)
{
    int gefunden = 0;
    // The trimmed value is compared with the whole cell, ignoring case; the cell is not trimmed,
    // so "Bank " in a cell does not match "bank".
    if (a.hat(u"kategorie"_s)) {
        const QString kategorie = a.wert(u"kategorie"_s).trimmed();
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
    // Field names are checked before the login, so a wrong --feld fails without asking for a
    // password.
    if (const int status = feldSpalten(a.werteVon(u"feld"_s), felder); status != Erfolg)
        return status;
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    const Zeile& z = s.zeilen[index];
    const bool zeigen = a.hat(u"show-protected"_s);
    std::optional<dialoge::Staerke> staerke;
    // Strength is estimated with the row's label, user name and e-mail passed to staerkeSchaetzen
    // as the row's own words.
    if (a.hat(u"staerke"_s))
        staerke = dialoge::staerkeSchaetzen(
            z[Spalte::Passwort], eigeneWoerter(z[Spalte::Bezeichnung], z[Spalte::Benutzername], z[Spalte::Email]));
    Ausgabe aus(stdout);
    if (!felder.empty()) {
        // Asked for by name, so shown unmasked; one value a line for $(...) and read.
        for (const int spalte : felder)
            aus.text(z[std::size_t(spalte)]).roh('\n');
        return Erfolg;
    }
    if (a.hat(u"json"_s)) {
        // Rows are numbered from 1 in JSON, as ls numbers them.
        zeileAlsJson(aus, index + 1, ansicht(z), zeigen, "", staerke ? &*staerke : nullptr);
        aus.roh('\n');
        return Erfolg;
    }
    for (int i = 0; i < SpaltenAnzahl; ++i) {
        // Each header is padded to 18 characters so that the values line up; the password shows
        // Geschuetzt unless --show-protected is given.
        aus.text(QString(spaltenUeberschrift(i) + u':').leftJustified(18)).roh(' ');
        aus.text(i == nr(Spalte::Passwort) && !zeigen ? QStringView(Geschuetzt) : QStringView(z[std::size_t(i)]));
        aus.roh('\n');
    }
    if (staerke)
        aus.text(u"Stärke:"_s.leftJustified(18)).roh(' ').text(staerkeText(*staerke)).roh('\n');
    return Erfolg;
}

int add(const Argumente& a, Eingabe& eingabe)
{
    // With --felder-von-stdin the label may come as a line label=…; a missing one is refused with
    // the editor's message once the fields are read.
    if (!a.hat(u"label"_s) && !a.hat(u"felder-von-stdin"_s))
        return falscherAufruf(u"Geben Sie die Bezeichnung mit --label oder mit --felder-von-stdin als Zeile "
                              u"label=… an."_s);
    Sitzung s;
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    Zeile z;
    if (const int status = felderUebernehmen(a, eingabe, z); status != Erfolg)
        return status;
    // The duplicate check runs on the fields just read; --force skips it.
    if (dialoge::bezeichnungVorhanden(s.zeilen, z[Spalte::Bezeichnung]) && !a.hat(u"force"_s)) {
        const QString frage = dialoge::doppelteBezeichnungFrage(sicher(z[Spalte::Bezeichnung]));
        // Without a terminal no question can be asked, so only the question's part before '\r' is
        // printed, with a hint at --force.
        if (!eingabe.terminal())
            return melden(frage.section(u'\r', 0, 0) + u" Mit --force wird der Eintrag trotzdem hinzugefügt."_s);
        // On a terminal, the '\r' that separates the question's two parts becomes a line break.
        if (!eingabe.frage(frage.section(u'\r', 0, 0) + u'\n' + frage.section(u'\r', 1)))
            return melden(u"Es wurde nichts hinzugefügt."_s);
    }
    // add stores today's date in the short form, while edit stores it in the cell form.
    z.datumSetzen(QDate::currentDate(), DatumsFormat().kurz(QDate::currentDate()));
    // Appended last, the stable sort places it after every row that sorts equal, as the list does.
    return aenderungSpeichern(
        s,
        [&z](std::vector<Zeile>& zeilen, QString&) {
            zeilen.push_back(z);
            return true;
        },
        u"Eintrag „%1“ hinzugefügt."_s.arg(sicher(z[Spalte::Bezeichnung])));
}

int edit(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    // The row is edited as a copy, so input refused by felderUebernehmen leaves s.zeilen
    // unchanged.
    Zeile z = s.zeilen[index];
    // A row flagged as foreign can only be removed with rm.
    if (z.istFremd())
        return melden(
            u"Zeile %1 ist ein manipulierter oder fremder Datensatz; er kann nur gelöscht werden."_s.arg(index + 1));
    if (const int status = felderUebernehmen(a, eingabe, z); status != Erfolg)
        return status;
    z.datumSetzen(QDate::currentDate(), DatumsFormat().zelle(QDate::currentDate()));
    return zeileAendern(
        s, s.zeilen[index], [&z](std::vector<Zeile>& zeilen, int i) { zeilen[std::size_t(i)] = z; },
        u"Eintrag „%1“ geändert."_s.arg(sicher(z[Spalte::Bezeichnung])));
}

int rm(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    // The message, with the label, is built as an argument before zeileAendern runs, so it still
    // names the row that the change erases.
    return zeileAendern(
        s, s.zeilen[index], [](std::vector<Zeile>& zeilen, int i) { zeilen.erase(zeilen.begin() + i); },
        u"Eintrag „%1“ gelöscht."_s.arg(sicher(s.zeilen[index][Spalte::Bezeichnung])));
}

int search(const Argumente& a, Eingabe& eingabe)
{
    int spalte = 0;
    if (a.hat(u"column"_s)) {
        bool ok = false;
        // --column must be an integer from 0 to 8; without it, column 0 is passed.
        spalte = a.wert(u"column"_s).toInt(&ok);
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
    // With --json an empty result is answered by the listing alone, without a message; in both
    // forms no hit returns Fehler.
    if (gefunden == 0 && !a.hat(u"json"_s))
        return melden(u"Konnte den gesuchten Begriff nicht finden."_s);
    return gefunden == 0 ? Fehler : Erfolg;
}

int passwd(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    // Only the header login is needed, since passwd changes the access data and not the rows.
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    dialoge::Zugangseingabe z;
    z.bezeichnung = a.hat(u"label"_s) ? a.wert(u"label"_s) : s.kopf.bezeichnung();
    // By default the file's label and current user name are kept; a missing user name becomes
    // empty.
    z.name = a.hat(u"new-user"_s) ? a.wert(u"new-user"_s) : blankTrim(s.kopf.benutzer().value_or(QString()));
    if (const int status = neuesKennwortLesen(eingabe, u"neues Passwort: "_s, z); status != Erfolg)
        return status;
    if (const auto befund = dialoge::zugangsdatenPruefen(z, zugangsFrage(eingabe)))
        return melden(befund->meldung.isEmpty() ? u"Zugangsdaten wurden nicht verändert."_s : befund->meldung);
    // The old password is the one typed at login (s.kennwort); the new one comes from the prompt.
    const Ergebnis e = s.datei.zugangsdatenAendern({z.bezeichnung, z.name, s.kennwort, z.kennwort});
    if (!e.ok())
        return melden(e.meldung);
    melden(e.meldung, Erfolg);
    return Erfolg;
}

int generate(const Argumente& a, Eingabe&)
{
    QString passwort;
    if (const int status = passwortNachOptionen(a, passwort); status != Erfolg)
        return status;
    // The password is printed first, then the strength line when --staerke is given; no file is
    // opened.
    ausgabe(passwort);
    if (a.hat(u"staerke"_s))
        ausgabe(u"Stärke: "_s + staerkeText(dialoge::staerkeSchaetzen(passwort)));
    return Erfolg;
}

} // namespace befehl

int ausfuehren(const Argumente& a, Eingabe& eingabe)
{
    // The quiet setting is applied before anything is printed.
    leiseSetzen(a.leise);
    if (a.hilfe) {
        // Help for a known verb prints that verb's text; otherwise the general text is printed,
        // and a named but unknown verb returns FalscherAufruf.
        if (const VerbBeschreibung* verb = verbFinden(a.verb)) {
            ausgabe(hilfeText(*verb));
            return Erfolg;
        }
        ausgabe(hilfeText());
        return a.verb.isEmpty() ? Erfolg : FalscherAufruf;
    }
    if (!a.fehler.isEmpty())
        return falscherAufruf(a.fehler);
    // A file name that is not valid UTF-8 arrives with replacement characters: it would name
    // another file than the one meant.
    if (a.verb != u"generate"_s && !a.positionen.isEmpty() &&
        a.positionen.front().contains(QChar::ReplacementCharacter))
        return melden(
            u"Der Dateiname „%1“ ist kein gültiges UTF-8; diese Datei kann nicht sicher geöffnet werden."_s.arg(
                sicher(a.positionen.front())));

    const VerbBeschreibung* verb = verbFinden(a.verb);
    Q_ASSERT(verb && verb->ausfuehren); // parsen accepts only verbs of the table
    return verb->ausfuehren(a, eingabe);
}

} // namespace cli
