// ls and search: rows straight from the file, as text or JSON, none kept in memory.
#pragma once

#include "argumente.h"
#include "eingabe.h"

#include "passwortdatei/passwortdatei.h"

#include <array>
#include <functional>

namespace cli {

// The cells of a row as the listing and the JSON writer take them.
std::array<QStringView, passwortdatei::SpaltenAnzahl> ansicht(const passwortdatei::Zeile& z);
// A date cell of the list as ISO 8601 (2026-12-13); empty for a cell that holds no date.
QString isoDatum(QStringView zelle);
// ls and search: the chosen rows straight from the file, as text or JSON (--json), none kept in memory.
int auflisten(const Argumente& a, Eingabe& eingabe,
              const std::function<bool(const passwortdatei::ZeilenAnsicht&)>& auswahl, int& gefunden);

} // namespace cli
