// The verbs of tresoria-cli. Each returns the exit status: 0 success, 1 a failure the program
// would report (file test, login, validation), 2 wrong usage.
#pragma once

#include "argumente.h"
#include "eingabe.h"

namespace cli {

int ausfuehren(const Argumente& argumente, Eingabe& eingabe);

// The verbs' work; the table of verbs (verben.cpp) names each beside its help and options.
namespace befehl {
// befehle_datei.cpp
int dbCreate(const Argumente& a, Eingabe& eingabe);
int dbInfo(const Argumente& a, Eingabe& eingabe);
int passwd(const Argumente& a, Eingabe& eingabe);
// befehle_lesen.cpp
int ls(const Argumente& a, Eingabe& eingabe);
int show(const Argumente& a, Eingabe& eingabe);
int search(const Argumente& a, Eingabe& eingabe);
// befehle_aendern.cpp
int add(const Argumente& a, Eingabe& eingabe);
int edit(const Argumente& a, Eingabe& eingabe);
int rm(const Argumente& a, Eingabe& eingabe);
// befehle_passwoerter.cpp
int generate(const Argumente& a, Eingabe& eingabe);
int passphrase(const Argumente& a, Eingabe& eingabe);
int analyze(const Argumente& a, Eingabe& eingabe);
int clip(const Argumente& a, Eingabe& eingabe); // befehle_clip.cpp
// befehle_umzug.cpp
int importieren(const Argumente& a, Eingabe& eingabe);
int exportieren(const Argumente& a, Eingabe& eingabe);
int convert(const Argumente& a, Eingabe& eingabe); // befehle_krypto.cpp
int merge(const Argumente& a, Eingabe& eingabe);   // befehle_zusammenfuehren.cpp
} // namespace befehl

} // namespace cli
