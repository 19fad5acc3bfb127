// The table of tresoria-cli's verbs: each with its usage, its help, the options it accepts and
// the function that does its work; and the help texts made from it.
#pragma once

#include "optionen.h"

#include <QList>
#include <QString>

namespace cli {

struct Argumente;
class Eingabe;
// A verb's work: the exit status (0 success, 1 failure, 2 wrong usage).
using Befehl = int (*)(const Argumente&, Eingabe&);

// An option a verb accepts, with its help for this verb (by default the option's own).
struct Angebot
{
    // Implicit, so that a verb's list names its options plainly.
    Angebot(const Option& o) : option(&o), hilfe(o.hilfe) {}
    Angebot(const Option& o, QStringView eigeneHilfe) : option(&o), hilfe(eigeneHilfe) {}

    const Option* option;
    QStringView hilfe;
};

struct VerbBeschreibung
{
    QString name;
    QString aufruf; // usage after "tresoria-cli "
    QString beschreibung;
    int minPositionen = 0;
    int maxPositionen = 0;
    QList<Angebot> optionen;
    Befehl ausfuehren = nullptr;
    QString frueher = {}; // an earlier name, still accepted

    const Angebot* angebot(const Option& option) const;
};

const QList<VerbBeschreibung>& verben();
const VerbBeschreibung* verbFinden(const QString& name);

QString hilfeText(); // for the whole tool
QString hilfeText(const VerbBeschreibung& verb);
QString versionText(); // "tresoria-cli 1.3.12" and a line break

} // namespace cli
