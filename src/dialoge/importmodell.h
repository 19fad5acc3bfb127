// Model of the import dialog: the list of entries that would not survive an import as they are,
// and the user's choice for them: take them cut and adapted, skip them, or cancel the import.
// Closed any other way, the import is cancelled.
#pragma once

#include "listenwahl.h"

#include <QString>
#include <QStringList>

namespace dialoge {

enum class ImportWahl { Abbrechen, Kuerzen, Ueberspringen };

class ImportModell final : public Listenwahl<ImportWahl>
{
public:
    // texte: one line per finding; betroffen of anzahl entries have at least one.
    ImportModell(const QString& quelle, QStringList texte, int betroffen, int anzahl);

    QStringList List_Befunde; // one line per finding

    void cmdKuerzen() { waehlen(Wahl::Kuerzen); }
    void cmdUeberspringen() { waehlen(Wahl::Ueberspringen); }
};

} // namespace dialoge
