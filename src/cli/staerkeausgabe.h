// The strength estimate as tresoria-cli prints it with --strength (generate, show).
#pragma once

#include "dialoge/staerke.h"

namespace cli {

// "sehr stark (Geschätzt etwa 10^20 Versuche zum Erraten)"
QString staerkeText(const dialoge::Staerke& staerke);
// The words of an entry that make its password weak: label, user name, e-mail and the name before its @.
QStringList eigeneWoerter(const QString& bezeichnung, const QString& benutzer, const QString& email);

} // namespace cli
