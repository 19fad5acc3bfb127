// The model's wiring: its flows and timers, the commands they run, and the entry changes with
// what follows each.
#include "uebersichtmodell.h"

#include "copyrightmodell.h"
#include "dialoge/pruefberichtmodell.h"
#include "sitzung/konfliktkopien.h"
#include "sitzung/neuedatei.h"
#include "sitzung/zugangsaenderung.h"
#include "umzugsbefehle.h"
#include "zusammenfuehrungsbefehle.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using sitzung::Option;

namespace app {

// Members are built in declaration order, so m_speicher exists before m_anmeldung takes it; each
// flow gets the model as its window.
UebersichtModell::UebersichtModell(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge,
                                   plattform::Uhr& uhr, sitzung::ListenModell& liste, plattform::Zeitgeber* zeitgeber,
                                   QObject* parent)
    : QObject(parent), m_einstellungen(einstellungen), m_dialoge(dialoge), m_uhr(uhr), m_liste(liste),
      m_speicher(liste, dialoge), m_anmeldung(m_z, *this, einstellungen, dialoge, uhr, liste, m_speicher),
      m_befehle(m_z, *this, einstellungen, dialoge, uhr, liste), m_abmeldung(m_z, *this, dialoge, liste),
      m_ablage(einstellungen, uhr), m_schriftwahl(einstellungen, dialoge)
{
    // Shows the time at once instead of leaving the status bar empty until the first tick.
    uhrAnzeigen();
    if (zeitgeber) {
        // The clipboard's emptying is driven by this one-second timer; the assertion stops the
        // build if its Takt is not 1000.
        static_assert(AblageLeerung::Takt == 1000);
        // uhrAnzeigen redraws only when the hh:mm text changes, so this tick redraws for the clock
        // about once a minute.
        zeitgeber->wiederholen(1000, [this] {
            uhrAnzeigen();
            m_ablage.takt();
        });
        zeitgeber->wiederholen(Abmeldung::MinutenTakt, [this] { minuteVergangen(); });
        zeitgeber->wiederholen(Abmeldung::SpaltenTakt, [this] { spaltenWaechter(); });
    }
}

void UebersichtModell::befehlGeklickt(sitzung::Befehl befehl)
{
    // Schutz goes to the logout part, every other command to the entry commands.
    if (befehl != sitzung::Befehl::Schutz) {
        m_befehle.befehl(befehl);
        return;
    }
    m_abmeldung.schutzUmschalten();
}

void UebersichtModell::tabWaehlen(int index)
{
    m_z.SSTab = index;
}

void UebersichtModell::cmdNeueDatei()
{
    // The open file keeps the options changed in it: once the new file is made, it is current.
    if (angemeldet() && !einstellungenSpeichernOderFragen())
        return;
    sitzung::NeueDateiAblauf ablauf(m_einstellungen, m_dialoge, m_uhr, m_zufall);
    // nachDemOeffnen runs only when the dialog made a file and the login to it succeeded; the
    // updates below follow in every case, a cancel included.
    if (ablauf.ausfuehren(m_z.Vordergrund) && m_anmeldung.neueDateiOeffnen(ablauf.angelegteDatei()))
        nachDemOeffnen();
    listeFaerben();
    anzahlAnzeigen();
    emit geaendert();
}

void UebersichtModell::cmdZugangAendern()
{
    // Without a login a file object for the current path is made here, living only for this call.
    passwortdatei::OffeneDatei ohneAnmeldung(aktuellerPfad());
    passwortdatei::OffeneDatei& datei = m_z.offeneDatei ? *m_z.offeneDatei : ohneAnmeldung;
    // The header changes under the program's own hand: the rows in memory stay current if they
    // were before.
    const bool aktuell = datei.dateistandLesen() == datei.stand();
    sitzung::Zugangsaenderung aenderung(m_dialoge);
    if (const auto titel = aenderung.ausfuehren(datei, m_z.Vordergrund)) {
        m_z.Label_Anmeldung[6] = *titel;
        // The new stamp is remembered only when the rows matched the file before, so the program's
        // own header write is not later taken for another program's change.
        if (aktuell)
            datei.standMerken(datei.dateistandLesen());
    }
    emit geaendert();
}

void UebersichtModell::copyrightZeigen()
{
    CopyrightModell box(m_uhr);
    box.obenHalten = m_z.Vordergrund;
    box.aktivieren();
    m_dialoge.zeigen(box);
}

void UebersichtModell::passwoerterPruefen()
{
    dialoge::PruefberichtModell bericht(m_liste.zeilen(), m_uhr.jetzt().date());
    bericht.obenHalten = m_z.Vordergrund;
    m_dialoge.zeigen(bericht);
}

void UebersichtModell::menueLogin()
{
    // When the logout does not go through nothing follows; when it ended the program, no login
    // dialog is shown.
    if (!m_abmeldung.abmelden())
        return;
    if (!m_endeLaeuft)
        cmdLogIn();
}

void UebersichtModell::dialogeSchliessen()
{
    m_dialoge.alleSchliessen();
    m_befehle.suchdialogVerwerfen();
}

void UebersichtModell::desktopSetzen(const Desktop& desktop)
{
    m_ablage.desktopSetzen(desktop.zwischenablage);
    Desktop fuerBefehle = desktop;
    // The commands get the clipboard's emptying in place of the desktop clipboard, so each copy
    // goes through it.
    if (desktop.zwischenablage)
        fuerBefehle.zwischenablage = &m_ablage;
    m_befehle.desktopSetzen(fuerBefehle);
    m_zufall = desktop.zufall;
    m_eintipper = desktop.eintipper;
}

void UebersichtModell::abgemeldet()
{
    // The program's own clipboard content is emptied before the session is marked as logged out.
    m_ablage.eigenesLeeren();
    sitzungSetzen(false);
}

void UebersichtModell::bildschirmGesperrt()
{
    // Only with the menu mark on, a file open and the exit routine not running.
    if (!m_z.Menue_Sperre || !angemeldet() || m_endeLaeuft)
        return;
    m_abmeldung.automatischAbmelden();
    emit geaendert();
}

void UebersichtModell::uhrAnzeigen()
{
    const QString text = m_uhr.jetzt().time().toString(u"hh:mm"_s);
    if (text == m_z.statusUhr)
        return;
    m_z.statusUhr = text;
    emit geaendert();
}

void UebersichtModell::fensterSetzen(plattform::Fenster* fenster)
{
    m_fenster = fenster;
    // A window set after the setting was loaded is kept on top at once; otherwise nothing is
    // called.
    if (m_fenster && m_z.Vordergrund)
        m_fenster->obenHalten(true);
}

UebersichtModell::Aenderung UebersichtModell::eintragHinzufuegen(sitzung::Zeile neu)
{
    return nachAenderung(m_speicher.hinzufuegen(std::move(neu)));
}

UebersichtModell::Aenderung UebersichtModell::eintragErsetzen(const sitzung::Zeile& alt, sitzung::Zeile neu)
{
    return nachAenderung(m_speicher.ersetzen(alt, std::move(neu)));
}

UebersichtModell::Aenderung UebersichtModell::eintraegeEntfernen(const std::vector<sitzung::Zeile>& alte)
{
    return nachAenderung(m_speicher.entfernen(alte));
}

UebersichtModell::Aenderung UebersichtModell::eintraegeHinzufuegen(
    const std::function<bool(const std::vector<sitzung::Zeile>&, std::vector<sitzung::Zeile>&)>& erzeugen)
{
    return nachAenderung(m_speicher.mehrereHinzufuegen(erzeugen));
}

void UebersichtModell::menueImportieren()
{
    if (!angemeldet())
        return;
    // The check captures this login's file getter, so the import can tell after its dialogs
    // whether the same login still lasts.
    Umzugsbefehle befehle(
        m_dialoge, m_liste, [this](const auto& erzeugen) { return eintraegeHinzufuegen(erzeugen); },
        [datei = offeneDateiDieserSitzung()] { return datei() != nullptr; });
    befehle.importieren(QFileInfo(aktuellerPfad()).absolutePath(), m_uhr.jetzt().date(), m_z.Vordergrund);
}

void UebersichtModell::menueExportieren()
{
    if (!angemeldet())
        return;
    Umzugsbefehle befehle(m_dialoge, m_liste, {}, [datei = offeneDateiDieserSitzung()] { return datei() != nullptr; });
    const passwortdatei::KopfErgebnis kopf = m_z.offeneDatei->kopfLesen();
    befehle.exportieren(kopf.ergebnis.ok() ? kopf.kopf.bezeichnung() : QString(),
                        QFileInfo(aktuellerPfad()).absolutePath());
}

void UebersichtModell::menueZusammenfuehren()
{
    if (!angemeldet())
        return;
    // While the merge runs, a reload inside it reaches konfliktkopienAnbieten through
    // nachAenderung, which then returns instead of starting a second offer.
    m_kopienLaufen = true;
    Zusammenfuehrungsbefehle befehle(m_einstellungen, m_dialoge, m_liste, offeneDateiDieserSitzung(),
                                     [this](const auto& erzeugen, const QString& nichtGespeichert) {
                                         return nachAenderung(m_speicher.alleSetzen(erzeugen, nichtGespeichert));
                                     });
    befehle.menue(QFileInfo(aktuellerPfad()).absolutePath(), m_z.Vordergrund);
    m_kopienLaufen = false;
    emit geaendert();
}

void UebersichtModell::konfliktkopienAnbieten()
{
    if (!angemeldet() || m_kopienLaufen || m_endeLaeuft)
        return;
    // Another user's copies are not offered, only counted.
    QStringList neue;
    qsizetype fremde = 0;
    // Each copy is recorded, own or foreign, so it is weighed once until kopienNachDerAnmeldung
    // clears the list: with A own and new, B recorded before and C foreign, neue is [A] and fremde
    // 1; a repeat call offers nothing.
    for (const QString& kopie : sitzung::konfliktkopienFinden(m_z.offeneDatei->pfad())) {
        if (m_angeboteneKopien.contains(kopie))
            continue;
        m_angeboteneKopien << kopie;
        if (sitzung::eigeneDatei(kopie))
            neue << kopie;
        else
            ++fremde;
    }
    // Foreign copies alone bring up no dialog.
    if (neue.isEmpty())
        return;
    m_kopienLaufen = true;
    Zusammenfuehrungsbefehle befehle(m_einstellungen, m_dialoge, m_liste, offeneDateiDieserSitzung(),
                                     [this](const auto& erzeugen, const QString& nichtGespeichert) {
                                         return nachAenderung(m_speicher.alleSetzen(erzeugen, nichtGespeichert));
                                     });
    befehle.kopienAnbieten(neue, m_z.Vordergrund, fremde);
    m_kopienLaufen = false;
    emit geaendert();
}

std::function<passwortdatei::OffeneDatei*()> UebersichtModell::offeneDateiDieserSitzung()
{
    // The session number is taken now and compared at each call, so the getter gives nullptr once
    // the session number has moved on or the end runs; it holds this and must not outlive the
    // model.
    return [this, nummer = m_z.sitzungsNummer]() -> passwortdatei::OffeneDatei* {
        return m_z.sitzungsNummer == nummer && !m_endeLaeuft ? m_z.offeneDatei.get() : nullptr;
    };
}

UebersichtModell::Aenderung UebersichtModell::nachAenderung(Aenderung ausgang)
{
    // Each change replaces the status line: the reload text when the file had to be reloaded, else
    // empty.
    m_z.statusMeldung = ausgang.neuGeladen ? sitzung::Eintragsspeicher::neuGeladenText() : QString();
    anzahlAnzeigen();
    listeFaerben();
    m_liste.alleFett(m_z.gesetzt(Option::Fettschrift));
    befehleAktualisieren();
    // Copies are looked for only after a reload.
    if (ausgang.neuGeladen)
        konfliktkopienAnbieten();
    return ausgang;
}

} // namespace app
