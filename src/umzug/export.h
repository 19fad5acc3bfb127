// Export of a password file's rows for other password managers: KeePassXC's CSV (ten columns,
// the category as group below the root group "Root") and KeePass 2 XML (one group per category).
// The file holds every password in plain text: it is written as a new file of the user with mode
// 0600 by the rule for output files (passwortdatei/ausgabedatei). Tampered rows are left out. A "/" in a category reads
// back as a group path in KeePassXC, so such a category returns as the text after its last slash.
#pragma once

#include "eintrag.h"

#include "passwortdatei/datensatz.h"
#include "passwortdatei/passwortdatei.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace umzug {

enum class ExportFormat { Csv, Xml };

// "csv", "xml"; std::nullopt for any other name.
std::optional<ExportFormat> exportFormatAusName(QStringView name);

// The whole CSV, or piece by piece into senke.
QByteArray csvSchreiben(const std::vector<passwortdatei::Zeile>& zeilen);
bool csvSchreiben(const std::vector<passwortdatei::Zeile>& zeilen, const Senke& senke);

// The warning shown before an export.
QString klartextWarnung();

struct ExportErgebnis
{
    passwortdatei::Ergebnis ergebnis;
    int geschrieben = 0;
    int ausgelassen = 0;       // tampered rows
    int ohneSteuerzeichen = 0; // rows written to XML without the control characters XML cannot hold
};

// The sentence that names the rows written without their control characters; empty for none.
QString steuerzeichenHinweis(const ExportErgebnis& e);

// What an export of the rows writes and leaves out (the counts of ExportErgebnis).
ExportErgebnis exportZaehlen(ExportFormat format, const std::vector<passwortdatei::Zeile>& zeilen);
// The export piece by piece into senke (standard output, a file); false when senke refused a piece.
bool exportSchreiben(ExportFormat format, const std::vector<passwortdatei::Zeile>& zeilen, const QString& name,
                     const Senke& senke);

// Writes the rows into ziel, a new file with mode 0600; an existing file there is replaced only
// with ersetzen, and never a link, another user's file, a password file or a lock file. name
// names the XML's top group.
ExportErgebnis exportieren(const QString& ziel, ExportFormat format, const std::vector<passwortdatei::Zeile>& zeilen,
                           const QString& name, bool ersetzen);

} // namespace umzug
