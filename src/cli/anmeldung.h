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

// Test, signature check and login as the program does them; then (anmelden) the entries.
int kopfAnmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s);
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
