#include "dateiabgleich.h"

#include "plattform/dateisperre.h"

namespace sitzung {

using passwortdatei::Ergebnis;
using passwortdatei::Status;

namespace {
Ergebnis sperren(plattform::DateiSperre& sperre)
{
    const plattform::DateiFehler f = sperre.erwerben();
    return f.ok() ? Ergebnis{} : Ergebnis{Status::SchreibFehler, f.meldung()};
}
} // namespace

DateiAbgleich::Ausgang DateiAbgleich::speichern(const QString& pfad,
                                                const std::function<passwortdatei::Ladung()>& neuLaden,
                                                const std::function<bool(passwortdatei::Ladung*)>& aenderung,
                                                const std::function<const std::vector<passwortdatei::Zeile>&()>& zeilen)
{
    Ausgang ausgang;
    plattform::DateiSperre sperre(pfad);
    if (ausgang.ergebnis = sperren(sperre); !ausgang.ergebnis.ok())
        return ausgang;

    passwortdatei::Ladung ladung;
    if (passwortdatei::dateistandLesen(pfad) != m_stand) {
        ladung = neuLaden();
        if (!ladung.ergebnis.ok()) {
            ausgang.ergebnis = ladung.ergebnis;
            return ausgang;
        }
        m_stand = ladung.stand;
        ausgang.neuGeladen = true;
    }
    if (!aenderung(ausgang.neuGeladen ? &ladung : nullptr)) {
        ausgang.verworfen = true;
        return ausgang;
    }
    ausgang.ergebnis = passwortdatei::eintraegeSpeichern(pfad, zeilen());
    if (ausgang.ergebnis.ok())
        m_stand = passwortdatei::dateistandLesen(pfad);
    return ausgang;
}

Ergebnis DateiAbgleich::dateiAendern(const QString& pfad, const std::function<Ergebnis()>& aendern)
{
    plattform::DateiSperre sperre(pfad);
    if (const Ergebnis e = sperren(sperre); !e.ok())
        return e;
    const bool aktuell = m_stand.bekannt() && passwortdatei::dateistandLesen(pfad) == m_stand;
    const Ergebnis e = aendern();
    if (aktuell)
        m_stand = passwortdatei::dateistandLesen(pfad);
    return e;
}

} // namespace sitzung
