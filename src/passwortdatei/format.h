// Fixed constants of the ".passwort" file format: slot and record sizes, field offsets inside the
// header (Kopfsatz) and the entry record (Datensatz), and the field codes of the text encoding.
// docs/dateiformat.md describes the same layout for readers outside this program.
#pragma once

#include "spalte.h"

#include <cstdint>

namespace passwortdatei::format {

inline constexpr int SlotLaenge = 956; // one record slot
inline constexpr int SatzLaenge = 937; // bytes of a record at the start of its slot
inline constexpr int FuellLaenge = SlotLaenge - SatzLaenge;
inline constexpr int MindestLaenge = 822; // shorter files are not password files

inline constexpr char SignaturText[] = "SN-39216XP";
inline constexpr int SignaturLaenge = 10;
inline constexpr char StandardDateiname[] = "kennwort.passwort";
// Banner at the start of the header; nothing reads it back.
inline constexpr char16_t Kennung[] = u"Passwörter-Datenbank | Tresoria tresoria.de |";

// Kopfsatz (record 1)
namespace kopf {
inline constexpr int Kennung = 0, KennungLaenge = 46;
inline constexpr int Bezeichnung = 46, BezeichnungLaenge = 50;
inline constexpr int DatenbankID = 96;
inline constexpr int Kennwort = 98, KennwortStellen = 30;
inline constexpr int Benutzer = 158, BenutzerStellen = 30;
inline constexpr int AutoLogout = 218;
inline constexpr int Erstellt = 220;
inline constexpr int Optionen = 228, OptionenAnzahl = 20;
inline constexpr int Reserve = 268, ReserveAnzahl = 20;
inline constexpr int SignaturPos = 308;
inline constexpr int Rest = 318, RestLaenge = 619;
} // namespace kopf

// Datensatz (records 2 …)
namespace satz {
inline constexpr int DatenbankID = 0;
inline constexpr int Datum = 2;
inline constexpr int Kategorie = 10, KategorieLaenge = 15;
inline constexpr int Bezeichnung = 25;
inline constexpr int Benutzername = 125;
inline constexpr int Reserve1 = 225;
inline constexpr int Passwort = 227;
inline constexpr int Reserve2 = 327;
inline constexpr int Email = 329;
inline constexpr int Reserve3 = 429;
inline constexpr int Kundennummer = 431;
inline constexpr int Reserve4 = 531;
inline constexpr int Webseite = 533;
inline constexpr int Reserve5 = 633;
inline constexpr int Sonstiges = 635;
inline constexpr int Reserve6 = 935;
} // namespace satz

// Offsets K of the encoded entry fields (distinct, 200..1300) and factors F of the header's
// user name and master password. Changing any of them makes every existing file unreadable.
inline constexpr int K_Bezeichnung = 237;
inline constexpr int K_Benutzername = 419;
inline constexpr int K_Passwort = 583;
inline constexpr int K_Kundennummer = 761;
inline constexpr int K_Webseite = 907;
inline constexpr int K_Email = 1049;
inline constexpr int K_Sonstiges = 1213;
inline constexpr int F_Kennwort = 7;
inline constexpr int F_Benutzer = 5;

// Cell capacities of the entry table (columns 1..9, 0-based here).
inline constexpr int zellKapazitaet(int spalte0)
{
    return spalte0 == nr(Spalte::Kategorie) ? 15 : spalte0 == nr(Spalte::Sonstiges) ? 150 : 50;
}

} // namespace passwortdatei::format
