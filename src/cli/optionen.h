// Every option of tresoria-cli, declared once: its spellings, whether it takes a value, and its
// help. A verb's entry in the table of verbs (verben.cpp) lists the options it accepts; the verbs
// read them by these names (a.hat(optionen::Json), a.wert(optionen::Kategorie)), so a misspelt
// option does not compile, and a switch has no value to ask for.
#pragma once

#include <QChar>
#include <QStringView>

namespace cli {

// Each field is a QStringView onto a u"" literal, which has static storage, so the option
// constants below can be constexpr and need no storage of their own.
struct Option
{
    QStringView lang;     // without the leading "--"
    QChar kurz;           // 0 when there is none
    QStringView wertName; // empty for a switch
    QStringView hilfe;
    QStringView frueher = {}; // an earlier long spelling, still accepted so that no script breaks
};

// An option given or not.
struct Schalter : Option
{};
// An option with a value.
struct WertOption : Option
{};

// The inner braces initialize the Option base and the outer ones the empty Schalter. The empty
// wertName is what marks a switch, and frueher stays empty until auchAls sets it.
constexpr Schalter schalter(QStringView lang, QStringView hilfe, QChar kurz = QChar())
{
    return {{lang, kurz, QStringView(), hilfe}};
}

// The same as schalter, but with a non-empty wertName: the placeholder for the value, such as NAME
// or N.
constexpr WertOption mitWert(QStringView lang, QStringView wertName, QStringView hilfe, QChar kurz = QChar())
{
    return {{lang, kurz, wertName, hilfe}};
}

// The option, also under the long spelling it had before.
template <typename O> constexpr O auchAls(O option, QStringView frueher)
{
    // The option is taken by value and returned changed, so the result keeps its type (a Schalter
    // stays a Schalter) and can still initialize a constexpr constant.
    option.frueher = frueher;
    return option;
}

namespace optionen {

// Known to every verb.
inline constexpr Schalter Leise = schalter(u"quiet", u"keine Hinweise auf der Standardfehlerausgabe, nur Fehler", u'q');
inline constexpr Schalter Hilfe = schalter(u"help", u"diese Hilfe", u'h');

// The login.
inline constexpr WertOption Benutzer =
    mitWert(u"user", u"NAME", u"Benutzername der Passwortdatei (bei geschützten Dateien nötig)", u'u');
// Every verb that logs in to an existing file: a derivation above the default cost only with it.
inline constexpr Schalter HoheKostenErlauben = auchAls(
    schalter(u"allow-high-cost",
             u"den Schlüssel einer verschlüsselten Datei auch ableiten, wenn sie mehr Speicher oder Durchgänge als "
             u"die Vorgabe verlangt (bis 1024 MiB und 10 Durchgänge)"),
    u"hohe-kosten-erlauben");

// The file as a whole.
inline constexpr WertOption DateiBezeichnung = mitWert(u"label", u"TEXT", u"Bezeichnung der Datei (bis zu 50 Zeichen)");
// Distinct from Benutzer: -u names the login to the current file, while --new-user gives the user
// name the file is to get.
inline constexpr WertOption NeuerBenutzer = mitWert(u"new-user", u"NAME", u"neuer Benutzername");
// Verschluesseln and Entschluesseln are separate switches, and both keep their earlier German
// spellings through auchAls.
inline constexpr Schalter Verschluesseln = auchAls(schalter(u"encrypt", u"Datei verschlüsseln"), u"verschluesseln");
inline constexpr Schalter Entschluesseln =
    auchAls(schalter(u"decrypt", u"Datei unverschlüsselt speichern"), u"entschluesseln");
// --yes stands in for the question asked before decrypting, so decrypting needs no answer typed
// in.
inline constexpr Schalter Ja = auchAls(schalter(u"yes", u"ohne Rückfrage entschlüsseln"), u"ja");
// The cost of the key derivation of an encrypted file.
inline constexpr WertOption KdfSpeicher = auchAls(
    mitWert(u"kdf-memory", u"MiB", u"Speicher der Schlüsselableitung (Argon2id) in MiB, 1 bis 1024 (Vorgabe 256)"),
    u"kdf-speicher");
// The limits in these help texts (1 to 1024 MiB, 1 to 10 passes) are written out by hand;
// kdfKostenLesen enforces the ones from container::HoechsterSpeicherKiB and
// container::HoechsteDurchgaenge.
inline constexpr WertOption KdfDurchgaenge = auchAls(
    mitWert(u"kdf-iterations", u"N", u"Durchgänge der Schlüsselableitung, 1 bis 10 (Vorgabe 3)"), u"kdf-durchgaenge");

// Choosing and showing entries.
inline constexpr WertOption Zeile =
    mitWert(u"row", u"N", u"Zeilennummer (wie bei ls), wenn die Bezeichnung mehrfach vorkommt");
// Shares the spelling "category" with feld::Kategorie. A verb's entry in the table of verbs
// decides which of the two it reads, and only this one also accepts "kategorie".
inline constexpr WertOption Kategorie =
    auchAls(mitWert(u"category", u"K", u"nur Einträge dieser Kategorie (ohne Rücksicht auf Groß-/Kleinschreibung)"),
            u"kategorie");
// The range 0 to 8 spans nine columns, matching the nine field names listed for --field.
inline constexpr WertOption Spalte = mitWert(u"column", u"N", u"zu durchsuchende Spalte, 0 bis 8 (Vorgabe 0)");
inline constexpr Schalter Json = schalter(u"json", u"Ausgabe als JSON");
inline constexpr Schalter GeschuetztZeigen =
    schalter(u"show-protected", u"Passwort im Klartext ausgeben statt PROTECTED");
// Spelt "field" like AblageFeld of clip; the two differ only in help and value name, so a verb
// lists just one of them. Its short form is -a, and its values come as a list that feldSpalten
// turns into columns.
inline constexpr WertOption NurFeld = auchAls(
    mitWert(u"field", u"FELD",
            u"nur dieses Feld ausgeben, unverdeckt (mehrfach möglich): label, category, username, password, "
            u"customer-number, url, email, notes, last-modified oder die Spaltennamen des Programms (Bezeichnung, "
            u"Kategorie, Benutzername, Passwort, Kundennummer, Webseite, \"hinterlegte Email\", sonstiges, \"letzte "
            u"Änderung\"), Groß-/Kleinschreibung gleich",
            u'a'),
    u"feld");
inline constexpr Schalter Staerke =
    auchAls(schalter(u"strength", u"geschätzte Stärke des Passworts ausgeben"), u"staerke");

// The fields of an entry (add, edit).
namespace feld {
// The long spellings label to notes are the keys that FeldOptionen in sitzungshilfen.cpp maps to
// columns, and the NAMEs accepted in --fields-from-stdin lines. The length limits in the help are
// checked in felderUebernehmen, not while parsing.
inline constexpr WertOption Bezeichnung = mitWert(u"label", u"TEXT", u"Bezeichnung (bis zu 50 Zeichen)");
inline constexpr WertOption Kategorie = mitWert(u"category", u"TEXT", u"Kategorie (bis zu 15 Zeichen)");
inline constexpr WertOption Benutzername = mitWert(u"username", u"TEXT", u"Benutzername des Eintrags");
inline constexpr WertOption Kundennummer = mitWert(u"customer-number", u"TEXT", u"Kundennummer");
inline constexpr WertOption Webseite = mitWert(u"url", u"TEXT", u"Webseite");
inline constexpr WertOption Email = mitWert(u"email", u"TEXT", u"hinterlegte Email");
inline constexpr WertOption Sonstiges = mitWert(u"notes", u"TEXT", u"sonstiges (bis zu 150 Zeichen)");
} // namespace feld
// -p excludes --generate and --passphrase, and also --fields-from-stdin, where the password comes
// as a line password=…; felderUebernehmen refuses these combinations with status 2.
inline constexpr Schalter PasswortAbfragen =
    schalter(u"password",
             u"Passwort des Eintrags abfragen (ohne Echo) oder aus der nächsten Zeile der Standardeingabe lesen", u'p');
// --generate draws with the classes and length set by the generator options below.
inline constexpr Schalter Erzeugen = schalter(u"generate", u"Passwort mit dem Passwort-Generator erzeugen");
inline constexpr Schalter Passphrase =
    schalter(u"passphrase", u"als Passwort eine Passphrase aus Wörtern der Wortliste speichern");
// With this switch, field values are read from standard input after the master password, and a
// value read there replaces the same field given as an option.
inline constexpr Schalter FelderVonStdin =
    auchAls(schalter(u"fields-from-stdin",
                     u"Feldwerte als Zeilen NAME=Wert aus der Standardeingabe lesen, nach dem Master-Passwort "
                     u"(NAME: label, category, username, password, customer-number, url, email, notes); "
                     u"so stehen sie nicht in der Prozessliste"),
            u"felder-von-stdin");
inline constexpr Schalter Erzwingen = schalter(u"force", u"auch hinzufügen, wenn die Bezeichnung schon vorhanden ist");

// The password generator.
inline constexpr WertOption Laenge = mitWert(u"length", u"N", u"Länge des erzeugten Passworts, 1 bis 50 (Vorgabe 20)");
// Naming any of --digits, --lower, --upper or --all replaces the command line's default classes
// with exactly the classes named; see generatorKlassen.
inline constexpr Schalter Zahlen = schalter(u"digits", u"Erzeugen mit Zahlen");
inline constexpr Schalter Kleinbuchstaben = schalter(u"lower", u"Erzeugen mit Kleinbuchstaben");
inline constexpr Schalter Grossbuchstaben = schalter(u"upper", u"Erzeugen mit Großbuchstaben");
inline constexpr Schalter AlleZeichen =
    schalter(u"all", u"Erzeugen mit allen Zeichen (Codes 32 bis 191 außer DEL und den in Windows-1252 undefinierten)");
// --symbols adds punctuation independently of the other class switches.
inline constexpr Schalter Symbole =
    auchAls(schalter(u"symbols", u"Erzeugen auch mit Satzzeichen (!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~)"), u"symbole");

// Passphrases.
inline constexpr WertOption Woerter =
    auchAls(mitWert(u"words", u"N", u"Anzahl der Wörter der Passphrase (Vorgabe 6)"), u"woerter");
inline constexpr WertOption Trenner =
    auchAls(mitWert(u"separator", u"TEXT", u"Trennzeichen zwischen den Wörtern (Vorgabe -)"), u"trenner");
// Without this option the diceware German list is looked up, and if it cannot be found the call
// ends with status 1.
inline constexpr WertOption Wortliste =
    auchAls(mitWert(u"wordlist", u"DATEI",
                    u"eigene Wortliste, ein Wort je Zeile, mindestens 1000 verschiedene (Vorgabe: die deutsche Liste "
                    u"des Pakets diceware)"),
            u"wortliste");

// clip.
inline constexpr WertOption AblageFeld =
    mitWert(u"field", u"NAME",
            u"label, category, username, password (Vorgabe), customer-number, url, email oder notes, auch die "
            u"Spaltennamen des Programms");
inline constexpr WertOption Sekunden =
    auchAls(mitWert(u"timeout", u"N",
                    u"so lange bleibt es in der Zwischenablage, 0: bis etwas anderes kopiert wird "
                    u"(Vorgabe: Einstellung des Programms, sonst 30)"),
            u"sekunden");

// import and export.
inline constexpr WertOption QuellFormat =
    mitWert(u"format", u"F", u"Format der Quelle: keepassxc, bitwarden, firefox, chrome oder xml");
inline constexpr Schalter Kuerzen =
    auchAls(schalter(u"truncate", u"solche Einträge gekürzt und mit „?“ für fremde Zeichen übernehmen"), u"kuerzen");
inline constexpr Schalter Ueberspringen = auchAls(schalter(u"skip", u"solche Einträge auslassen"), u"ueberspringen");
// Spelt "format" like QuellFormat: import reads its source formats, export chooses csv or xml, and
// each verb lists only its own.
inline constexpr WertOption ExportFormat = mitWert(u"format", u"F", u"csv oder xml");
inline constexpr Schalter Ersetzen =
    auchAls(schalter(u"overwrite", u"eine vorhandene eigene Datei ZIEL durch eine neue ersetzen"), u"ersetzen");

// merge.
inline constexpr WertOption QuellBenutzer =
    auchAls(mitWert(u"source-user", u"NAME",
                    u"Benutzername der Quelle; ohne diese Option werden Benutzername und Master-Passwort der "
                    u"Zieldatei zuerst an der Quelle versucht"),
            u"quell-benutzer");
// Without --conflicts, entries changed on both sides are only listed, and cancel writes nothing at
// all.
inline constexpr WertOption Konflikte =
    auchAls(mitWert(u"conflicts", u"WAHL",
                    u"auf beiden Seiten geänderte Einträge: both (beide behalten), newer (die neuere Fassung nach dem "
                    u"Datum der letzten Änderung) oder cancel (nichts schreiben); ohne die Option werden sie nur "
                    u"aufgelistet"),
            u"konflikte");
// Meant only together with --conflicts=newer, per its help; the report holds passwords in plain
// text.
inline constexpr WertOption Bericht =
    auchAls(mitWert(u"report", u"DATEI",
                    u"mit --conflicts=newer: neue Datei (CSV wie export, Passwörter im Klartext) für die älteren "
                    u"Fassungen aus der Zieldatei, die ersetzt werden"),
            u"bericht");
inline constexpr Schalter AlsErledigt = auchAls(
    schalter(u"mark-merged", u"die Quelle danach in QUELLE.zusammengefuehrt umbenennen (nie löschen, nie über eine "
                             u"vorhandene Datei)"),
    u"erledigt");

} // namespace optionen

} // namespace cli
