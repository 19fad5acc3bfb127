// The verb that merges a second password file into the first: merge.
#include "anmeldung.h"
#include "ausgabe.h"
#include "befehle.h"
#include "meldungen.h"
#include "speichern.h"

#include "dialoge/dateimeldungen.h"
#include "passwortdatei/ausgabedatei.h"
#include "sitzung/konfliktkopien.h"
#include "sitzung/zusammenfuehrung.h"
#include "umzug/export.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli::befehl {

namespace {

// Auflisten is the choice when --conflicts is absent. When there are conflicts, it prints them and
// writes nothing, exactly like Abbrechen.
enum class Wahl { Auflisten, Beide, Neuere, Abbrechen };

// Accepts the English or German word in any letter case, so "NEWER" gives Neuere. An unknown word
// gives std::nullopt, which merge turns into a wrong-call error.
std::optional<Wahl> wahlLesen(const Argumente& a)
{
    if (!a.hat(optionen::Konflikte))
        return Wahl::Auflisten;
    const QString w = a.wert(optionen::Konflikte).toLower();
    if (w == u"both"_s || w == u"beide"_s)
        return Wahl::Beide;
    if (w == u"newer"_s || w == u"neuere"_s)
        return Wahl::Neuere;
    if (w == u"cancel"_s || w == u"abbrechen"_s)
        return Wahl::Abbrechen;
    return std::nullopt;
}

// With --mark-merged: the source moved to a name that marks it merged.
int alsErledigt(const Argumente& a, const QString& quelle)
{
    // Without --mark-merged nothing is renamed and success is returned.
    if (!a.hat(optionen::AlsErledigt))
        return Erfolg;
    const sitzung::Erledigung e = sitzung::alsErledigtMarkieren(quelle);
    // A failed rename yields melden's error status, even though the merge before it has already
    // been saved or had nothing to write.
    if (!e.ok())
        return melden(
            u"Die Quelle %1 konnte nicht umbenannt werden: %2"_s.arg(anzeigePfad(quelle), e.fehler.meldung()));
    melden(u"Die Quelle heißt nun %1."_s.arg(anzeigePfad(e.pfad)), Erfolg);
    return Erfolg;
}

} // namespace

// Checks the options and the two paths before any password is asked. It then logs in to the target
// and the source, reads the source rows and closes the source. The comparison is shown, conflicts
// are settled by --conflicts, and the save compares again against the target's rows as they are at
// saving time.
int merge(const Argumente& a, Eingabe& eingabe)
{
    const QString zielPfad = a.positionen.at(0);
    const QString quellPfad = a.positionen.at(1);
    const auto wahl = wahlLesen(a);
    if (!wahl)
        return falscherAufruf(u"--conflicts erwartet both, newer oder cancel."_s);
    // Checking the report path first means a refused or existing report file stops the merge
    // before any login.
    const QString bericht = a.wert(optionen::Bericht);
    if (a.hat(optionen::Bericht)) {
        if (*wahl != Wahl::Neuere)
            return falscherAufruf(u"--report gilt nur mit --conflicts=newer."_s);
        const AusgabePruefung p = ausgabeZielPruefen(bericht);
        if (p.verweigert())
            return melden(p.meldung);
        if (p.vorhanden())
            return melden(u"Die Datei %1 gibt es bereits; der Bericht wird nur als neue Datei geschrieben. Es wurde "
                          u"nichts zusammengeführt."_s.arg(anzeigePfad(bericht)));
    }
    // Merging a file into itself is refused before any password is asked.
    if (sitzung::dieselbeDatei(zielPfad, quellPfad))
        return melden(u"Ziel und Quelle sind dieselbe Datei."_s);

    Sitzung ziel;
    if (const int status = anmelden(a, eingabe, ziel); status != Erfolg)
        return status;
    Sitzung quelle;
    if (const int status =
            kopfAnmelden(a, eingabe, quelle, {quellPfad, optionen::QuellBenutzer, u" der Quelle"_s, &ziel});
        status != Erfolg)
        return status;
    if (const int status = eintraegeLesen(quelle); status != Erfolg)
        return status;
    // From here on, only the source rows in memory are used.
    quelle.datei.schliessen();

    const sitzung::Vergleich vorher = sitzung::vergleichen(ziel.zeilen, quelle.zeilen);
    melden(sitzung::zusammenfuehrungstext::vergleich(vorher), Erfolg);
    // The source may still be marked merged here, since everything in it is already in the target.
    if (vorher.nichtsNeues()) {
        melden(u"Die Quelle enthält nichts, was in der Zieldatei fehlt; es wurde nichts geschrieben."_s, Erfolg);
        return alsErledigt(a, quellPfad);
    }
    // k.ziel and k.quelle index the target's and the source's rows; the text passes through sicher
    // before it is printed.
    for (const sitzung::Konflikt& k : vorher.konflikte)
        ausgabe(u"Konflikt: "_s +
                sicher(sitzung::zusammenfuehrungstext::konflikt(ziel.zeilen[std::size_t(k.ziel)],
                                                                quelle.zeilen[std::size_t(k.quelle)])) +
                u'\n');
    // Befunde rather than Erfolg lets a script tell unresolved conflicts apart from a finished
    // merge.
    if (!vorher.konflikte.empty() && (*wahl == Wahl::Auflisten || *wahl == Wahl::Abbrechen))
        return melden(u"Es wurde nichts geschrieben; beide Dateien sind unverändert. Mit --conflicts=both werden beide "
                      u"Fassungen behalten, mit --conflicts=newer die neuere."_s,
                      Befunde);
    // Every choice except Neuere becomes Beide. Auflisten and Abbrechen only reach this line when
    // there are no conflicts.
    const auto konfliktwahl = *wahl == Wahl::Neuere ? sitzung::Konfliktwahl::Neuere : sitzung::Konfliktwahl::Beide;
    // The report must be asked for before anything is written.
    if (!a.hat(optionen::Bericht) &&
        !sitzung::zusammenfuehren(ziel.zeilen, quelle.zeilen, vorher, konfliktwahl, ziel.kopf.DatenbankID)
             .aeltere.empty())
        return falscherAufruf(u"Mit --conflicts=newer ersetzen neuere Fassungen aus der Quelle Einträge der Zieldatei; "
                              u"geben Sie mit --report DATEI an, wohin die älteren Fassungen geschrieben werden."_s);

    // Under the target's lock, against what it holds then: the user saw these conflicts.
    const std::vector<Zeile> zielGezeigt = ziel.zeilen;
    // Records that the callback wrote the report, so the report can be deleted if the save then
    // fails.
    bool berichtGeschrieben = false;
    // Filled inside the callback with the summary of the merge, and also handed to
    // aenderungSpeichern.
    QString abschluss;
    // The callback works on the target's current rows; returning false with a message stops the
    // save.
    const int status = aenderungSpeichern(
        ziel,
        [&](std::vector<Zeile>& zeilen, QString& meldung) {
            // The target may have changed since it was first read, so the comparison is repeated
            // against the rows that are about to be overwritten.
            const sitzung::Vergleich jetzt = sitzung::vergleichen(zeilen, quelle.zeilen);
            // Conflicts that differ from the ones shown were never agreed to by the user, so
            // nothing is written.
            if (!sitzung::gleicheKonflikte(zielGezeigt, vorher.konflikte, zeilen, jetzt.konflikte)) {
                meldung = u"Die Zieldatei wurde inzwischen von einem anderen Programm geändert, die Konflikte sind "
                          u"nun andere. Es wurde nichts geschrieben; bitte erneut zusammenführen."_s;
                return false;
            }
            sitzung::Zusammenfuehrung z =
                sitzung::zusammenfuehren(zeilen, quelle.zeilen, jetzt, konfliktwahl, ziel.kopf.DatenbankID);
            if (!z.aeltere.empty()) {
                // Without a report path, entries replaced only now would leave their older
                // versions nowhere, so the save is stopped.
                if (bericht.isEmpty()) {
                    meldung = u"Die Zieldatei wurde inzwischen geändert; nun würden Einträge ersetzt. Es wurde nichts "
                              u"geschrieben; geben Sie --report DATEI an."_s;
                    return false;
                }
                // The older versions are exported before the rows are handed back, so they are on
                // disk before the target is overwritten.
                const umzug::ExportErgebnis e =
                    umzug::exportieren(bericht, umzug::ExportFormat::Csv, z.aeltere, ziel.kopf.bezeichnung(), false);
                // A failed export stops the save; the target stays unchanged.
                if (!e.ergebnis.ok()) {
                    meldung = dialoge::meldung::satzAnfuegen(dialoge::meldungText(e.ergebnis),
                                                             u"Es wurde nichts zusammengeführt."_s);
                    return false;
                }
                berichtGeschrieben = true;
            }
            abschluss = sitzung::zusammenfuehrungstext::ergebnis(z);
            if (berichtGeschrieben)
                abschluss += u" Die ersetzten älteren Fassungen stehen in %1 (CSV, Passwörter im Klartext; löschen "
                             u"Sie die Datei, sobald Sie sie nicht mehr brauchen)."_s.arg(anzeigePfad(bericht));
            abschluss += u' ' + sitzung::zusammenfuehrungstext::nieLoeschen() + u" Die Quelle wurde nicht verändert."_s;
            // Moving the merged rows into zeilen and returning true lets aenderungSpeichern write
            // them.
            zeilen = std::move(z.zeilen);
            return true;
        },
        abschluss);
    // The report of a merge that was not written holds nothing the target lost.
    if (status != Erfolg && berichtGeschrieben)
        QFile::remove(bericht);
    // The source is only marked merged once the target was saved successfully.
    return status == Erfolg ? alsErledigt(a, quellPfad) : status;
}

} // namespace cli::befehl
