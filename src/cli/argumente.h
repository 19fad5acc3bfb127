// Command-line parsing of tresoria-cli: a verb, its positional arguments and the options its
// entry in the table of verbs accepts.
#pragma once

#include "optionen.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace cli {

struct VerbBeschreibung;

struct Argumente
{
    QString verb;
    QStringList positionen;
    bool hilfe = false;
    bool leise = false;   // -q/--quiet: no informational messages on standard error
    bool version = false; // --version or -V in place of a verb
    QString fehler;       // wrong usage, empty when fine

    bool hat(const Option& option) const { return werte(option) != nullptr; }
    // The value given last; empty when the option is not given.
    QString wert(const WertOption& option) const;
    // Every value, for options given more than once.
    QStringList werteVon(const WertOption& option) const;

    const VerbBeschreibung* beschreibung = nullptr;
    QHash<const Option*, QStringList> gegeben; // option -> its values (a switch: one empty text each time)

private:
    const QStringList* werte(const Option& option) const;
};

Argumente parsen(const QStringList& argumente); // without the program name

} // namespace cli
