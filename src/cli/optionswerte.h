// What options of several verbs give: the generator's classes and length and a password drawn by
// them, a passphrase, the cost of a key derivation.
#pragma once

#include "argumente.h"

#include "dialoge/generator.h"
#include "passwortdatei/container.h"

#include <QString>

namespace cli {

// The cost of the key derivation from --kdf-memory and --kdf-iterations (default: the standard).
int kdfKostenLesen(const Argumente& a, passwortdatei::container::KdfKosten& kosten);
// The generator's classes and length from the options; without class options the command line's
// strong defaults. A length under 12 earns a warning.
int generatorKlassen(const Argumente& a, dialoge::Zeichenklassen& klassen, int& laenge);
// A password drawn by the class and length options (the command line's defaults without them).
int passwortNachOptionen(const Argumente& a, QString& passwort);
// A passphrase by --words, --separator and --wordlist, at most maxLaenge characters long (drawn
// again when longer); bits receives its entropy.
int passphraseZiehen(const Argumente& a, int maxLaenge, QString& passphrase, double& bits);

} // namespace cli
