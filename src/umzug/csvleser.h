// Reading CSV files as the password managers and browsers write them (RFC 4180): fields split by
// commas, quoted fields with embedded commas, doubled quotes and line breaks, CRLF or LF line
// ends, an optional UTF-8 byte-order mark. Every record must have as many fields as the first
// one (the header); an error names the line it was found on.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace umzug {

struct CsvDaten
{
    QStringList kopf;                // the first record
    std::vector<QStringList> saetze; // every further record
    std::vector<int> zeilennummern;  // the line (from 1) each record of saetze starts on
    QString fehler;                  // empty when the file was read
    bool ok() const { return fehler.isEmpty(); }
};

// Blank lines between records and at the end are no records.
CsvDaten csvLesen(QByteArrayView daten);

// One field as KeePassXC writes it: always in quotes, a quote doubled.
void csvFeldAnhaengen(QString& ziel, QStringView feld);

} // namespace umzug
