/*
 * Describes every verb of tresoria-cli in one table that is built once: each entry holds the name,
 * usage line, help text, two counts, offered options, the handler to call and, for analyze, a
 * former name. verbFinden looks a verb up by either name. VerbBeschreibung::angebot finds the
 * offer of an option within a verb. The two hilfeText overloads and versionText render the general
 * help, one verb's help and the version line from that same table. Options are matched by address,
 * not by name, so every Angebot must point at the shared objects in optionen.
 */
#include "verben.h"

#include "befehle.h"
#include "version.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace cli {

namespace {

// The length and character-class options of the generator, shared by add and edit (through
// feldOptionen) and by generate. The list is returned by value, so generate appends --strength to
// its own copy only.
QList<Angebot> generatorOptionen()
{
    return {optionen::Laenge,          optionen::Zahlen,      optionen::Kleinbuchstaben,
            optionen::Grossbuchstaben, optionen::AlleZeichen, optionen::Symbole};
}

// The options of add and edit for the fields of an entry.
QList<Angebot> feldOptionen()
{
    // The order here is the order in which a verb's help lists these options: the first fields,
    // then the password sources and the generator options, then the passphrase options, the
    // remaining fields and --fields-from-stdin last.
    return QList<Angebot>{optionen::feld::Bezeichnung, optionen::feld::Kategorie, optionen::feld::Benutzername,
                          optionen::PasswortAbfragen, optionen::Erzeugen} +
           generatorOptionen() +
           QList<Angebot>{
               optionen::Passphrase,         optionen::Woerter,        optionen::Trenner,     optionen::Wortliste,
               optionen::feld::Kundennummer, optionen::feld::Webseite, optionen::feld::Email, optionen::feld::Sonstiges,
               optionen::FelderVonStdin};
}

} // namespace

// Compares the address of the option, not its name, so only an offer built from the same Option
// object matches. It returns the first match, or nullptr when this verb does not offer the option.
// The pointer points into the verb's own list of options.
const Angebot* VerbBeschreibung::angebot(const Option& option) const
{
    for (const Angebot& o : optionen) {
        if (o.option == &option)
            return &o;
    }
    return nullptr;
}

// The table is built on the first call as a function-local static, whose initialization C++ runs
// once even across threads. It is returned by reference, so the pointers that verbFinden and
// angebot hand out stay valid until the program ends.
const QList<VerbBeschreibung>& verben()
{
    static const QList<VerbBeschreibung> liste = [] {
        // The two numbers after each description match the positional arguments in the usage line:
        // 1 for DATEI alone, 2 for DATEI plus a second argument, 0 for generate and passphrase. An
        // offer written as {option, text} carries its own help text for this verb, as --encrypt
        // does for db-create and --label does for passwd.
        QList<VerbBeschreibung> verben = {
            {u"db-create"_s,
             u"db-create DATEI [--label TEXT] -u NAME [--encrypt [--kdf-memory MiB] [--kdf-iterations N]]"_s,
             u"Legt eine neue, leere Passwortdatei an. Das Master-Passwort wird am Terminal zweimal abgefragt, "
             u"sonst aus der ersten Zeile der Standardeingabe gelesen; ein leeres Master-Passwort ergibt eine "
             u"ungeschützte Datei. Eine vorhandene Datei wird nie überschrieben. Mit --encrypt wird die Datei "
             u"mit einem aus dem Master-Passwort abgeleiteten Schlüssel verschlüsselt."_s,
             1,
             1,
             {optionen::DateiBezeichnung,
              optionen::Benutzer,
              {optionen::Verschluesseln, u"Datei verschlüsseln (empfohlen)"},
              optionen::KdfSpeicher,
              optionen::KdfDurchgaenge},
             &befehl::dbCreate},
            {u"db-info"_s,
             u"db-info DATEI [-u NAME] [--json]"_s,
             u"Zeigt nach der Anmeldung Bezeichnung, Erstellungsdatum, Datenbank ID, Anzahl der Einträge, Schutz, "
             u"automatische Abmeldung und die elf Optionen der Datei. Bei einer verschlüsselten Datei steht davor "
             u"ihr Verfahren mit den Kosten der Schlüsselableitung; ohne -u und ohne Terminal nur dieses."_s,
             1,
             1,
             {optionen::Benutzer, optionen::Json},
             &befehl::dbInfo},
            {u"ls"_s,
             u"ls DATEI [-u NAME] [--category K] [--json] [--show-protected]"_s,
             u"Listet alle Einträge in der Reihenfolge der Datei: Zeilennummer, Bezeichnung, Kategorie, "
             u"Benutzername, Webseite und letzte Änderung; mit --json alle neun Spalten."_s,
             1,
             1,
             {optionen::Benutzer, optionen::Kategorie, optionen::Json, optionen::GeschuetztZeigen},
             &befehl::ls},
            {u"show"_s,
             u"show DATEI BEZEICHNUNG [-u NAME] [--row N] [--show-protected] [--json] [-a FELD]... [--strength]"_s,
             u"Zeigt einen Eintrag mit allen neun Feldern. Mit -a nur die genannten Felder, jedes für sich in "
             u"einer Zeile und unverdeckt, etwa für PW=$(tresoria-cli show DATEI Bank -a password): in eine Pipe "
             u"oder Datei Byte für Byte, wie gespeichert; am Terminal mit Steuerzeichen und \\ als \\n, \\t, \\\\ "
             u"usw."_s,
             2,
             2,
             {optionen::Benutzer, optionen::Zeile, optionen::GeschuetztZeigen, optionen::Json, optionen::NurFeld,
              optionen::Staerke},
             &befehl::show},
            {u"add"_s, u"add DATEI --label TEXT|--fields-from-stdin [-u NAME] [Feldoptionen] [--force]"_s,
             u"Fügt einen Eintrag mit dem heutigen Datum hinzu. Die Bezeichnung kommt aus --label oder, mit "
             u"--fields-from-stdin, aus der Zeile label=… der Standardeingabe."_s,
             1, 1, QList<Angebot>{optionen::Benutzer} + feldOptionen() + QList<Angebot>{optionen::Erzwingen},
             &befehl::add},
            {u"edit"_s, u"edit DATEI BEZEICHNUNG [-u NAME] [--row N] [Feldoptionen]"_s,
             u"Ändert die angegebenen Felder eines Eintrags; das Datum wird heute. Mit --label erhält der Eintrag "
             u"eine neue Bezeichnung."_s,
             2, 2, QList<Angebot>{optionen::Benutzer, optionen::Zeile} + feldOptionen(), &befehl::edit},
            {u"rm"_s,
             u"rm DATEI BEZEICHNUNG [-u NAME] [--row N]"_s,
             u"Löscht einen Eintrag."_s,
             2,
             2,
             {optionen::Benutzer, optionen::Zeile},
             &befehl::rm},
            {u"search"_s,
             u"search DATEI BEGRIFF [-u NAME] [--column 0..8] [--json] [--show-protected]"_s,
             u"Listet die Einträge, in denen der Begriff vorkommt (ohne Rücksicht auf Groß-/Kleinschreibung): in "
             u"allen Spalten (0) oder in einer Spalte: 1 Bezeichnung, 2 Kategorie, 3 Benutzername, 4 Passwort, "
             u"5 Kundennummer, 6 Webseite, 7 Email, 8 sonstiges."_s,
             2,
             2,
             {optionen::Benutzer, optionen::Spalte, optionen::Json, optionen::GeschuetztZeigen},
             &befehl::search},
            {u"passwd"_s,
             u"passwd DATEI [-u NAME] [--label TEXT] [--new-user NAME]"_s,
             u"Ändert die Zugangsdaten: erst das alte Master-Passwort, dann das neue (am Terminal zweimal). Ein "
             u"leeres neues Master-Passwort macht die Datei ungeschützt."_s,
             1,
             1,
             {optionen::Benutzer, {optionen::DateiBezeichnung, u"neue Bezeichnung der Datei"}, optionen::NeuerBenutzer},
             &befehl::passwd},
            {u"generate"_s, u"generate [--length N] [--digits] [--lower] [--upper] [--all] [--symbols] [--strength]"_s,
             u"Erzeugt ein Passwort, in dem jede gewählte Zeichenklasse vorkommt. Ohne Angabe von Zeichenklassen: "
             u"Klein- und Großbuchstaben und Zahlen, Länge 20; --symbols nimmt die Satzzeichen hinzu. Unter 12 "
             u"Zeichen gibt es eine Warnung."_s,
             0, 0, generatorOptionen() << optionen::Staerke, &befehl::generate},
            {u"passphrase"_s,
             u"passphrase [--words N] [--separator TEXT] [--wordlist DATEI] [--strength]"_s,
             u"Erzeugt eine Passphrase aus zufällig gezogenen Wörtern (Vorgabe: sechs Wörter der deutschen "
             u"Diceware-Liste, getrennt durch -)."_s,
             0,
             0,
             {optionen::Woerter,
              optionen::Trenner,
              optionen::Wortliste,
              {optionen::Staerke, u"zusätzlich die Entropie in Bit ausgeben"}},
             &befehl::passphrase},
            {u"analyze"_s,
             u"analyze DATEI [-u NAME]"_s,
             u"Prüft die Passwörter: leer, schwach (geschätzt mit zxcvbn), in mehreren Einträgen verwendet oder "
             u"seit über einem Jahr nicht geändert. Gibt je Befund Bezeichnung, Befund und Datum der letzten "
             u"Änderung aus, die schwersten zuerst, nie ein Passwort. Rückgabewert 3, wenn etwas gefunden wurde. "
             u"Früherer Name: pruefen."_s,
             1,
             1,
             {optionen::Benutzer},
             &befehl::analyze,
             u"pruefen"_s},
            {u"clip"_s,
             u"clip DATEI BEZEICHNUNG [-u NAME] [--row N] [--field NAME] [--timeout N]"_s,
             u"Legt ein Feld des Eintrags (Vorgabe: das Passwort) in die Zwischenablage, wartet und leert sie wieder, "
             u"wenn sie es dann noch enthält. Braucht eine grafische Sitzung, aber nicht das Programm."_s,
             2,
             2,
             {optionen::Benutzer, optionen::Zeile, optionen::AblageFeld, optionen::Sekunden},
             &befehl::clip},
            {u"import"_s,
             u"import DATEI QUELLE [-u NAME] [--format F] [--truncate | --skip]"_s,
             u"Übernimmt die Einträge eines Exports von KeePassXC (CSV), Bitwarden (CSV), Firefox (CSV), Chrome oder "
             u"Chromium (CSV) oder KeePass 2 (XML) in die Datei, alle in einem Schritt. Das Format wird an der "
             u"Kopfzeile erkannt. Werte ohne eigene Spalte (weitere Felder und Webseiten) kommen als Zeilen in die "
             u"Notiz. Einträge, die nicht unverändert passen (zu lange Felder, Zeichen, die die Datei nicht "
             u"speichern kann, Leerzeichen am Rand, Anhänge, Doppel vorhandener Einträge), werden vorher "
             u"aufgelistet; ohne --truncate oder --skip wird dann nichts importiert. Gelesen werden nur "
             u"gewöhnliche Dateien bis 64 MiB. QUELLE - liest die Standardeingabe (nach der Zeile mit dem "
             u"Master-Passwort, wenn sie kein Terminal ist)."_s,
             2,
             2,
             {optionen::Benutzer, optionen::QuellFormat, optionen::Kuerzen, optionen::Ueberspringen},
             &befehl::importieren},
            {u"export"_s,
             u"export DATEI ZIEL --format csv|xml [-u NAME] [--overwrite]"_s,
             u"Schreibt alle Einträge als CSV im Format von KeePassXC oder als KeePass-2-XML (eine Gruppe je "
             u"Kategorie) als neue Datei ZIEL, nur für den eigenen Benutzer lesbar. Die Exportdatei enthält alle "
             u"Passwörter im Klartext. Ein symbolischer Verweis als ZIEL, die Datei eines anderen Benutzers, eine "
             u"Passwortdatei und eine Sperrdatei werden nie überschrieben. ZIEL - schreibt auf die "
             u"Standardausgabe."_s,
             2,
             2,
             {optionen::Benutzer, optionen::ExportFormat, optionen::Ersetzen},
             &befehl::exportieren},
            {u"convert"_s,
             u"convert DATEI --encrypt|--decrypt [-u NAME] [--yes] [--kdf-memory MiB] "
             u"[--kdf-iterations N]"_s,
             u"Verschlüsselt eine Passwortdatei (oder verschlüsselt sie mit neuem Schlüssel und neuen Kosten) oder "
             u"speichert sie wieder unverschlüsselt. Die Einträge bleiben Byte für Byte erhalten. Das Entschlüsseln "
             u"fragt am Terminal nach; ohne Terminal braucht es --yes."_s,
             1,
             1,
             {optionen::Benutzer, optionen::Verschluesseln, optionen::Entschluesseln, optionen::Ja,
              optionen::KdfSpeicher, optionen::KdfDurchgaenge},
             &befehl::convert},
            {u"merge"_s,
             u"merge ZIEL QUELLE [-u NAME] [--source-user NAME] [--conflicts both|newer|cancel] "
             u"[--report DATEI] [--mark-merged]"_s,
             u"Führt die Einträge der Passwortdatei QUELLE (etwa einer Konfliktkopie eines Sync-Dienstes) in ZIEL "
             u"zusammen, in einem Schritt unter der Sperre: gleiche Einträge bleiben einmal, Einträge nur einer Seite "
             u"kommen hinzu, manipulierte Datensätze werden Byte für Byte übernommen. Gelöscht wird nie. Einträge "
             u"mit gleicher Bezeichnung und gleichem Benutzernamen (oder gleicher Webseite), die auf beiden Seiten "
             u"verschieden geändert wurden, werden aufgelistet; ohne --conflicts wird dann nichts geschrieben "
             u"(Rückgabewert 3). ZIEL behält Kopfsatz, Optionen und Verschlüsselung; QUELLE bleibt unverändert. "
             u"Das Master-Passwort der Quelle wird nur abgefragt (ohne Terminal: die nächste Zeile der "
             u"Standardeingabe), wenn die Zugangsdaten der Zieldatei nicht passen oder --source-user angegeben ist."_s,
             2,
             2,
             {optionen::Benutzer, optionen::QuellBenutzer, optionen::Konflikte, optionen::Bericht,
              optionen::AlsErledigt},
             &befehl::merge},
        };
        // A verb that offers -u logs in, so it also gets optionen::HoheKostenErlauben, which is
        // appended last and shown after its other options. db-create offers -u for the user of a
        // new file and opens none, so it is left out. For example, merge gets the option and
        // generate does not.
        for (VerbBeschreibung& v : verben) {
            const bool anmeldung = std::any_of(v.optionen.cbegin(), v.optionen.cend(),
                                               [](const Angebot& o) { return o.option == &optionen::Benutzer; });
            if (anmeldung && v.name != u"db-create"_s)
                v.optionen << optionen::HoheKostenErlauben;
        }
        return verben;
    }();
    return liste;
}

// A linear search in table order. The former name counts only when one is set, so a verb without a
// former name is found by its name alone. For example, "pruefen" returns the entry for analyze.
// Unknown names give nullptr.
const VerbBeschreibung* verbFinden(const QString& name)
{
    for (const VerbBeschreibung& v : verben()) {
        if (v.name == name || (!v.frueher.isEmpty() && v.frueher == name))
            return &v;
    }
    return nullptr;
}

// The general help: a fixed introduction, the usage line of each verb in table order indented by
// two spaces, then notes on password input, the output streams and the exit statuses 0 to 3.
QString hilfeText()
{
    QString t = u"Tresoria auf der Kommandozeile: Passwortdateien (.passwort) anlegen, lesen und ändern.\n\n"
                u"Aufruf: tresoria-cli BEFEHL [ARGUMENTE] [OPTIONEN]\n\nBefehle:\n"_s;
    // The usage lines come straight from the table, so a new verb appears here without any further
    // change.
    for (const VerbBeschreibung& v : verben())
        t += u"  %1\n"_s.arg(v.aufruf);
    t += u"\nDas Master-Passwort wird am Terminal ohne Echo abgefragt; ist die Standardeingabe kein Terminal, "
         u"steht es in ihrer ersten Zeile. Daten erscheinen auf der Standardausgabe, Meldungen auf der "
         u"Standardfehlerausgabe.\n"
         u"Rückgabewert: 0 bei Erfolg, 1 bei einem Fehler (Datei, Anmeldung, Prüfung), 2 bei falschem Aufruf, 3 "
         u"wenn analyze schwache, doppelte oder alte Passwörter gefunden hat oder merge Konflikte, die es nicht "
         u"entscheiden durfte.\n\n"
         u"Hilfe zu einem Befehl: tresoria-cli BEFEHL --help\n"
         u"Version: tresoria-cli --version\n"_s;
    return t;
}

namespace {

// "  -u, --user NAME             help" as a verb's help lists its options.
QString optionsZeile(const Option& o, QStringView hilfe)
{
    // Options without a short form get four spaces in place of "-x, ", so their long names line up
    // with the others: "-u, --user" above "    --json".
    QString links = o.kurz.isNull() ? u"    --%1"_s.arg(o.lang) : u"-%1, --%2"_s.arg(o.kurz).arg(o.lang);
    // A value placeholder such as NAME follows the long name after one space; flags have none.
    if (!o.wertName.isEmpty())
        links += u' ' + o.wertName;
    // leftJustified(26) pads the left part so the help texts form a column. A longer left part is
    // not cut off; it only pushes its own help text further right.
    return u"  %1  %2\n"_s.arg(links.leftJustified(26), hilfe);
}

} // namespace

// The help for one verb: its usage and description, then the options it offers in table order
// under a heading, and finally the lines for -q/--quiet and --help, which are added here instead
// of in each list of options.
QString hilfeText(const VerbBeschreibung& verb)
{
    QString t = u"Aufruf: tresoria-cli %1\n\n%2\n"_s.arg(verb.aufruf, verb.beschreibung);
    // The heading appears only when the verb offers options of its own.
    if (!verb.optionen.isEmpty()) {
        t += u"\nOptionen:\n"_s;
        for (const Angebot& o : verb.optionen)
            t += optionsZeile(*o.option, o.hilfe);
    }
    // Options that are not listed in a verb's table have no offer, so the default help text of the
    // option itself is used.
    t += optionsZeile(optionen::Leise, optionen::Leise.hilfe);
    t += optionsZeile(optionen::Hilfe, optionen::Hilfe.hilfe);
    return t;
}

// VersionText is read as Latin-1, one byte per character. The line ends in a newline and is ready
// to print as it is.
QString versionText()
{
    return u"tresoria-cli "_s + QLatin1StringView(tresoria::VersionText) + u'\n';
}

} // namespace cli
