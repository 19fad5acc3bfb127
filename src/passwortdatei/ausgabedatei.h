// Files the program writes for the user that are not the password file: exports and the printout
// as PDF. They hold secrets in plain text, often in shared folders, so every one of them is
// written by this one rule:
//
// - the last part of the target's path is never followed: a symbolic link there is refused, and
//   the file is written into the target's own folder;
// - the content goes into a new file created exclusively (O_CREAT | O_EXCL) under a temporary name
//   beside the target (".NAME.ausgabe-XXXXXX"): it belongs to the running user, has mode 0600 and
//   no access control list, and is renamed to the target once it is complete. An existing file is
//   never written into, so neither a hard link to it nor its owner or attributes carry over. Such
//   a temporary file that a killed run left (untouched for minutes) is removed by the next run;
// - an existing target is replaced only when the caller asks for it (after the user agreed), and
//   only a regular file of the running user that is not write-protected; without that request a
//   file that appears at the target meanwhile stays (rename without replacing);
// - a password file (plain or encrypted, recognised by its content) and the companion files of
//   the engine (".NAME.lock", ".NAME.tresoria-XXXXXX") are never replaced.
//
// What is checked before the user is asked is checked again right before the rename.
#pragma once

#include "plattform/dateizugriff.h"

#include <QString>

#include <functional>

namespace passwortdatei {

struct AusgabePruefung
{
    enum class Zustand {
        Frei,       // nothing there yet
        Vorhanden,  // a file of the user that may be replaced once the user agrees
        Verweigert, // never written (meldung says why)
    };
    Zustand zustand = Zustand::Frei;
    QString meldung; // German, names the target; empty unless Verweigert
    bool frei() const { return zustand == Zustand::Frei; }
    bool vorhanden() const { return zustand == Zustand::Vorhanden; }
    bool verweigert() const { return zustand == Zustand::Verweigert; }
};

// What is at ziel, without following a link there.
AusgabePruefung ausgabeZielPruefen(const QString& ziel);

// Writes a new file at ziel by the rule above; ersetzen: an existing file of the user may be
// replaced. The callback returns false to abort (its reason goes into abbruchText).
plattform::DateiFehler ausgabeSchreiben(const QString& ziel,
                                        const std::function<bool(plattform::Schreiber&, QString& abbruchText)>& inhalt,
                                        bool ersetzen);

// The question before an existing file is replaced (lines separated by CR, as message boxes take them).
QString ausgabeErsetzenFrage(const QString& ziel);

} // namespace passwortdatei
