#include "zugangsabfrage.h"

#include "meldungen.h"

using namespace Qt::Literals::StringLiterals;

namespace cli {

// The answers of the access-data questions: asked on a terminal; from a pipe, each goes on
// (an empty label stays empty, an empty master password makes the file unprotected).
dialoge::JaNeinFrage zugangsFrage(Eingabe& eingabe)
{
    return [&eingabe](dialoge::Frage frage, const QString& text) {
        if (eingabe.terminal())
            return eingabe.frage(text);
        return frage == dialoge::Frage::OhneKennwort;
    };
}

// The new master password, and on a terminal its confirmation; from a pipe the confirmation is
// the password itself.
int neuesKennwortLesen(Eingabe& eingabe, const QString& aufforderung, dialoge::Zugangseingabe& z)
{
    const auto kennwort = eingabe.passwort(aufforderung);
    if (!kennwort)
        return melden(u"Es wurde kein Master-Passwort eingegeben."_s);
    z.kennwort = *kennwort;
    z.bestaetigung = kennwort->trimmed();
    if (eingabe.terminal() && !kennwort->isEmpty())
        z.bestaetigung = eingabe.passwort(u"Bestätigung: "_s).value_or(QString());
    return Erfolg;
}

} // namespace cli
