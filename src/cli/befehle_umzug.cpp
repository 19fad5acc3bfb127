// tresoria-cli import and export: entries from other password managers and browsers into a
// password file in one safe rewrite, and the file's entries out as KeePassXC CSV or KeePass XML.
#include "anmeldung.h"
#include "ausgabe.h"
#include "befehle.h"
#include "meldungen.h"
#include "speichern.h"

#include "dialoge/dateimeldungen.h"
#include "passwortdatei/ausgabedatei.h"
#include "passwortdatei/datum.h"
#include "plattform/systemfehler.h"
#include "umzug/export.h"
#include "umzug/quelldatei.h"
#include "umzug/quellen.h"
#include "umzug/ueberlebensbericht.h"

#include <cerrno>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli::befehl {

int importieren(const Argumente& a, Eingabe& eingabe)
{
    // Unbekannt leaves the format to be detected from the data.
    umzug::Quelle vorgabe = umzug::Quelle::Unbekannt;
    if (a.hat(optionen::QuellFormat)) {
        const auto q = umzug::quelleAusName(a.wert(optionen::QuellFormat));
        if (!q)
            return falscherAufruf(u"Unbekanntes Format „%1“; möglich sind %2."_s.arg(
                a.wert(optionen::QuellFormat), umzug::quellenNamen().join(u", "_s)));
        vorgabe = *q;
    }
    if (a.hat(optionen::Kuerzen) && a.hat(optionen::Ueberspringen))
        return falscherAufruf(u"--truncate und --skip schließen einander aus."_s);
    // Here the user has decided how to treat entries that would not fit unchanged. --skip leaves
    // them out. --truncate maps to Uebernehmen, which takes them in shortened and adjusted.
    const bool entschieden = a.hat(optionen::Kuerzen) || a.hat(optionen::Ueberspringen);
    const umzug::Umgang umgang =
        a.hat(optionen::Ueberspringen) ? umzug::Umgang::Ueberspringen : umzug::Umgang::Uebernehmen;

    // The source "-" is the standard input after the master password; a file is read before the
    // password is asked for, so that nobody types it for a source that cannot be read.
    const bool vonStandardeingabe = a.positionen.at(1) == u"-"_s;
    umzug::Einlesung ein;
    // The same reading step serves both orders. It fills ein and returns a status, so the caller
    // can run it before or after login.
    const auto einlesen = [&]() -> int {
        if (!vonStandardeingabe) {
            umzug::Dateieinlesung d = umzug::dateiEinlesen(a.positionen.at(1), vorgabe);
            if (!d.dateiFehler.isEmpty())
                return melden(d.dateiFehler);
            ein = std::move(d.ein);
        } else if (auto daten = eingabe.rest(umzug::HoechsteDateiGroesse)) {
            ein = umzug::einlesen(*daten, vorgabe);
            // The raw input is overwritten with zeros once it is parsed, so the plaintext does not
            // stay in this buffer.
            daten->fill('\0');
        } else {
            return melden(u"Die Standardeingabe ist größer als %1 MiB; es wurde nichts importiert."_s.arg(
                umzug::HoechsteDateiGroesse >> 20));
        }
        // The --format hint is added only when no format was given and none was recognised.
        if (!ein.ok())
            return melden(ein.fehler + (vorgabe == umzug::Quelle::Unbekannt && ein.quelle == umzug::Quelle::Unbekannt
                                            ? u" Geben Sie das Format mit --format an."_s
                                            : QString()));
        return Erfolg;
    };
    if (!vonStandardeingabe) {
        if (const int status = einlesen(); status != Erfolg)
            return status;
    }
    Sitzung s;
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    if (vonStandardeingabe) {
        if (const int status = einlesen(); status != Erfolg)
            return status;
    }
    // The report compares the entries read with the rows the file holds at login.
    const umzug::Bericht bericht = umzug::berichtErstellen(ein.eintraege, s.zeilen);
    // Without --truncate or --skip, any affected entry stops the import. The affected entries are
    // listed first, and the message gives their count and the total.
    if (!bericht.leer() && !entschieden) {
        for (const QString& zeile : umzug::berichtTexte(bericht, ein.eintraege))
            ausgabe(sicher(zeile));
        return melden(
            u"%1 von %2 Einträgen würden nicht unverändert übernommen (Liste oben). Mit --truncate werden sie "
            u"gekürzt und angepasst übernommen, mit --skip ausgelassen. Es wurde nichts "
            u"importiert."_s.arg(bericht.betroffeneAnzahl)
                .arg(ein.eintraege.size()));
    }
    const QDate heute = QDate::currentDate();
    const DatumsFormat format;
    // Filled when the change is applied and read by aenderungSpeichern afterwards.
    QString abschluss;
    return aenderungSpeichern(
        s,
        [&](std::vector<Zeile>& zeilen, QString& meldung) {
            // Checked again against what the file holds when it is written.
            const umzug::Bericht jetzt = umzug::berichtErstellen(ein.eintraege, zeilen);
            if (!jetzt.leer() && !entschieden) {
                meldung = u"Die Datei wurde inzwischen geändert; %1 Einträge würden nun nicht unverändert übernommen. "
                          u"Es wurde nichts importiert."_s.arg(jetzt.betroffeneAnzahl);
                return false;
            }
            // The decision and today's date shape the rows that are taken over. abschluss gets the
            // closing text for the message.
            umzug::Uebernahme u = umzug::uebernehmen(ein.eintraege, jetzt, umgang, heute, format);
            abschluss = umzug::abschlussText(u, ein.andereArt);
            // The new rows are moved to the end, after all existing rows.
            zeilen.insert(zeilen.end(), std::make_move_iterator(u.zeilen.begin()),
                          std::make_move_iterator(u.zeilen.end()));
            return true;
        },
        abschluss);
}

int exportieren(const Argumente& a, Eingabe& eingabe)
{
    // A missing or unknown --format is wrong usage.
    const auto format = umzug::exportFormatAusName(a.wert(optionen::ExportFormat));
    if (!format)
        return falscherAufruf(u"Geben Sie das Format mit --format csv oder --format xml an."_s);
    const QString ziel = a.positionen.at(1);
    const bool aufStandardausgabe = ziel == u"-"_s;
    const bool ersetzen = a.hat(optionen::Ersetzen);
    // Before the master password is asked for; checked again when the file is written.
    if (!aufStandardausgabe) {
        const passwortdatei::AusgabePruefung p = passwortdatei::ausgabeZielPruefen(ziel);
        if (p.verweigert())
            return melden(p.meldung);
        // An existing file is replaced only with --overwrite.
        if (p.vorhanden() && !ersetzen)
            return melden(u"Die Datei %1 gibt es bereits; mit --overwrite wird sie ersetzt. Es wurde nichts "
                          u"exportiert."_s.arg(anzeigePfad(ziel)));
    }
    Sitzung s;
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    // Exporting writes plaintext. A terminal asks for confirmation. Otherwise the warning is only
    // printed and the export goes ahead.
    if (eingabe.terminal()) {
        if (!eingabe.frage(umzug::klartextWarnung() + u"\nTrotzdem exportieren?"_s))
            return melden(u"Es wurde nichts exportiert."_s);
    } else {
        melden(umzug::klartextWarnung(), Erfolg);
    }
    QString text;
    umzug::ExportErgebnis e;
    if (aufStandardausgabe) {
        // The counts are computed separately, because the streaming writer reports only whether
        // every piece was written.
        e = umzug::exportZaehlen(*format, s.zeilen);
        bool geschrieben = umzug::exportSchreiben(*format, s.zeilen, s.kopf.bezeichnung(), [](QByteArrayView stueck) {
            return std::fwrite(stueck.data(), 1, std::size_t(stueck.size()), stdout) == std::size_t(stueck.size());
        });
        // fflush runs even after a failed write, and either failure stops the export with an
        // error.
        geschrieben = std::fflush(stdout) == 0 && geschrieben;
        if (!geschrieben)
            return melden(u"Der Export konnte nicht vollständig auf die Standardausgabe geschrieben werden: %1"_s.arg(
                plattform::systemFehlerText(errno)));
        text = e.geschrieben == 1 ? u"1 Eintrag auf die Standardausgabe exportiert."_s
                                  : u"%1 Einträge auf die Standardausgabe exportiert."_s.arg(e.geschrieben);
    } else {
        e = umzug::exportieren(ziel, *format, s.zeilen, s.kopf.bezeichnung(), ersetzen);
        if (!e.ergebnis.ok())
            return melden(dialoge::meldungText(e.ergebnis));
        // The two templates place the path differently. For 3 entries, the plural template first
        // becomes "3 Einträge nach %2 exportiert.", and the outer arg then fills %2 with the path.
        // The singular template takes the path as %1.
        text = (e.geschrieben == 1 ? u"1 Eintrag nach %1 exportiert."_s
                                   : u"%1 Einträge nach %2 exportiert."_s.arg(e.geschrieben))
                   .arg(anzeigePfad(ziel));
    }
    // The note on skipped foreign or tampered rows appears only when there are some.
    if (e.ausgelassen > 0)
        text += u" %1 manipulierte oder fremde Datensätze wurden ausgelassen."_s.arg(e.ausgelassen);
    if (const QString hinweis = umzug::steuerzeichenHinweis(e); !hinweis.isEmpty())
        text += u' ' + hinweis;
    melden(text, Erfolg);
    return Erfolg;
}

} // namespace cli::befehl
