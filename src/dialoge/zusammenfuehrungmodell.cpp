/*
 * Builds the merge dialog's explanatory text from the source path and the comparison summary, and
 * keeps the conflict lines for the list.
 */
#include "zusammenfuehrungmodell.h"

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

ZusammenfuehrungModell::ZusammenfuehrungModell(const QString& quelle, const QString& zusammenfassung,
                                               QStringList konflikte)
    : List_Konflikte(std::move(konflikte))
{
    // quelle fills %1 and zusammenfassung fills %2 in one multi-argument arg call, so a percent
    // sign inside either text is not substituted again.
    roLabel = u"Zusammenführen mit %1: %2 Diese Einträge wurden auf beiden Seiten verschieden geändert. Sie können "
              u"beide Fassungen behalten oder die nach dem Datum der letzten Änderung neuere (eine ersetzte ältere "
              u"Fassung dieser Datei wird vorher als Bericht gespeichert; am selben Tag geänderte bleiben beide). "
              u"Gelöscht wird nichts."_s.arg(quelle, zusammenfassung);
}

} // namespace dialoge
