/*
 * Runs writes to a password file under its lock and keeps the state remembered in OffeneDatei in
 * step with the disk. A change by another program then shows as a differing state at the next
 * write.
 */
#include "dateiabgleich.h"

#include "plattform/dateisperre.h"

namespace sitzung {

using passwortdatei::Ergebnis;
using passwortdatei::Status;

namespace {
Ergebnis sperren(plattform::DateiSperre& sperre)
{
    const plattform::DateiFehler f = sperre.erwerben();
    // A lock that cannot be taken becomes a write error carrying the system error, and neither
    // function goes on to touch the file.
    return f.ok() ? Ergebnis{}
                  : Ergebnis{.status = Status::SchreibFehler, .grund = passwortdatei::Grund::Systemfehler, .fehler = f};
}
} // namespace

DateiAbgleich::Ausgang DateiAbgleich::speichern(passwortdatei::OffeneDatei& datei,
                                                const std::function<passwortdatei::Ladung()>& neuLaden,
                                                const std::function<bool(passwortdatei::Ladung*)>& aenderung,
                                                const std::function<const std::vector<passwortdatei::Zeile>&()>& zeilen)
{
    Ausgang ausgang;
    plattform::DateiSperre sperre(datei.pfad());
    if (ausgang.ergebnis = sperren(sperre); !ausgang.ergebnis.ok())
        return ausgang;

    passwortdatei::Ladung ladung;
    // If the reload fails, the change is never applied and nothing is written.
    if (datei.dateistandLesen() != datei.stand()) {
        ladung = neuLaden();
        if (!ladung.ergebnis.ok()) {
            ausgang.ergebnis = ladung.ergebnis;
            return ausgang;
        }
        datei.standMerken(ladung.stand);
        ausgang.neuGeladen = true;
    }
    // The change gets the reloaded Ladung only when a reload happened; otherwise it gets nullptr
    // and works on the rows already in memory.
    if (!aenderung(ausgang.neuGeladen ? &ladung : nullptr)) {
        ausgang.verworfen = true;
        return ausgang;
    }
    ausgang.ergebnis = datei.eintraegeSpeichern(zeilen());
    // Remembering the state after the program's own write keeps the next save from taking it for a
    // foreign change.
    if (ausgang.ergebnis.ok())
        datei.standMerken(datei.dateistandLesen());
    return ausgang;
}

Ergebnis DateiAbgleich::dateiAendern(passwortdatei::OffeneDatei& datei, const std::function<Ergebnis()>& aendern)
{
    plattform::DateiSperre sperre(datei.pfad());
    if (const Ergebnis e = sperren(sperre); !e.ok())
        return e;
    // Decided before the change: when memory was already stale or its state unknown, it stays
    // stale, so the next speichern still reloads. When memory was current, the state is re-read
    // even if aendern failed.
    const bool aktuell = datei.stand().bekannt() && datei.dateistandLesen() == datei.stand();
    const Ergebnis e = aendern();
    if (aktuell)
        datei.standMerken(datei.dateistandLesen());
    return e;
}

} // namespace sitzung
