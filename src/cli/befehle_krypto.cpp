// convert: a password file encrypted, encrypted again with a new key and cost, or stored plain.
#include "anmeldung.h"
#include "befehle.h"
#include "meldungen.h"
#include "optionswerte.h"

#include "dialoge/dateimeldungen.h"
#include "passwortdatei/passwortdatei.h"

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli::befehl {

// Exactly one direction must be chosen. Encrypting a file that is already encrypted writes it
// again with a new key and the given cost. Decrypting must be confirmed.
int convert(const Argumente& a, Eingabe& eingabe)
{
    const bool verschluesseln = a.hat(optionen::Verschluesseln);
    // Giving both options or neither makes the two booleans equal, which is wrong usage.
    if (verschluesseln == a.hat(optionen::Entschluesseln))
        return falscherAufruf(u"Geben Sie genau eine der Optionen --encrypt und --decrypt an."_s);
    container::KdfKosten kosten;
    if (verschluesseln) {
        // The cost is read only when encrypting. The cost options are wrong usage with --decrypt.
        if (const int status = kdfKostenLesen(a, kosten); status != Erfolg)
            return status;
    } else if (a.hat(optionen::KdfSpeicher) || a.hat(optionen::KdfDurchgaenge)) {
        return falscherAufruf(u"Die Kosten der Schlüsselableitung gelten nur mit --encrypt."_s);
    }

    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    // The current state is read after login to decide what the call may do.
    const Verschluesselung v = s.datei.verschluesselungLesen();
    if (!v.ergebnis.ok())
        return melden(dialoge::meldungText(v.ergebnis));
    // Decrypting a plain file changes nothing and is reported as a failure.
    if (!verschluesseln && !v.verschluesselt)
        return melden(u"Die Datei ist nicht verschlüsselt; es wurde nichts verändert."_s);
    // Encryption needs a file protected by a password.
    if (verschluesseln && !s.geschuetzt)
        return melden(dialoge::meldung::ohneKennwortNichtVerschluesselbar());
    // Storing the file plain needs --yes or a "yes" on a terminal. Without a terminal and without
    // --yes, the call is wrong usage.
    if (!verschluesseln && !a.hat(optionen::Ja)) {
        if (!eingabe.terminal())
            return falscherAufruf(u"Die Datei würde unverschlüsselt gespeichert: bestätigen Sie es mit --yes."_s);
        if (!eingabe.frage(u"Die Datei wird unverschlüsselt gespeichert; wer sie bekommt, kann sie lesen. "
                           u"Fortfahren?"_s))
            return melden(u"Es wurde nichts verändert."_s);
    }
    // An empty cost means the file is stored plain.
    const Ergebnis e =
        s.datei.verschluesselungAendern(s.kennwort, verschluesseln ? std::optional(kosten) : std::nullopt);
    if (!e.ok())
        return melden(dialoge::meldungText(e));
    if (!verschluesseln) {
        melden(u"Die Datei ist jetzt unverschlüsselt gespeichert."_s, Erfolg);
        return Erfolg;
    }
    // The header is read again, so the message describes the file as it was just written.
    melden(u"Die Datei ist jetzt %1."_s.arg(container::beschreibung(s.datei.verschluesselungLesen().kopf)), Erfolg);
    // A weak cost is only reported; the conversion has already succeeded.
    if (e.schwacheKosten)
        melden(dialoge::meldungText(e), Erfolg);
    return Erfolg;
}

} // namespace cli::befehl
