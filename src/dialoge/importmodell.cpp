/*
 * Builds the import dialog's text above the list: the affected count, the total and the source
 * file fill its three placeholders in that order.
 */
#include "importmodell.h"

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

ImportModell::ImportModell(const QString& quelle, QStringList texte, int betroffen, int anzahl)
    : List_Befunde(std::move(texte))
{
    roLabel = u"%1 von %2 Einträgen aus der Datei (%3) würden nicht unverändert übernommen. Sie können sie angepasst "
              u"übernehmen (gekürzt, mit „?“ für Zeichen, die die Passwortdatei nicht speichern kann, ohne Leerzeichen "
              u"am Rand, ohne Anhänge und unlesbare Felder) oder auslassen."_s.arg(betroffen)
                  .arg(anzahl)
                  .arg(quelle);
}

} // namespace dialoge
