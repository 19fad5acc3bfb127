#include "befehle.h"

#include "ausgabe.h"
#include "meldungen.h"
#include "verben.h"

using namespace Qt::Literals::StringLiterals;

namespace cli {

int ausfuehren(const Argumente& a, Eingabe& eingabe)
{
    leiseSetzen(a.leise);
    if (a.hilfe) {
        if (const VerbBeschreibung* verb = verbFinden(a.verb)) {
            ausgabe(hilfeText(*verb));
            return Erfolg;
        }
        ausgabe(hilfeText());
        return a.verb.isEmpty() ? Erfolg : FalscherAufruf;
    }
    if (!a.fehler.isEmpty())
        return falscherAufruf(a.fehler);
    // A file name that is not valid UTF-8 arrives with replacement characters: it would name
    // another file than the one meant.
    if (a.verb != u"generate"_s && !a.positionen.isEmpty() &&
        a.positionen.front().contains(QChar::ReplacementCharacter))
        return melden(
            u"Der Dateiname „%1“ ist kein gültiges UTF-8; diese Datei kann nicht sicher geöffnet werden."_s.arg(
                sicher(a.positionen.front())));

    const VerbBeschreibung* verb = verbFinden(a.verb);
    Q_ASSERT(verb && verb->ausfuehren); // parsen accepts only verbs of the table
    return verb->ausfuehren(a, eingabe);
}

} // namespace cli
