// The link between the entries a window holds in memory and their file on disk. The window
// loads the file once and works on its copy; another program (tresoria-cli, a second login from
// elsewhere, a sync tool) may change the file meanwhile. Before every rewrite the file's state
// is compared with the one loaded, under the file's lock; when it differs, the file is loaded
// again and the user's change is applied to what is there now, so neither change is lost.
#pragma once

#include "passwortdatei/offenedatei.h"

#include <functional>

namespace sitzung {

class DateiAbgleich final
{
public:
    struct Ausgang
    {
        passwortdatei::Ergebnis ergebnis; // the reload's or the save's failure; Ok otherwise
        bool neuGeladen = false;          // the file had changed and was loaded again first
        bool verworfen = false;           // the change did not apply; nothing was written
    };

    // The state the rows in memory were loaded from is the open file's (OffeneDatei::stand).
    // Under the file's lock: reload when the file is no longer the remembered one (neuLaden loads
    // it into memory and returns its result and the new state), apply the change (false: it no
    // longer applies, nothing is written), write zeilen() and remember the new state.
    static Ausgang speichern(passwortdatei::OffeneDatei& datei, const std::function<passwortdatei::Ladung()>& neuLaden,
                             const std::function<bool(passwortdatei::Ladung* neu)>& aenderung,
                             const std::function<const std::vector<passwortdatei::Zeile>&()>& zeilen);

    // The same for a change that the engine makes on the file itself (the options in the header):
    // the remembered state follows the file only when memory was up to date before.
    static passwortdatei::Ergebnis dateiAendern(passwortdatei::OffeneDatei& datei,
                                                const std::function<passwortdatei::Ergebnis()>& aendern);
};

} // namespace sitzung
