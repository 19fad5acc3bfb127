// The login of tresoria-cli: the file's test, signature check and access data as the program checks
// them, the entries read, and the one row a label (and --row) names.
#pragma once

#include "argumente.h"
#include "eingabe.h"

#include "passwortdatei/datum.h"
#include "passwortdatei/offenedatei.h"

#include <QString>

#include <vector>

namespace cli {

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

// Which file a login opens and how it asks: the option with the user name, the words after
// "Benutzername" and "Master-Passwort" in the prompts, and another file's login tried first when
// that option is not given (without a terminal its user name is then the one used).
struct Anmeldeziel
{
    QString pfad;
    const WertOption& benutzer;
    QString wessen;
    const Sitzung* vorgabe = nullptr;
};

// Test, signature check and login as the program does them; then (anmelden) the entries. Without
// an Anmeldeziel: the file in the first position with -u.
int kopfAnmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s);
int kopfAnmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s, const Anmeldeziel& ziel);
// The entries of the file logged in, and the state they were read from.
int eintraegeLesen(Sitzung& s);
int anmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s);
// Chooses one row by the label in the second position and --row; index or -1 after a message in status.
int zeileWaehlen(const Argumente& a, const Sitzung& s, int& status);
// Login, then the one row that LABEL (and --row) name.
int anmeldenUndWaehlen(const Argumente& a, Eingabe& eingabe, Sitzung& s, int& index);
// The same for a verb that only reads that row: the rows go by without being kept, and only those
// with the label are copied (dates in the given form); index is the row's place as ls counts it,
// from 0.
int anmeldenUndFinden(const Argumente& a, Eingabe& eingabe, const passwortdatei::DatumsFormat& format,
                      passwortdatei::Zeile& zeile, int& index);

} // namespace cli
