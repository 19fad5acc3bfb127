// Builds password files for tests byte by byte, independent of the engine under test: it places
// every field at its offset with its own copy of the format's constants, so a test that compares
// the engine's output with these bytes pins the file format itself.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdint>
#include <vector>

namespace testhilfe {

// Format constants as documented in docs/dateiformat.md.
inline constexpr int K_Bezeichnung = 237, K_Benutzername = 419, K_Passwort = 583, K_Kundennummer = 761,
                     K_Webseite = 907, K_Email = 1049, K_Sonstiges = 1213;
inline constexpr int F_Kennwort = 7, F_Benutzer = 5;

struct KopfDaten
{
    QByteArray bezeichnung = "Test"; // Windows-1252 bytes
    std::int16_t datenbankId = 4711;
    QByteArray name = "Max";        // Windows-1252 bytes
    QByteArray kennwort = "Geheim"; // Windows-1252 bytes
    std::int16_t autoLogout = 30;
    double erstellt = 46361.5; // 05.12.2026 12:00
    std::vector<std::int16_t> optionen = std::vector<std::int16_t>(20, 0);
    QByteArray signatur = "SN-39216XP";
};

struct EintragDaten
{
    std::int16_t datenbankId = 4711;
    double datum = 46361.0; // 05.12.2026
    QByteArray kategorie;   // plain Text(15)
    // Windows-1252 bytes of the encoded fields, by column (0-based: 0,2,3,4,5,6,7)
    QMap<int, QByteArray> felder;
};

QByteArray kopf(const KopfDaten& daten);
QByteArray eintrag(const EintragDaten& daten);
// Header, then each entry at the start of its 956-byte slot with zero filler between.
QByteArray datei(const KopfDaten& kopfDaten, const std::vector<EintragDaten>& eintraege);

void int16Setzen(QByteArray& bytes, int position, std::int16_t wert);
std::int16_t int16Lesen(const QByteArray& bytes, int position);
double doubleLesen(const QByteArray& bytes, int position);

bool schreiben(const QString& pfad, const QByteArray& inhalt);
QByteArray lesen(const QString& pfad);

} // namespace testhilfe
