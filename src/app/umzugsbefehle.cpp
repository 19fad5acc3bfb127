/*
 * Imports a file exported by another password manager and exports the marked rows, or all rows, to
 * KeePassXC CSV or KeePass XML. The import reads and parses the file in a busy dialog, then builds
 * a report of entries that would not be taken over unchanged, measured against the current rows.
 * If that report is not empty, the user chooses in an ImportModell. The rows are added through the
 * injected Hinzufuegen, which builds the report again against the rows present at write time.
 * After every dialog, both commands call m_sitzungLaeuft and end silently if the file has been
 * closed meanwhile.
 */
#include "umzugsbefehle.h"

#include "dialoge/dateimeldungen.h"
#include "dialoge/importmodell.h"
#include "passwortdatei/ausgabedatei.h"
#include "passwortdatei/passwortdatei.h"
#include "umzug/export.h"
#include "umzug/quellen.h"
#include "umzug/ueberlebensbericht.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using plattform::Antwort;
using plattform::Symbol;

namespace app {

void Umzugsbefehle::importieren(const QString& startordner, QDate heute, bool obenHalten)
{
    const auto pfad = m_dialoge.dateiOeffnen(
        u"Importieren"_s, u"Exporte anderer Passwortverwaltungen (*.csv *.xml);;Alle Dateien (*)"_s, startordner);
    // No path means the user cancelled the file dialog.
    if (!pfad || !m_sitzungLaeuft())
        return;
    // Reading and parsing a large export take a while: on another thread, the window drawn.
    umzug::Dateieinlesung quelle;
    m_dialoge.beschaeftigt(dialoge::meldung::importLaeuft(), [&] { quelle = umzug::dateiEinlesen(*pfad); });
    if (!m_sitzungLaeuft())
        return;
    // A file that cannot be read is reported here; a file that was read but could not be parsed is
    // reported by the next check with its own error text.
    if (!quelle.dateiFehler.isEmpty()) {
        m_dialoge.zeigen({quelle.dateiFehler, titel(), Symbol::Kritisch});
        return;
    }
    const umzug::Einlesung& ein = quelle.ein;
    if (!ein.ok()) {
        m_dialoge.zeigen(
            {u"Die Datei %1 kann nicht importiert werden:\r%2"_s.arg(passwortdatei::anzeigePfad(*pfad), ein.fehler),
             titel(), Symbol::Kritisch});
        return;
    }
    if (ein.eintraege.empty()) {
        m_dialoge.zeigen({u"Die Datei %1 enthält keine Einträge."_s.arg(passwortdatei::anzeigePfad(*pfad)), titel(),
                          Symbol::Information});
        return;
    }
    // An empty report means no entry would change, so no dialog is shown and every entry is taken
    // over.
    const umzug::Bericht bericht = umzug::berichtErstellen(ein.eintraege, m_liste.zeilen());
    umzug::Umgang umgang = umzug::Umgang::Uebernehmen;
    if (!bericht.leer()) {
        dialoge::ImportModell modell(umzug::quellenBezeichnung(ein.quelle), umzug::berichtTexte(bericht, ein.eintraege),
                                     bericht.betroffeneAnzahl, int(ein.eintraege.size()));
        modell.obenHalten = obenHalten;
        m_dialoge.zeigen(modell);
        // Abbrechen ends without writing anything.
        if (modell.wahl() == dialoge::ImportModell::Wahl::Abbrechen || !m_sitzungLaeuft())
            return;
        umgang = modell.wahl() == dialoge::ImportModell::Wahl::Ueberspringen ? umzug::Umgang::Ueberspringen
                                                                             : umzug::Umgang::Uebernehmen;
    }
    QString abschluss;
    bool neueBefunde = false;
    const auto ausgang =
        m_hinzufuegen([&](const std::vector<sitzung::Zeile>& vorhandene, std::vector<sitzung::Zeile>& neu) {
            // Against the rows as they are when written: another program may have changed the file.
            const umzug::Bericht jetzt = umzug::berichtErstellen(ein.eintraege, vorhandene);
            // When the first report was empty the user was never asked, so new findings at write
            // time have no decision behind them. Returning false writes nothing. When the user did
            // decide, the chosen umgang is applied to the fresh report jetzt instead.
            if (bericht.leer() && !jetzt.leer()) {
                neueBefunde = true;
                return false;
            }
            umzug::Uebernahme u =
                umzug::uebernehmen(ein.eintraege, jetzt, umgang, heute, m_liste.liste().datumsFormat());
            abschluss = umzug::abschlussText(u, ein.andereArt);
            neu = std::move(u.zeilen);
            return true;
        });
    if (neueBefunde) {
        m_dialoge.zeigen({u"Die Passwortdatei wurde inzwischen von einem anderen Programm geändert; einige Einträge "
                          u"würden nun nicht mehr unverändert übernommen. Es wurde nichts importiert; bitte "
                          u"importieren Sie die Datei erneut."_s,
                          titel(), Symbol::Ausrufezeichen});
        return;
    }
    // The summary is shown only when the rewrite was actually saved.
    if (ausgang.gespeichert)
        m_dialoge.zeigen({abschluss, u"Import abgeschlossen"_s, Symbol::Information});
}

void Umzugsbefehle::exportieren(const QString& bezeichnung, const QString& startordner)
{
    // With no row marked, every row is exported, in list order.
    const bool markierte = m_liste.markierteAnzahl() > 0;
    std::vector<sitzung::Zeile> zeilen;
    for (int i = 0; i < m_liste.anzahl(); ++i) {
        if (!markierte || m_liste.markiert(i))
            zeilen.push_back(m_liste.zeile(i));
    }
    // For example, 3 marked rows give "Die 3 markierten Einträge werden", while no marking and 10
    // rows give "Alle 10 Einträge werden"; the question defaults to Nein.
    const QString umfang = markierte ? (zeilen.size() == 1 ? u"Der markierte Eintrag wird"_s
                                                           : u"Die %1 markierten Einträge werden"_s.arg(zeilen.size()))
                                     : u"Alle %1 Einträge werden"_s.arg(zeilen.size());
    if (m_dialoge.zeigen({umzug::klartextWarnung() + u"\r\r"_s + umfang + u" exportiert. Fortfahren?"_s,
                          u"Exportieren"_s, Symbol::Ausrufezeichen, plattform::Knoepfe::JaNein, Antwort::Nein}) !=
            Antwort::Ja ||
        !m_sitzungLaeuft())
        return;
    // Asked here rather than by the desktop's dialog, against what is there when it is written.
    const QString csvTyp = u"KeePassXC-CSV (*.csv)"_s;
    const QString xmlTyp = u"KeePass-XML (*.xml)"_s;
    QString typ;
    auto ziel = m_dialoge.dateiSpeichern(u"Exportieren"_s, csvTyp + u";;"_s + xmlTyp, startordner, false, &typ);
    if (!ziel || !m_sitzungLaeuft())
        return;
    // The typed ending .csv or .xml decides; otherwise the chosen type, whose ending a name without
    // any gets.
    umzug::ExportFormat format = typ == xmlTyp ? umzug::ExportFormat::Xml : umzug::ExportFormat::Csv;
    if (ziel->endsWith(u".xml"_s, Qt::CaseInsensitive))
        format = umzug::ExportFormat::Xml;
    else if (ziel->endsWith(u".csv"_s, Qt::CaseInsensitive))
        format = umzug::ExportFormat::Csv;
    else if (QFileInfo(*ziel).suffix().isEmpty())
        *ziel += format == umzug::ExportFormat::Xml ? u".xml"_s : u".csv"_s;
    const passwortdatei::AusgabePruefung pruefung = passwortdatei::ausgabeZielPruefen(*ziel);
    if (pruefung.verweigert()) {
        m_dialoge.zeigen({pruefung.meldung + u"\rEs wurde nichts exportiert."_s, u"Exportieren"_s, Symbol::Kritisch});
        return;
    }
    // An existing target is replaced only after Ja; the default answer is Nein.
    if (pruefung.vorhanden() &&
        m_dialoge.zeigen({passwortdatei::ausgabeErsetzenFrage(*ziel), u"Exportieren"_s, Symbol::Frage,
                          plattform::Knoepfe::JaNein, Antwort::Nein}) != Antwort::Ja)
        return;
    // The replace question is a dialog, so the session is checked again before writing.
    if (!m_sitzungLaeuft())
        return;
    umzug::ExportErgebnis e;
    m_dialoge.beschaeftigt(dialoge::meldung::exportLaeuft(),
                           [&] { e = umzug::exportieren(*ziel, format, zeilen, bezeichnung, pruefung.vorhanden()); });
    if (!e.ergebnis.ok()) {
        m_dialoge.zeigen({dialoge::meldungText(e.ergebnis), u"Exportieren"_s, Symbol::Kritisch});
        return;
    }
    // In the plural text the count fills %1 first, so the path then fills %2; in the singular text
    // the path fills %1.
    QString text = (e.geschrieben == 1 ? u"1 Eintrag wurde nach %1 exportiert."_s
                                       : u"%1 Einträge wurden nach %2 exportiert."_s.arg(e.geschrieben))
                       .arg(passwortdatei::anzeigePfad(*ziel));
    if (e.ausgelassen > 0)
        text += u"\r%1 manipulierte oder fremde Datensätze wurden ausgelassen."_s.arg(e.ausgelassen);
    if (const QString hinweis = umzug::steuerzeichenHinweis(e); !hinweis.isEmpty())
        text += u'\r' + hinweis;
    m_dialoge.zeigen({text, u"Exportieren"_s, Symbol::Information});
}

} // namespace app
