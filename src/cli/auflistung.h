// ls and search: rows straight from the file, as text or JSON, none kept in memory.
#pragma once

#include "argumente.h"
#include "ausgabe.h"
#include "eingabe.h"

#include "dialoge/staerke.h"
#include "passwortdatei/passwortdatei.h"

#include <array>
#include <functional>

namespace cli {

std::array<QStringView, passwortdatei::SpaltenAnzahl> ansicht(const passwortdatei::Zeile& z);
// With staerke: its word and level follow the fields ("Stärke", "Stärkestufe").
void zeileAlsJson(Ausgabe& aus, int nummer, const std::array<QStringView, passwortdatei::SpaltenAnzahl>& z,
                  bool passwortZeigen, const char* einzug, const dialoge::Staerke* staerke = nullptr);
// ls and search: the chosen rows straight from the file, as text or JSON (--json), none kept in memory.
int auflisten(const Argumente& a, Eingabe& eingabe,
              const std::function<bool(const passwortdatei::ZeilenAnsicht&)>& auswahl, int& gefunden);

} // namespace cli
