// The field options of add and edit (and --felder-von-stdin) taken into a row, with the editor's checks.
#pragma once

#include "argumente.h"
#include "eingabe.h"

#include "passwortdatei/datensatz.h"
#include "passwortdatei/spalte.h"

namespace cli {

// A field of an entry by its name (as --felder-von-stdin and clip --field take it), the column
// it fills, and the option that gives its value (none for the password, which -p asks for).
struct Feld
{
    QStringView name;
    passwortdatei::Spalte spalte;
    const WertOption* option;
};
// The fields in column order.
inline constexpr Feld Felder[] = {
    {optionen::feld::Bezeichnung.lang, passwortdatei::Spalte::Bezeichnung, &optionen::feld::Bezeichnung},
    {optionen::feld::Kategorie.lang, passwortdatei::Spalte::Kategorie, &optionen::feld::Kategorie},
    {optionen::feld::Benutzername.lang, passwortdatei::Spalte::Benutzername, &optionen::feld::Benutzername},
    {optionen::PasswortAbfragen.lang, passwortdatei::Spalte::Passwort, nullptr},
    {optionen::feld::Kundennummer.lang, passwortdatei::Spalte::Kundennummer, &optionen::feld::Kundennummer},
    {optionen::feld::Webseite.lang, passwortdatei::Spalte::Webseite, &optionen::feld::Webseite},
    {optionen::feld::Email.lang, passwortdatei::Spalte::Email, &optionen::feld::Email},
    {optionen::feld::Sonstiges.lang, passwortdatei::Spalte::Sonstiges, &optionen::feld::Sonstiges},
};
// Applies the field options of add/edit to a row, with the editor's checks.
int felderUebernehmen(const Argumente& a, Eingabe& eingabe, passwortdatei::Zeile& z);

} // namespace cli
