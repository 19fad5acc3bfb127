// What "Eintrag eintippen" types: a sequence of literal text and placeholders, read into steps.
// The placeholders are {BENUTZER}, {PASSWORT}, {TAB}, {ENTER} and {VERZOEGERUNG n} (a pause of n
// milliseconds, 0..10000, at most 30 s in all); letter case does not matter, {{} and {}} stand for a brace. Every other
// brace, an unknown placeholder, a control character and a sequence over 1000 characters are
// refused with a German message that names the bad part. The sequence is kept per password file
// in the settings (Setup/Eintippfolge_<path>), never in the file, and the pause between two keys
// for all files (Setup/Eintippen_Verzoegerung).
#pragma once

#include "plattform/einstellungen.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace dialoge {

struct Eintippschritt
{
    enum class Art { Text, Benutzer, Passwort, Tab, Enter, Pause };
    Art art = Art::Text;
    QString text;          // Art::Text: the literal characters
    int millisekunden = 0; // Art::Pause

    friend bool operator==(const Eintippschritt&, const Eintippschritt&) = default;
};

struct Eintippfolge
{
    std::vector<Eintippschritt> schritte;
    QString fehler; // why the sequence is refused; empty when it is valid
    bool ok() const { return fehler.isEmpty(); }
};

inline constexpr QStringView StandardEintippfolge = u"{BENUTZER}{TAB}{PASSWORT}{ENTER}";
inline constexpr int EintippfolgeGrenze = 1000;  // characters
inline constexpr int EintippPauseGrenze = 10000; // milliseconds, for {VERZOEGERUNG n} and between keys
inline constexpr int EintippPausenSumme = 30000; // milliseconds, all pauses of one sequence together
inline constexpr int StandardTastenVerzoegerung = 10;

Eintippfolge eintippfolgeLesen(QStringView folge);

// The settings key of a file's sequence, and the stored sequence (the default where none is).
QString eintippfolgeSchluessel(const QString& dateipfad);
QString eintippfolgeGespeichert(const plattform::Einstellungen& einstellungen, const QString& dateipfad);
// The pause between two keys in milliseconds: the stored value within 0..10000, else the default.
int tastenVerzoegerung(const plattform::Einstellungen& einstellungen);

} // namespace dialoge
