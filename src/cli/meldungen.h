// What tresoria-cli tells its user: data lines on standard output, messages on standard error,
// and the quiet mode (-q) that leaves out everything but the errors.
#pragma once

#include <QString>

namespace cli {

// Befunde: analyze found weak, reused or old passwords.
enum Rueckgabe { Erfolg = 0, Fehler = 1, FalscherAufruf = 2, Befunde = 3 };

// Stands in place of a password that is not to be shown.
extern const QString Geschuetzt;

void ausgabe(const QString& text);                    // a line on standard output
int melden(const QString& text, int status = Fehler); // "tresoria-cli: text" on standard error
int falscherAufruf(const QString& text);              // melden() with the hint to --help, status 2
// With -q/--quiet, melden() with status Erfolg (a confirmation, a hint) writes nothing.
void leiseSetzen(bool leise);
void unvollstaendigWarnen();

} // namespace cli
