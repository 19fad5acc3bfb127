#include "speichern.h"

#include "ausgabe.h"
#include "meldungen.h"

#include "dialoge/dateimeldungen.h"
#include "sitzung/dateiabgleich.h"
#include "sitzung/eintragsliste.h"

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

// Writes a change to the rows: under the file's lock, in the list's order, as the program writes
// them, then the confirmation. No lock is held while the user types: when another program changed
// the file since it was read, the file is read again (the login checked against its header once
// more) and the change applied to what it holds now. anwenden returns false with a message when
// the change no longer applies; nothing is written then.
int aenderungSpeichern(Sitzung& s, const std::function<bool(std::vector<Zeile>&, QString& meldung)>& anwenden,
                       const QString& bestaetigung)
{
    QString meldung;
    bool zugangGeaendert = false; // the file's access data changed since the login
    sitzung::Eintragsliste liste;
    const auto neuLaden = [&s, &zugangGeaendert] {
        Ladung l;
        const KopfErgebnis k = s.datei.kopfLesen();
        if (!k.ergebnis.ok()) {
            l.ergebnis = k.ergebnis;
        } else if (!k.kopf.signaturGueltig()) {
            l.ergebnis = {.status = Status::KeinePasswortdatei, .grund = Grund::KeinePasswortdatei};
        } else if (!ohneKennwort(k.kopf) && !zugangPruefen(k.kopf, s.name, s.kennwort)) {
            l.ergebnis.status = Status::Ungueltig;
            zugangGeaendert = true;
        } else {
            l = s.datei.eintraegeLesen(k.kopf.DatenbankID);
            if (l.ergebnis.ok())
                s.zeilen = std::move(l.zeilen);
        }
        return l;
    };
    const sitzung::DateiAbgleich::Ausgang ausgang = sitzung::DateiAbgleich::speichern(
        s.datei, neuLaden,
        [&](Ladung*) {
            if (!anwenden(s.zeilen, meldung))
                return false;
            // The rows are written once more only from the list: handed over, not copied.
            liste.setzen(std::move(s.zeilen));
            return true;
        },
        [&liste]() -> const std::vector<Zeile>& { return liste.zeilen(); });
    if (zugangGeaendert)
        return melden(u"Die Zugangsdaten der Datei wurden inzwischen geändert; es wurde nichts gespeichert."_s);
    if (!ausgang.ergebnis.ok())
        return melden(dialoge::meldungText(ausgang.ergebnis));
    if (ausgang.verworfen)
        return melden(meldung);
    if (ausgang.neuGeladen)
        melden(u"Die Datei wurde inzwischen von einem anderen Programm geändert; die Änderung wurde auf ihren "
               u"aktuellen Stand angewandt."_s,
               Erfolg);
    melden(bestaetigung, Erfolg);
    return Erfolg;
}

// The index of the row equal to zeile in every cell and byte; -1 when another program changed
// or removed it meanwhile.
int gleicheZeile(const std::vector<Zeile>& zeilen, const Zeile& zeile)
{
    const auto it = std::find(zeilen.begin(), zeilen.end(), zeile);
    return it == zeilen.end() ? -1 : int(it - zeilen.begin());
}

// A change of the row the user chose, applied to wherever that row stands in the file when it is
// written; refused when another program changed or removed the row meanwhile. alt is a copy:
// reading the file again replaces the rows it came from.
int zeileAendern(Sitzung& s, const Zeile alt, const std::function<void(std::vector<Zeile>&, int)>& aendern,
                 const QString& bestaetigung)
{
    return aenderungSpeichern(
        s,
        [&](std::vector<Zeile>& zeilen, QString& meldung) {
            const int i = gleicheZeile(zeilen, alt);
            if (i < 0) {
                meldung = u"Der Eintrag „%1“ wurde inzwischen von einem anderen Programm geändert oder gelöscht; es "
                          u"wurde nichts gespeichert."_s.arg(sicher(alt[Spalte::Bezeichnung]));
                return false;
            }
            aendern(zeilen, i);
            return true;
        },
        bestaetigung);
}

} // namespace cli
