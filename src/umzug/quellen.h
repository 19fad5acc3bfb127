// The sources an import reads: which one a file is (from the CSV header or the XML root, or named
// with --format) and how each source's columns map onto the columns of a password file.
#pragma once

#include "csvleser.h"
#include "eintrag.h"

#include <QByteArrayView>
#include <QStringList>

#include <optional>

namespace umzug {

// "keepassxc", "bitwarden", "firefox", "chrome", "xml"; std::nullopt for any other name.
std::optional<Quelle> quelleAusName(QStringView name);
QStringList quellenNamen();
// The source as the messages name it ("KeePassXC-CSV", …).
QString quellenBezeichnung(Quelle quelle);

// The source a CSV header belongs to; Unbekannt when it fits none.
Quelle csvQuelleErkennen(const QStringList& kopf);
// The records of a CSV file mapped as the source lays them out. Missing columns the source
// must have make an error that names them.
Einlesung csvAbbilden(const CsvDaten& csv, Quelle quelle);

// Reads a source file: XML when it starts with "<", otherwise CSV; vorgabe Unbekannt recognises
// the source, any other insists on it.
Einlesung einlesen(QByteArrayView daten, Quelle vorgabe = Quelle::Unbekannt);

// The same from a file: KeePass XML piece by piece (up to HoechsteXmlGroesse), any other source
// read whole (up to HoechsteDateiGroesse). dateiFehler says, with the path, why the file could not
// be read (then ein is empty); ein.fehler why its content could not.
struct Dateieinlesung
{
    QString dateiFehler;
    Einlesung ein;
};
Dateieinlesung dateiEinlesen(const QString& pfad, Quelle vorgabe = Quelle::Unbekannt);

} // namespace umzug
