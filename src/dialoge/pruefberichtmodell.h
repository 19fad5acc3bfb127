// Model of the report window "Passwörter prüfen": the findings of the health check over the open
// file's rows as a read-only table (label, what is wrong, since when), worst first, and a line
// that sums them up. It holds no password: only labels, findings and dates leave the check.
#pragma once

#include "passwortbericht.h"

#include "plattform/ports.h"

#include <QString>

#include <array>
#include <vector>

namespace dialoge {

class PruefberichtModell final : public plattform::DialogModell
{
public:
    PruefberichtModell(const std::vector<passwortdatei::Zeile>& zeilen, QDate heute);

    using Tabellenzeile = std::array<QString, BefundSpalten>;
    const std::vector<Tabellenzeile>& tabelle() const { return m_tabelle; }
    const QString& zusammenfassung() const { return m_zusammenfassung; }
    bool obenHalten = false; // menu "Programm im Vordergrund"

    void cmdSchliessen() { m_geschlossen = true; }
    void fensterGeschlossen() override { m_geschlossen = true; }
    bool geschlossen() const { return m_geschlossen; }

private:
    std::vector<Tabellenzeile> m_tabelle;
    QString m_zusammenfassung;
    bool m_geschlossen = false;
};

} // namespace dialoge
