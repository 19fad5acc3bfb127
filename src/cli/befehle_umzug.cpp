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
#include "umzug/export.h"
#include "umzug/quelldatei.h"
#include "umzug/quellen.h"
#include "umzug/ueberlebensbericht.h"

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli::befehl {

int importieren(const Argumente& a, Eingabe& eingabe)
{
    umzug::Quelle vorgabe = umzug::Quelle::Unbekannt;
    if (a.hat(optionen::QuellFormat)) {
        const auto q = umzug::quelleAusName(a.wert(optionen::QuellFormat));
        if (!q)
            return falscherAufruf(u"Unbekanntes Format „%1“; möglich sind %2."_s.arg(
                a.wert(optionen::QuellFormat), umzug::quellenNamen().join(u", "_s)));
        vorgabe = *q;
    }
    if (a.hat(optionen::Kuerzen) && a.hat(optionen::Ueberspringen))
        return falscherAufruf(u"--kuerzen und --ueberspringen schließen einander aus."_s);
    const bool entschieden = a.hat(optionen::Kuerzen) || a.hat(optionen::Ueberspringen);
    const umzug::Umgang umgang =
        a.hat(optionen::Ueberspringen) ? umzug::Umgang::Ueberspringen : umzug::Umgang::Uebernehmen;

    umzug::Quelldatei quelle = umzug::quelldateiLesen(a.positionen.at(1));
    if (!quelle.ok())
        return melden(quelle.fehler);
    const umzug::Einlesung ein = umzug::einlesen(quelle.daten, vorgabe);
    quelle.daten.fill('\0');
    quelle.daten.clear();
    if (!ein.ok())
        return melden(ein.fehler + (vorgabe == umzug::Quelle::Unbekannt && ein.quelle == umzug::Quelle::Unbekannt
                                        ? u" Geben Sie das Format mit --format an."_s
                                        : QString()));

    Sitzung s;
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    const umzug::Bericht bericht = umzug::berichtErstellen(ein.eintraege, s.zeilen);
    if (!bericht.leer() && !entschieden) {
        for (const QString& zeile : umzug::berichtTexte(bericht, ein.eintraege))
            ausgabe(sicher(zeile));
        return melden(u"%1 von %2 Einträgen würden nicht unverändert übernommen (Liste oben). Mit --kuerzen werden sie "
                      u"gekürzt und angepasst übernommen, mit --ueberspringen ausgelassen. Es wurde nichts "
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
            umzug::Uebernahme u = umzug::uebernehmen(ein.eintraege, jetzt, umgang, heute, format);
            abschluss = umzug::abschlussText(u, ein.andereArt);
            zeilen.insert(zeilen.end(), std::make_move_iterator(u.zeilen.begin()),
                          std::make_move_iterator(u.zeilen.end()));
            return true;
        },
        abschluss);
}

int exportieren(const Argumente& a, Eingabe& eingabe)
{
    const auto format = umzug::exportFormatAusName(a.wert(optionen::ExportFormat));
    if (!format)
        return falscherAufruf(u"Geben Sie das Format mit --format csv oder --format xml an."_s);
    const QString ziel = a.positionen.at(1);
    const bool ersetzen = a.hat(optionen::Ersetzen);
    // Before the master password is asked for; checked again when the file is written.
    if (const passwortdatei::AusgabePruefung p = passwortdatei::ausgabeZielPruefen(ziel); p.verweigert())
        return melden(p.meldung);
    else if (p.vorhanden() && !ersetzen)
        return melden(u"Die Datei %1 gibt es bereits; mit --ersetzen wird sie ersetzt. Es wurde nichts "
                      u"exportiert."_s.arg(anzeigePfad(ziel)));
    Sitzung s;
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    if (eingabe.terminal()) {
        if (!eingabe.frage(umzug::klartextWarnung() + u"\nTrotzdem exportieren?"_s))
            return melden(u"Es wurde nichts exportiert."_s);
    } else {
        melden(umzug::klartextWarnung(), Erfolg);
    }
    const umzug::ExportErgebnis e = umzug::exportieren(ziel, *format, s.zeilen, s.kopf.bezeichnung(), ersetzen);
    if (!e.ergebnis.ok())
        return melden(dialoge::meldungText(e.ergebnis));
    QString text = (e.geschrieben == 1 ? u"1 Eintrag nach %1 exportiert."_s
                                       : u"%1 Einträge nach %2 exportiert."_s.arg(e.geschrieben))
                       .arg(anzeigePfad(ziel));
    if (e.ausgelassen > 0)
        text += u" %1 manipulierte oder fremde Datensätze wurden ausgelassen."_s.arg(e.ausgelassen);
    if (const QString hinweis = umzug::steuerzeichenHinweis(e); !hinweis.isEmpty())
        text += u' ' + hinweis;
    melden(text, Erfolg);
    return Erfolg;
}

} // namespace cli::befehl
