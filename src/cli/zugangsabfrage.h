// The questions of a new file and of new access data, and the new master password read twice.
#pragma once

#include "eingabe.h"

#include "dialoge/zugangspruefung.h"

namespace cli {

// The answers of the access-data questions, and the new master password with its confirmation.
dialoge::JaNeinFrage zugangsFrage(Eingabe& eingabe);
int neuesKennwortLesen(Eingabe& eingabe, const QString& aufforderung, dialoge::Zugangseingabe& z);

} // namespace cli
