// The names of an entry's fields wherever tresoria-cli takes one (show -a, clip --field, the
// lines of --fields-from-stdin): the English name, the column header of the program, either in
// any letter case, "_" for "-"; and the fixed key of each field in the JSON output.
#pragma once

#include "passwortdatei/spalte.h"

#include <QStringList>
#include <QStringView>

#include <optional>

namespace cli {

struct Feldname
{
    passwortdatei::Spalte spalte;
    QStringView englisch; // the name the help and the messages use
    QStringView deutsch;  // the column header
    const char* json;     // the key in the JSON output
};

// The nine fields in column order.
inline constexpr Feldname Feldnamen[] = {
    {passwortdatei::Spalte::Bezeichnung, u"label", u"Bezeichnung", "label"},
    {passwortdatei::Spalte::Kategorie, u"category", u"Kategorie", "category"},
    {passwortdatei::Spalte::Benutzername, u"username", u"Benutzername", "username"},
    {passwortdatei::Spalte::Passwort, u"password", u"Passwort", "password"},
    {passwortdatei::Spalte::Kundennummer, u"customer-number", u"Kundennummer", "customer_number"},
    {passwortdatei::Spalte::Webseite, u"url", u"Webseite", "url"},
    {passwortdatei::Spalte::Email, u"email", u"hinterlegte Email", "email"},
    {passwortdatei::Spalte::Sonstiges, u"notes", u"sonstiges", "notes"},
    {passwortdatei::Spalte::Datum, u"last-modified", u"letzte Änderung", "last_modified"},
};
static_assert(std::size(Feldnamen) == passwortdatei::SpaltenAnzahl);

const Feldname& feldname(passwortdatei::Spalte spalte);
// The field of a name in either language; std::nullopt for none.
std::optional<passwortdatei::Spalte> feldFinden(QStringView name);
// "label, category, …" for a message, the fields that pass the test (all by default).
QString feldListe(bool (*nimmt)(passwortdatei::Spalte) = nullptr);

} // namespace cli
