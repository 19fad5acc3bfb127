// The checks the entry editor makes before it saves an entry: a label that is not blank, a
// category of at most 15 characters, every cell within its capacity and code page, and the
// question for a label that exists already.
#pragma once

#include "passwortdatei/datensatz.h"

#include <QString>

#include <optional>
#include <vector>

namespace dialoge {

inline constexpr int KategorieMaxLaenge = 15;

QString bezeichnungFehltMeldung();
QString kategorieZuLangMeldung(qsizetype laenge);
QString doppelteBezeichnungFrage(const QString& bezeichnung);

// The first failing check's message, or std::nullopt when label and category are fine.
std::optional<QString> eintragPruefen(const QString& bezeichnung, const QString& kategorie);

// A text that a password file cannot store as it is (a character outside its code page): the
// message naming the field and the first such character; std::nullopt when the text can be
// stored. Every dialog and command that takes text for a file runs it before saving.
std::optional<QString> zeichenPruefen(const QString& feld, QStringView text);

QString zuLangMeldung(const QString& feld, qsizetype laenge, int kapazitaet);

// The text of a cell (0-based column) that the file could not store: a character outside the code
// page or more characters than the cell holds; std::nullopt when it can be stored. The category
// is checked for its characters only (eintragPruefen checks its length with its own message).
// The editor, the import and tresoria-cli run it on every cell, so the engine is never handed a
// cell it refuses.
std::optional<QString> zellePruefen(int spalte, const QString& feld, QStringView text);

// True when a row's label equals the given one without regard to letter case.
bool bezeichnungVorhanden(const std::vector<passwortdatei::Zeile>& zeilen, const QString& bezeichnung);

} // namespace dialoge
