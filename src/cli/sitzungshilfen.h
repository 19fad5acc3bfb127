// What the verbs of tresoria-cli share: messages, the login, choosing a row, listing rows, taking
// field options into a row, and writing a change under the file's lock.
#pragma once

#include "argumente.h"
#include "ausgabe.h"
#include "befehle.h"
#include "eingabe.h"

#include "dialoge/generator.h"
#include "dialoge/staerke.h"
#include "dialoge/zugangspruefung.h"
#include "passwortdatei/offenedatei.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace cli {

// Stands in place of a password that is not to be shown.
extern const QString Geschuetzt;

void ausgabe(const QString& text);                    // a line on standard output
int melden(const QString& text, int status = Fehler); // "tresoria-cli: text" on standard error
int falscherAufruf(const QString& text);              // melden() with the hint to --help, status 2
// With -q/--quiet, melden() with status Erfolg (a confirmation, a hint) writes nothing.
void leiseSetzen(bool leise);
void unvollstaendigWarnen();

// The open file after the login (its key, and the state the rows were read from), with its rows
// in file order. The command's end ends the file.
struct Sitzung
{
    passwortdatei::OffeneDatei datei{QString()};
    QString name; // as typed
    passwortdatei::Kopfsatz kopf;
    std::vector<passwortdatei::Zeile> zeilen;
    bool geschuetzt = false;
    QString kennwort; // as typed, for passwd
};

// Test, signature check and login as the program does them; then (anmelden) the entries.
int kopfAnmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s);
int anmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s);
// The cost of the key derivation from --kdf-speicher and --kdf-durchgaenge (default: the standard).
int kdfKostenLesen(const Argumente& a, passwortdatei::container::KdfKosten& kosten);
// Chooses one row by the label in the second position and --row; index or -1 after a message in status.
int zeileWaehlen(const Argumente& a, const Sitzung& s, int& status);
// Login, then the one row that LABEL (and --row) name.
int anmeldenUndWaehlen(const Argumente& a, Eingabe& eingabe, Sitzung& s, int& index);

std::array<QStringView, passwortdatei::SpaltenAnzahl> ansicht(const passwortdatei::Zeile& z);
// With staerke: its word and level follow the fields ("Stärke", "Stärkestufe").
void zeileAlsJson(Ausgabe& aus, int nummer, const std::array<QStringView, passwortdatei::SpaltenAnzahl>& z,
                  bool passwortZeigen, const char* einzug, const dialoge::Staerke* staerke = nullptr);
// ls and search: the chosen rows straight from the file, as text or JSON (--json), none kept in memory.
int auflisten(const Argumente& a, Eingabe& eingabe,
              const std::function<bool(const passwortdatei::ZeilenAnsicht&)>& auswahl, int& gefunden);

// The columns named by show -a (the column headers, letter case aside), in the order given;
// an unknown name is wrong usage, with the list of names.
int feldSpalten(const QStringList& namen, std::vector<int>& spalten);

// A field option and the column it fills.
struct FeldWert
{
    QString option;
    int spalte;
};
// The generator's classes and length from the options; without class options the command line's
// strong defaults. A length under 12 earns a warning.
int generatorKlassen(const Argumente& a, dialoge::Zeichenklassen& klassen, int& laenge);
// A password drawn by the class and length options (the command line's defaults without them).
int passwortNachOptionen(const Argumente& a, QString& passwort);
// A passphrase by --woerter, --trenner and --wortliste, at most maxLaenge characters long (drawn
// again when longer); bits receives its entropy.
int passphraseZiehen(const Argumente& a, int maxLaenge, QString& passphrase, double& bits);
// Applies the field options of add/edit to a row, with the editor's checks.
int felderUebernehmen(const Argumente& a, Eingabe& eingabe, passwortdatei::Zeile& z);

// Writes a change to the rows under the file's lock (see the definition); zeileAendern changes the
// row alt wherever it stands when written, refused when another program changed it meanwhile.
int aenderungSpeichern(Sitzung& s,
                       const std::function<bool(std::vector<passwortdatei::Zeile>&, QString& meldung)>& anwenden,
                       const QString& bestaetigung);
int zeileAendern(Sitzung& s, const passwortdatei::Zeile alt,
                 const std::function<void(std::vector<passwortdatei::Zeile>&, int)>& aendern,
                 const QString& bestaetigung);

// The answers of the access-data questions, and the new master password with its confirmation.
dialoge::JaNeinFrage zugangsFrage(Eingabe& eingabe);
int neuesKennwortLesen(Eingabe& eingabe, const QString& aufforderung, dialoge::Zugangseingabe& z);

} // namespace cli
