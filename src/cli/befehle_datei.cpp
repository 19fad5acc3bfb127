// The verbs about the file as a whole: db-create, db-info and passwd.
#include "anmeldung.h"
#include "ausgabe.h"
#include "befehle.h"
#include "json.h"
#include "meldungen.h"
#include "optionswerte.h"
#include "zugangsabfrage.h"

#include "dialoge/beschriftungen.h"
#include "dialoge/dateimeldungen.h"
#include "passwortdatei/kodierung.h"
#include "passwortdatei/offenedatei.h"
#include "plattform/zufall.h"
#include "sitzung/konfliktkopien.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli::befehl {

int dbCreate(const Argumente& a, Eingabe& eingabe)
{
    // The first positional argument is the path of the file to create.
    const QString pfad = a.positionen.at(0);
    if (!a.hat(optionen::Benutzer))
        return falscherAufruf(u"Geben Sie den Benutzernamen mit -u NAME an."_s);
    // A courtesy before asking for the password; the creation itself never replaces a file.
    if (QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink())
        return melden(u"Die Datei „%1“ ist bereits vorhanden; sie wird nicht überschrieben."_s.arg(anzeigePfad(pfad)));
    // Empty means a plain file. The key derivation cost is set only with --encrypt. Giving a cost
    // option without --encrypt is wrong usage.
    std::optional<container::KdfKosten> verschluesseln;
    if (a.hat(optionen::Verschluesseln)) {
        container::KdfKosten kosten;
        if (const int status = kdfKostenLesen(a, kosten); status != Erfolg)
            return status;
        verschluesseln = kosten;
    } else if (a.hat(optionen::KdfSpeicher) || a.hat(optionen::KdfDurchgaenge)) {
        return falscherAufruf(u"Die Kosten der Schlüsselableitung gelten nur mit --encrypt."_s);
    }

    dialoge::Zugangseingabe z;
    z.bezeichnung = a.hat(optionen::DateiBezeichnung) ? a.wert(optionen::DateiBezeichnung)
                                                      : u"Passwörter "_s + DatumsFormat().kurz(QDate::currentDate());
    z.name = a.wert(optionen::Benutzer);
    // The new master password is read into z.kennwort, along with anything else neuesKennwortLesen
    // asks for.
    if (const int status = neuesKennwortLesen(eingabe, u"Master-Passwort: "_s, z); status != Erfolg)
        return status;
    // An encrypted file needs a password that is not blank after trimming. Such a password is
    // refused here, before any file exists.
    if (verschluesseln && blankTrim(z.kennwort).isEmpty())
        return melden(dialoge::meldung::ohneKennwortNichtVerschluesselbar() + u" Es wurde keine Datei angelegt."_s);
    // A finding means no file is made. An empty message in the finding falls back to the generic
    // "nothing created" text.
    if (const auto befund = dialoge::neueDateiPruefen(z, zugangsFrage(eingabe)))
        return melden(befund->meldung.isEmpty() ? u"Es wurde keine Datei angelegt."_s : befund->meldung);

    plattform::SystemZufall zufall;
    // The file is created from the label, user, password, the current time and the optional cost.
    // The last argument is drawn from the system random source.
    const Ergebnis e =
        OffeneDatei(pfad).anlegen({z.bezeichnung, z.name, z.kennwort, QDateTime::currentDateTime(), verschluesseln},
                                  false, std::int16_t(zufall.ziehen(32000)));
    if (!e.ok())
        return melden(dialoge::meldungText(e));
    // Success is reported with the text of the same result that anlegen returned.
    melden(dialoge::meldungText(e), Erfolg);
    return Erfolg;
}

namespace {

// The keys of the eleven per-file options in db-info --json, in their order in the header.
constexpr std::array<const char*, OptionenAnzahl> OptionsSchluessel = {
    "auto_logout",   "start_hidden",     "label_coloured", "grid",
    "exit_on_close", "label_bold",       "hide_password",  "hide_every_15_seconds",
    "ask_to_lock",   "open_to_overview", "reserved"};

// The container's header as db-info --json gives it; null for a plain file.
void verschluesselungSchreiben(JsonSchreiber& json, const Verschluesselung& v)
{
    // A plain file gives "encryption": null, so the key is always present in the JSON.
    if (!v.verschluesselt) {
        json.leer("encryption");
        return;
    }
    // The cipher and KDF names are fixed strings. Only the format version and the two costs come
    // from the file's header.
    json.objektAnfangen("encryption")
        .feld("format_version", v.kopf.version)
        .feld("cipher", u"xchacha20-poly1305")
        .feld("kdf", u"argon2id")
        .feld("kdf_iterations", v.kopf.kosten.durchgaenge)
        .feld("kdf_memory_kib", v.kopf.kosten.speicherKiB)
        .objektBeenden();
}

} // namespace

// db-info first reads the encryption header without a login. It then signs in, counts the entries,
// looks for conflict copies, and prints either text or JSON.
int dbInfo(const Argumente& a, Eingabe& eingabe)
{
    const bool alsJson = a.hat(optionen::Json);
    // An encrypted file shows its container header before (or, without a login, instead of) the rest.
    const Verschluesselung v = OffeneDatei(a.positionen.at(0)).verschluesselungLesen();
    QString verfahren;
    if (v.verschluesselt && v.ergebnis.ok()) {
        verfahren = u"Verschlüsselung:           %1\n"_s.arg(container::beschreibung(v.kopf));
        // Without -u and without a terminal, no login is attempted at all. For example, a script
        // piping db-info on an encrypted file gets only the encryption line, or the JSON with just
        // the encryption object.
        if (!a.hat(optionen::Benutzer) && !eingabe.terminal()) {
            if (!alsJson) {
                ausgabe(verfahren);
                return Erfolg;
            }
            Ausgabe aus(stdout);
            JsonSchreiber json(aus);
            ausgabeAnfangen(json, false);
            verschluesselungSchreiben(json.objektAnfangen(jsonschluessel::Datei), v);
            json.objektBeenden();
            ausgabeBeenden(json, false);
            aus.roh('\n');
            return Erfolg;
        }
    }
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    int anzahl = 0;
    // The entry count comes from walking every entry the file yields. The callback only increments
    // anzahl.
    const Durchlauf d =
        s.datei.eintraegeDurchlaufen(s.kopf.DatenbankID, DatumsFormat(), [&anzahl](const ZeilenAnsicht&) { ++anzahl; });
    if (!d.ergebnis.ok())
        return melden(dialoge::meldungText(d.ergebnis));
    // An incomplete walk only warns. The count shown is then the number of entries that were read.
    if (!d.fehlerfrei)
        unvollstaendigWarnen();
    // Conflict copies lying beside the file are listed in both output forms.
    const QStringList kopien = sitzung::konfliktkopienFinden(a.positionen.at(0));
    if (alsJson) {
        Ausgabe aus(stdout);
        JsonSchreiber json(aus);
        ausgabeAnfangen(json, false);
        json.objektAnfangen(jsonschluessel::Datei).feld("label", s.kopf.bezeichnung());
        // A creation value that cannot be read as a time is written as null.
        if (const auto zeitpunkt = zeitpunktAusWert(s.kopf.Erstellt))
            json.feld("created", zeitpunkt->toString(Qt::ISODate));
        else
            json.leer("created");
        json.feld("database_id", s.kopf.DatenbankID).feld("entries", anzahl).jaNein("protected", s.geschuetzt);
        verschluesselungSchreiben(json, v);
        json.feld("auto_logout_minutes", s.kopf.AutoLogout).objektAnfangen("options");
        // Option i is written under key i of OptionsSchluessel, as true when its header byte is
        // nonzero.
        for (int i = 0; i < OptionenAnzahl; ++i)
            json.jaNein(OptionsSchluessel[std::size_t(i)], s.kopf.Optionen[i] != 0);
        json.objektBeenden().listeAnfangen("conflict_copies");
        // A null key writes a bare list element.
        for (const QString& kopie : kopien)
            json.feld(nullptr, kopie);
        json.listeBeenden().objektBeenden();
        ausgabeBeenden(json, false);
        aus.roh('\n');
        return Erfolg;
    }
    const QLocale locale;
    QString erstellt;
    // If the creation time cannot be read, erstellt stays empty and the line shows nothing after
    // its label.
    if (const auto zeitpunkt = zeitpunktAusWert(s.kopf.Erstellt))
        erstellt = locale.toString(zeitpunkt->date(), QLocale::LongFormat) + u", "_s +
                   zeitpunkt->time().toString(u"hh:mm"_s) + u" Uhr"_s;
    QString text = verfahren;
    text += u"Bezeichnung:               %1\n"_s.arg(sicher(s.kopf.bezeichnung()));
    text += u"Datei wurde erstellt am:   %1\n"_s.arg(erstellt);
    text += u"Datenbank ID:              %1\n"_s.arg(s.kopf.DatenbankID);
    text += u"Anzahl Einträge:           %1\n"_s.arg(anzahl);
    // There are three cases. An unprotected file shows "nein". A protected file with no encryption
    // line shows "ja". A protected file with an encryption line shows "ja (verschlüsselt)".
    text += u"Geschützt:                 %1\n"_s.arg(!s.geschuetzt         ? u"nein (ungeschützt)"_s
                                                     : verfahren.isEmpty() ? u"ja"_s
                                                                           : u"ja (verschlüsselt)"_s);
    text += u"Automatische Abmeldung:    nach %1 Minuten\n"_s.arg(s.kopf.AutoLogout);
    text += u"Optionen:\n"_s;
    for (int i = 0; i < OptionenAnzahl; ++i)
        text += u"  [%1] %2 %3\n"_s.arg(s.kopf.Optionen[i] != 0 ? u"x"_s : u" "_s)
                    .arg(i, 2)
                    .arg(dialoge::optionsBeschriftung(i));
    if (!kopien.isEmpty()) {
        text += u"Konfliktkopien daneben (mit merge zusammenführen):\n"_s;
        for (const QString& kopie : kopien)
            text += u"  %1%2\n"_s.arg(sicher(anzeigePfad(kopie)),
                                      sitzung::eigeneDatei(kopie) ? QString() : u' ' + sitzung::fremdeKopieVermerk());
    }
    ausgabe(text);
    return Erfolg;
}

int passwd(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    dialoge::Zugangseingabe z;
    // The label and the user name keep their current values unless new ones are given. The user
    // name is trimmed, and it is empty if the header holds none.
    z.bezeichnung = a.hat(optionen::DateiBezeichnung) ? a.wert(optionen::DateiBezeichnung) : s.kopf.bezeichnung();
    z.name = a.hat(optionen::NeuerBenutzer) ? a.wert(optionen::NeuerBenutzer)
                                            : blankTrim(s.kopf.benutzer().value_or(QString()));
    // The new password goes into z.kennwort. The old one stays in s.kennwort, and both are needed
    // to change the credentials.
    if (const int status = neuesKennwortLesen(eingabe, u"neues Passwort: "_s, z); status != Erfolg)
        return status;
    if (const auto befund = dialoge::zugangsdatenPruefen(z, zugangsFrage(eingabe)))
        return melden(befund->meldung.isEmpty() ? u"Zugangsdaten wurden nicht verändert."_s : befund->meldung);
    const Ergebnis e = s.datei.zugangsdatenAendern({z.bezeichnung, z.name, s.kennwort, z.kennwort});
    if (!e.ok())
        return melden(dialoge::meldungText(e));
    melden(dialoge::meldungText(e), Erfolg);
    return Erfolg;
}

} // namespace cli::befehl
