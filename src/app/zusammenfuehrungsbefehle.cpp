/*
 * Carries a merge of another password file into the open one, asking every question through
 * m_dialoge and reading the open file through m_ziel. m_ziel is asked again after each dialog
 * because a logout can end the session meanwhile. zusammenfuehren logs into the other file with
 * quelleAnmelden, loads its rows, compares them with the shown rows and lets the user settle
 * conflicts. When entries would be replaced, it asks for a report target before anything is
 * written. The write itself runs in m_schreiben's callback, which compares again with the rows on
 * disk and refuses if the conflicts changed. kopienAnbieten runs that merge over conflict copies
 * and then offers to rename the merged ones.
 */
#include "zusammenfuehrungsbefehle.h"

#include "dialoge/dateimeldungen.h"
#include "dialoge/zusammenfuehrungmodell.h"
#include "passwortdatei/ausgabedatei.h"
#include "plattform/sichtbar.h"
#include "sitzung/anmeldung.h"
#include "sitzung/konfliktkopien.h"
#include "sitzung/zusammenfuehrung.h"
#include "umzug/export.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::anzeigePfad;
using plattform::Antwort;
using plattform::Knoepfe;
using plattform::Symbol;
namespace text = sitzung::zusammenfuehrungstext;

namespace app {

void Zusammenfuehrungsbefehle::menue(const QString& startordner, bool obenHalten)
{
    // m_ziel() is asked after the file dialog because the login may have ended while it was open.
    const auto pfad = m_dialoge.dateiOeffnen(u"Zusammenführen mit …"_s, u"Passwortdateien (*.passwort)"_s, startordner);
    if (pfad && m_ziel())
        zusammenfuehren(*pfad, obenHalten);
}

namespace {

// The first names of a list of copies, one a line, and how many more there are.
QString kopienZeilen(const QStringList& kopien)
{
    // Caps the list so a folder full of copies keeps the question short. With 7 copies, 5 names
    // and "… und 2 weitere" are shown.
    constexpr qsizetype Gezeigt = 5;
    QStringList zeilen;
    for (qsizetype i = 0; i < kopien.size() && i < Gezeigt; ++i)
        zeilen << anzeigePfad(kopien[i]);
    if (kopien.size() > Gezeigt)
        zeilen << u"… und %1 weitere"_s.arg(kopien.size() - Gezeigt);
    return zeilen.join(u'\r');
}

} // namespace

void Zusammenfuehrungsbefehle::kopienAnbieten(const QStringList& kopien, bool obenHalten, qsizetype fremde)
{
    if (kopien.isEmpty())
        return;
    const bool eine = kopien.size() == 1;
    const QString frage =
        eine ? u"Neben der Passwortdatei liegt eine Konfliktkopie eines Sync-Dienstes:\r%1\rSie entsteht, wenn die "
               u"Datei auf zwei Rechnern geändert wurde, bevor sie abgeglichen waren. Sollen ihre Einträge jetzt in "
               u"die geöffnete Datei übernommen werden? Gelöscht wird dabei nichts."_s.arg(kopienZeilen(kopien))
             : u"Neben der Passwortdatei liegen %1 Konfliktkopien eines Sync-Dienstes:\r%2\rSie entstehen, wenn die "
               u"Datei auf zwei Rechnern geändert wurde, bevor sie abgeglichen waren. Sollen ihre Einträge jetzt "
               u"nacheinander in die geöffnete Datei übernommen werden? Gelöscht wird dabei nichts; mit „Nein“ werden "
               u"alle übersprungen."_s.arg(kopien.size())
                   .arg(kopienZeilen(kopien));
    // fremde only adds a line to the question. It does not change which entries of kopien are
    // merged.
    const QString fremdeZeile =
        fremde == 0 ? QString()
        : fremde == 1
            ? u"\rEine weitere Konfliktkopie gehört einem anderen Benutzer und wird nicht angeboten."_s
            : u"\r%1 weitere Konfliktkopien gehören einem anderen Benutzer und werden nicht angeboten."_s.arg(fremde);
    if (m_dialoge.zeigen({frage + fremdeZeile, titel(), Symbol::Frage, Knoepfe::JaNein, Antwort::Ja}) != Antwort::Ja)
        return;
    QStringList zusammengefuehrt;
    for (const QString& kopie : kopien) {
        // Checked again right before the merge: another user may have put a file of his in its place.
        if (!sitzung::eigeneDatei(kopie))
            continue;
        // Each merge shows its own dialogs, so the login may end during it. Then the remaining
        // copies and the rename question are dropped without a word.
        const bool ok = zusammenfuehren(kopie, obenHalten);
        if (!m_ziel())
            return;
        // Only copies merged successfully are offered for renaming. That includes copies that held
        // nothing new, since zusammenfuehren returns true for those.
        if (ok)
            zusammengefuehrt << kopie;
    }
    if (zusammengefuehrt.isEmpty())
        return;
    // The single-copy question shows the new name, the file name plus sitzung::ErledigtEndung,
    // passed through plattform::steuerzeichenSichtbar before it goes into the text.
    const QString umbenennen =
        zusammengefuehrt.size() == 1
            ? u"Die Konfliktkopie ist nun zusammengeführt. Soll sie in „%1“ umbenannt werden, damit sie nicht wieder "
              u"angeboten wird? (Sie wird nicht gelöscht.)"_s.arg(plattform::steuerzeichenSichtbar(
                  QFileInfo(zusammengefuehrt[0]).fileName() + QString::fromUtf16(sitzung::ErledigtEndung)))
            : u"Die %1 Konfliktkopien sind nun zusammengeführt. Sollen sie umbenannt werden (ihr Name mit „%2“ am "
              u"Ende), damit sie nicht wieder angeboten werden? (Sie werden nicht gelöscht.)"_s
                  .arg(zusammengefuehrt.size())
                  .arg(QString::fromUtf16(sitzung::ErledigtEndung));
    if (m_dialoge.zeigen({umbenennen, titel(), Symbol::Frage, Knoepfe::JaNein, Antwort::Ja}) != Antwort::Ja ||
        !m_ziel())
        return;
    QStringList fehler;
    for (const QString& kopie : zusammengefuehrt) {
        // A failed rename does not stop the loop. The failures are collected and shown together,
        // each path with its error on the next line.
        const sitzung::Erledigung e = sitzung::alsErledigtMarkieren(kopie);
        if (!e.ok())
            fehler << u"%1\r(%2)"_s.arg(anzeigePfad(kopie), e.fehler.meldung());
    }
    if (!fehler.isEmpty())
        m_dialoge.zeigen(
            {u"Das Umbenennen ist gescheitert bei:\r"_s + fehler.join(u'\r'), titel(), Symbol::Ausrufezeichen});
}

bool Zusammenfuehrungsbefehle::quelleAnmelden(passwortdatei::OffeneDatei& quelle, passwortdatei::OffeneDatei& ziel)
{
    // An encrypted source is first tried with the open file's key. If that unlocks it, the header
    // is read again so that k holds the real header.
    passwortdatei::KopfErgebnis k = quelle.kopfLesen();
    if (k.ergebnis.status == passwortdatei::Status::Verschluesselt && ziel.hatSchluessel() &&
        quelle.entsperrenWie(ziel).ok())
        k = quelle.kopfLesen();
    if (k.ergebnis.ok()) {
        // A readable header with a bad signature is no password file, so no login is offered.
        if (!k.kopf.signaturGueltig()) {
            m_dialoge.zeigen({dialoge::meldung::keinePasswortdatei(), titel(), Symbol::Kritisch});
            return false;
        }
        // The same access data as the open file's, or none: no question.
        if (passwortdatei::ohneKennwort(k.kopf) ||
            (k.kopf.Benutzer == ziel.kopf().Benutzer && k.kopf.Kennwort == ziel.kopf().Kennwort))
            return true;
    } else if (k.ergebnis.status != passwortdatei::Status::Verschluesselt) {
        // Any read error other than Verschluesselt ends here. An encrypted file the open file's
        // key did not unlock falls through to the dialog.
        m_dialoge.zeigen({dialoge::meldungText(k.ergebnis), titel(), Symbol::Kritisch});
        return false;
    }
    // Another login: the dialog, checked against the other file. The key of an encrypted file is
    // derived on another thread while the dialog waits, at no more than the default cost.
    const bool verschluesselt = k.ergebnis.status == passwortdatei::Status::Verschluesselt;
    // The callback returns nullopt when the login fits, otherwise the text the dialog shows. It
    // unlocks with the typed password first, then checks name and password against the header that
    // is now readable.
    sitzung::AnmeldungModell anmeldung(
        m_einstellungen, m_dialoge, anzeigePfad(quelle.pfad()),
        [this, &quelle, verschluesselt](const QString& name, const QString& kennwort) -> std::optional<QString> {
            passwortdatei::Ergebnis e;
            // The busy state is shown only for an encrypted file, where entsperren derives the
            // key.
            m_dialoge.beschaeftigtWenn(verschluesselt, dialoge::meldung::schluesselAbleiten(),
                                       [&] { e = quelle.entsperren(kennwort); });
            if (e.status == passwortdatei::Status::ZugangVerweigert)
                return sitzung::zugangVerweigertMeldung();
            if (!e.ok())
                return dialoge::meldungText(e);
            const passwortdatei::KopfErgebnis kopf = quelle.kopfLesen();
            if (kopf.ergebnis.ok() && kopf.kopf.signaturGueltig() &&
                passwortdatei::zugangPruefen(kopf.kopf, name, kennwort))
                return std::nullopt;
            quelle.schliessen();
            return sitzung::zugangVerweigertMeldung();
        });
    anmeldung.aktivieren();
    m_dialoge.zeigen(anmeldung);
    // A login counts only if the open file still exists when the dialog closes.
    return anmeldung.angemeldet() && m_ziel();
}

bool Zusammenfuehrungsbefehle::zusammenfuehren(const QString& pfad, bool obenHalten)
{
    passwortdatei::OffeneDatei* offen = m_ziel();
    if (!offen)
        return false;
    // Merging the open file with itself is refused before any login to the other file.
    if (sitzung::dieselbeDatei(pfad, offen->pfad())) {
        m_dialoge.zeigen({u"Das ist die geöffnete Passwortdatei selbst."_s, titel(), Symbol::Ausrufezeichen});
        return false;
    }
    std::vector<sitzung::Zeile> quelle;
    {
        // datei goes out of scope at the end of this block, so only the loaded rows in quelle
        // outlive it.
        passwortdatei::OffeneDatei datei(pfad);
        if (!quelleAnmelden(datei, *offen))
            return false;
        passwortdatei::Ladung l = datei.laden(m_liste.liste().datumsFormat());
        if (!l.ergebnis.ok()) {
            m_dialoge.zeigen({dialoge::meldungText(l.ergebnis), titel(), Symbol::Kritisch});
            return false;
        }
        quelle = std::move(l.zeilen);
    }
    // gezeigt is kept as taken here: the conflict indices in v point into it, and the write
    // callback compares against it.
    const std::vector<sitzung::Zeile> gezeigt = m_liste.zeilen();
    const sitzung::Vergleich v = sitzung::vergleichen(gezeigt, quelle);
    // Nothing new returns true, so a conflict copy with nothing missing is still offered for
    // renaming.
    if (v.nichtsNeues()) {
        m_dialoge.zeigen(
            {u"%1 enthält nichts, was in der geöffneten Datei fehlt.\r%2"_s.arg(anzeigePfad(pfad), text::vergleich(v)),
             titel(), Symbol::Information});
        return true;
    }
    // Without conflicts the choice stays Beide and no conflict dialog is shown.
    auto wahl = sitzung::Konfliktwahl::Beide;
    if (!v.konflikte.empty()) {
        QStringList zeilen;
        for (const sitzung::Konflikt& k : v.konflikte)
            zeilen << text::konflikt(gezeigt[std::size_t(k.ziel)], quelle[std::size_t(k.quelle)]);
        dialoge::ZusammenfuehrungModell modell(anzeigePfad(pfad), text::vergleich(v), zeilen);
        modell.obenHalten = obenHalten;
        m_dialoge.zeigen(modell);
        if (!m_ziel())
            return false;
        if (modell.wahl() == dialoge::ZusammenfuehrungModell::Wahl::Abbrechen) {
            m_dialoge.zeigen(
                {u"Es wurde nichts zusammengeführt; beide Dateien sind unverändert."_s, titel(), Symbol::Information});
            return false;
        }
        if (modell.wahl() == dialoge::ZusammenfuehrungModell::Wahl::Neuere)
            wahl = sitzung::Konfliktwahl::Neuere;
    }
    // Older versions of this file that newer ones replace go into a report first.
    QString bericht;
    // A trial merge with the shown rows tells whether older versions would be replaced. Only then
    // is a report needed, and its target is asked for before the write, so a cancel leaves both
    // files unchanged.
    if (!sitzung::zusammenfuehren(gezeigt, quelle, v, wahl, offen->kopf().DatenbankID).aeltere.empty()) {
        m_dialoge.zeigen({u"Neuere Fassungen aus der anderen Datei ersetzen Einträge dieser Datei. Die älteren "
                          u"Fassungen werden vorher als Bericht gespeichert (CSV, Passwörter im Klartext, nur für Sie "
                          u"lesbar); wählen Sie, wohin."_s,
                          titel(), Symbol::Information});
        if (!m_ziel())
            return false;
        const auto ziel = m_dialoge.dateiSpeichern(u"Bericht der ersetzten Einträge"_s, u"CSV (*.csv)"_s,
                                                   QFileInfo(offen->pfad()).absolutePath(), false, nullptr);
        if (!m_ziel())
            return false;
        if (!ziel) {
            m_dialoge.zeigen(
                {u"Es wurde nichts zusammengeführt; beide Dateien sind unverändert."_s, titel(), Symbol::Information});
            return false;
        }
        bericht = *ziel;
        // The report is only ever written as a new file. An existing file or a refused target
        // stops the merge before anything is written.
        const passwortdatei::AusgabePruefung p = passwortdatei::ausgabeZielPruefen(bericht);
        if (!p.frei()) {
            m_dialoge.zeigen(
                {(p.verweigert() ? p.meldung : u"Die Datei %1 gibt es bereits."_s.arg(anzeigePfad(bericht))) +
                     u"\rDer Bericht wird nur als neue Datei geschrieben; es wurde nichts zusammengeführt."_s,
                 titel(), Symbol::Kritisch});
            return false;
        }
    }

    // No dialog since the last look: the file is still the open one.
    const std::int16_t zielId = offen->kopf().DatenbankID;
    const QString bezeichnung = offen->kopf().bezeichnung();
    // abschluss and abgelehnt carry text out of the callback, and berichtGeschrieben records
    // whether the report must be removed if the rewrite fails.
    QString abschluss, abgelehnt;
    bool berichtGeschrieben = false;
    const auto ausgang = m_schreiben(
        [&](const std::vector<sitzung::Zeile>& vorhandene, std::vector<sitzung::Zeile>& alle) {
            // Against the rows as they are when written: another program may have changed the file.
            const sitzung::Vergleich jetzt = sitzung::vergleichen(vorhandene, quelle);
            // When the conflicts on disk differ from the ones the user decided on, that choice no
            // longer applies, so the rewrite is refused.
            if (!sitzung::gleicheKonflikte(gezeigt, v.konflikte, vorhandene, jetzt.konflikte)) {
                abgelehnt = u"Die Passwortdatei wurde inzwischen von einem anderen Programm geändert; die Konflikte "
                            u"sind nun andere. Es wurde nichts zusammengeführt; bitte erneut zusammenführen."_s;
                return false;
            }
            sitzung::Zusammenfuehrung z = sitzung::zusammenfuehren(vorhandene, quelle, jetzt, wahl, zielId);
            if (!z.aeltere.empty()) {
                // Older versions turned up that the trial merge did not show, so no report target
                // was chosen. Refusing keeps them from being replaced without a record.
                if (bericht.isEmpty()) {
                    abgelehnt = u"Die Passwortdatei wurde inzwischen von einem anderen Programm geändert. Es wurde "
                                u"nichts zusammengeführt; bitte erneut zusammenführen."_s;
                    return false;
                }
                // The report is written inside the callback, before alle is set, so a failed
                // export returns false and leaves the open file unchanged.
                const umzug::ExportErgebnis e =
                    umzug::exportieren(bericht, umzug::ExportFormat::Csv, z.aeltere, bezeichnung, false);
                if (!e.ergebnis.ok()) {
                    abgelehnt = dialoge::meldungText(e.ergebnis) + u"\rEs wurde nichts zusammengeführt."_s;
                    return false;
                }
                berichtGeschrieben = true;
            }
            abschluss = text::ergebnis(z);
            alle = std::move(z.zeilen);
            return true;
        },
        u"Die Einträge aus %1 wurden nicht übernommen."_s.arg(anzeigePfad(pfad)));
    // When the rewrite was not saved, the report written for it is removed again, since its merge
    // did not happen.
    if (!ausgang.gespeichert) {
        if (berichtGeschrieben)
            QFile::remove(bericht);
        // Only a refusal from the callback is shown here. When the rewrite fails for another
        // reason, abgelehnt stays empty and nothing is shown here.
        if (!abgelehnt.isEmpty())
            m_dialoge.zeigen({abgelehnt, titel(), Symbol::Ausrufezeichen});
        return false;
    }
    if (berichtGeschrieben)
        abschluss +=
            u"\rDie ersetzten älteren Fassungen stehen in %1; löschen Sie die Datei, sobald Sie sie nicht mehr "
            u"brauchen."_s.arg(anzeigePfad(bericht));
    // The closing message adds text::nieLoeschen() to the merge result and states that the other
    // file was not changed.
    m_dialoge.zeigen({abschluss + u'\r' + text::nieLoeschen() + u"\rDie andere Datei wurde nicht verändert."_s,
                      u"Zusammenführung abgeschlossen"_s, Symbol::Information});
    return true;
}

} // namespace app
