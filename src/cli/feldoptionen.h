// The field options of add and edit (and --felder-von-stdin) taken into a row, with the editor's checks.
#pragma once

#include "argumente.h"
#include "eingabe.h"

#include "passwortdatei/datensatz.h"

namespace cli {

// A field option and the column it fills.
struct FeldWert
{
    QString option;
    int spalte;
};
// Applies the field options of add/edit to a row, with the editor's checks.
int felderUebernehmen(const Argumente& a, Eingabe& eingabe, passwortdatei::Zeile& z);

} // namespace cli
