// The field options of add and edit (and --felder-von-stdin) taken into a row, with the editor's checks.
#pragma once

#include "argumente.h"
#include "eingabe.h"

#include "passwortdatei/datensatz.h"
#include "passwortdatei/spalte.h"

namespace cli {

// The fields that add and edit set, in column order, each with the option that gives its value
// (none for the password, which -p asks for). The date is set by the program.
struct Feld
{
    passwortdatei::Spalte spalte;
    const WertOption* option;
};
inline constexpr Feld Felder[] = {
    {passwortdatei::Spalte::Bezeichnung, &optionen::feld::Bezeichnung},
    {passwortdatei::Spalte::Kategorie, &optionen::feld::Kategorie},
    {passwortdatei::Spalte::Benutzername, &optionen::feld::Benutzername},
    {passwortdatei::Spalte::Passwort, nullptr},
    {passwortdatei::Spalte::Kundennummer, &optionen::feld::Kundennummer},
    {passwortdatei::Spalte::Webseite, &optionen::feld::Webseite},
    {passwortdatei::Spalte::Email, &optionen::feld::Email},
    {passwortdatei::Spalte::Sonstiges, &optionen::feld::Sonstiges},
};
// Applies the field options of add/edit to a row, with the editor's checks.
int felderUebernehmen(const Argumente& a, Eingabe& eingabe, passwortdatei::Zeile& z);

} // namespace cli
