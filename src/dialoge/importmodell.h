// Model of the import dialog: the list of entries that would not survive an import as they are,
// and the user's choice for them: take them cut and adapted, skip them, or cancel the import.
// Closed any other way, the import is cancelled.
#pragma once

#include "plattform/ports.h"

#include <QString>
#include <QStringList>

namespace dialoge {

class ImportModell final : public plattform::DialogModell
{
public:
    enum class Wahl { Abbrechen, Kuerzen, Ueberspringen };

    // texte: one line per finding; betroffen of anzahl entries have at least one.
    ImportModell(const QString& quelle, QStringList texte, int betroffen, int anzahl);

    QString roLabel;          // what the list is about
    QStringList List_Befunde; // one line per finding
    bool obenHalten = false;  // menu "Programm im Vordergrund"

    void cmdKuerzen() { schliessen(Wahl::Kuerzen); }
    void cmdUeberspringen() { schliessen(Wahl::Ueberspringen); }
    void cmdAbbrechen() { schliessen(Wahl::Abbrechen); }
    void fensterGeschlossen() override
    {
        if (!m_geschlossen)
            schliessen(Wahl::Abbrechen);
    }

    bool geschlossen() const { return m_geschlossen; }
    Wahl wahl() const { return m_wahl; }

private:
    void schliessen(Wahl w)
    {
        m_wahl = w;
        m_geschlossen = true;
    }

    Wahl m_wahl = Wahl::Abbrechen;
    bool m_geschlossen = false;
};

} // namespace dialoge
