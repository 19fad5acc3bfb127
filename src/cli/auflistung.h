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
// ls and search: the chosen rows straight from the file, as text or JSON (--json), none kept in memory.
int auflisten(const Argumente& a, Eingabe& eingabe,
              const std::function<bool(const passwortdatei::ZeilenAnsicht&)>& auswahl, int& gefunden);

} // namespace cli
