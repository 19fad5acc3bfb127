// Model of the main window Uebersicht: it owns the window's state (sitzung::UebersichtZustand,
// what the controls hold; the window reads it through zustand() and changes it only through the
// operations here) and the flows that work on it. The login flow (sitzung::Anmeldeablauf), the
// entry commands (Eintragsbefehle), the logout (Abmeldung) and the entry changes
// (sitzung::Eintragsspeicher) are classes of their own. The model's own work is split by job:
// uebersichtmodell.cpp wires the commands to the flows, uebersichtoptionen.cpp applies the
// per-file options and colours the list, uebersichtmenue.cpp holds the menu marks and view
// preferences kept in the settings, uebersichtstart.cpp the start-up and the exit routine, and
// uebersichtlayout.cpp the layout rule. Every message goes through the Dialoge port, so each flow
// runs headless in the tests.
#pragma once

#include "ablageleerung.h"
#include "abmeldung.h"
#include "eintragsbefehle.h"
#include "passwortdatei/passwortdatei.h"
#include "plattform/einstellungen.h"
#include "plattform/hotkey.h"
#include "plattform/ports.h"
#include "schriftwahl.h"
#include "sitzung/anmeldeablauf.h"
#include "sitzung/eintragsspeicher.h"
#include "sitzung/listenmodell.h"
#include "sitzung/uebersichtzustand.h"
#include "uebersichtlayout.h"
#include "uebersichtstart.h"
#include "updatepruefung.h"

#include <QObject>
#include <QStringList>

#include <array>

namespace app {

class UebersichtModell final : public QObject,
                               private sitzung::AnmeldeFenster,
                               private EintragsFenster,
                               private AbmeldeFenster
{
    Q_OBJECT

public:
    // zeitgeber: runs the status bar's clock (none in tests that do not need it).
    UebersichtModell(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge, plattform::Uhr& uhr,
                     sitzung::ListenModell& liste, plattform::Zeitgeber* zeitgeber = nullptr,
                     QObject* parent = nullptr);

    // The main window as a port, once it exists: it is kept on top as "Programm im Vordergrund" says.
    void fensterSetzen(plattform::Fenster* fenster);
    // The clipboard, the opener and the random source for the entry dialogs. Copies reach the
    // clipboard through the clipboard's emptying (AblageLeerung).
    void desktopSetzen(const Desktop& desktop);
    // The status bar's clock from the clock port.
    void uhrAnzeigen();

    sitzung::ListenModell& liste() { return m_liste; }
    // What the window shows; it changes only through the operations below.
    const sitzung::UebersichtZustand& zustand() const { return m_z; }
    bool angemeldet() const { return m_z.angemeldet(); }
    bool befehlVerfuegbar(sitzung::Befehl befehl) const { return m_z.befehlAktiv(befehl); }
    bool optionVerfuegbar(sitzung::Option option) const { return m_z.optionVerfuegbar(option); }
    bool sperrenVerfuegbar() const { return m_z.sperrenVerfuegbar(); }
    bool autoLogoutVerfuegbar() const { return m_z.autoLogoutVerfuegbar(); }

    // ---- operations of the password file on the window ----------------------------------------
    QString aktuellerPfad() const { return m_anmeldung.aktuellerPfad(); }
    bool sitzungSetzen(bool angemeldet) { return m_anmeldung.sitzungSetzen(angemeldet); }
    bool eintraegeLaden() { return m_anmeldung.eintraegeLaden(); }
    bool zugangPruefen(const QString& name, const QString& kennwort)
    {
        return m_anmeldung.zugangPruefen(name, kennwort);
    }
    void einstellungenSpeichern() { m_anmeldung.einstellungenSpeichern(); }
    // The same where the user leaves the file: when the file does not take the options, the user
    // is asked whether to leave it without them; false when the user stays.
    bool einstellungenSpeichernOderFragen()
    {
        return m_anmeldung.einstellungenSpeichern(sitzung::Anmeldeablauf::BeiFehler::Fragen);
    }
    void listeFaerben() override;
    void befehleAktualisieren() override;
    void darstellen() override { emit geaendert(); }
    void anzahlAnzeigen() override { m_anmeldung.anzahlAnzeigen(); }
    void timerRuecksetzen() { m_z.minutenZaehler = 0; }

    // ---- changing entries: written at once, merged with changes of other programs ------------
    using Aenderung = sitzung::Eintragsspeicher::Ausgang;
    Aenderung eintragHinzufuegen(sitzung::Zeile neu);
    Aenderung eintragErsetzen(const sitzung::Zeile& alt, sitzung::Zeile neu);
    Aenderung eintraegeEntfernen(const std::vector<sitzung::Zeile>& alte);
    // Many rows in one rewrite (an import); see Eintragsspeicher::mehrereHinzufuegen.
    Aenderung eintraegeHinzufuegen(const std::function<bool(const std::vector<sitzung::Zeile>& vorhandene,
                                                            std::vector<sitzung::Zeile>& neu)>& erzeugen);
    // Menu "Datei": "Importieren …" and "Exportieren …" (the marked rows, or all), while logged in.
    void menueImportieren();
    void menueExportieren();
    // Menu "Datei": "Zusammenführen …", another password file's entries into the open one.
    void menueZusammenfuehren();

    // ---- user actions ------------------------------------------------------------------------
    void cmdLogIn() { m_anmeldung.cmdLogIn(); }
    // "Passwortdatei schließen", also "Verbindung Trennen"; "Datei wechseln" logs out first.
    void cmdLogout() { m_abmeldung.abmelden(); }
    void menueLogin();
    void cmdSperren() { m_abmeldung.sperrenFragen(); }
    // "neue Passwortdatei erstellen": the dialog, the new file, and the login to it.
    void cmdNeueDatei();
    // "Zugangsdaten ändern": label, user name and master password of the open file.
    void cmdZugangAendern();
    // "Copyright" in the menu and a click on the logo: the about box.
    void copyrightZeigen();
    // "Schriftart (…)": the font dialog; the windows take the new font (schriftGeaendert).
    void menueSchriftGeklickt();
    // "Passwörter prüfen …": the health check of the open file's passwords in a report window.
    void passwoerterPruefen();
    plattform::Schrift anzeigeSchrift() const { return m_schriftwahl.gespeichert(); }
    // "Update suchen" and "Webseite besuchen" (nothing without an update check handed in).
    void updateSetzen(Updatepruefung* pruefung) { m_update = pruefung; }
    void updateSuchen()
    {
        if (m_update)
            m_update->suchen();
    }
    void webseiteBesuchen()
    {
        if (m_update)
            m_update->webseiteBesuchen();
    }
    // The global hotkey Alt+F1 of "Fenster mit ALT+F1 in den Vordergrund" (none: the item only
    // keeps its mark). Set before formLoad, or after it: then Alt+F1 is registered at once when
    // the item is ticked (the program grabs the key after the window's first picture).
    // Where the desktop gives no Alt+F1 (no grab, no portal, the portal refuses or the key is
    // taken, also when that is known only later), the item loses its mark and the status bar says
    // so in the line given (or a general one); the stored setting keeps the user's wish.
    void hotkeysSetzen(plattform::Hotkeys* hotkeys);
    void hotkeyAusgefallen(const QString& meldung = QString());
    // "Eintrag eintippen mit Strg+Alt+A" (Setup/Eintippen_Hotkey_An, the keys under
    // Setup/Eintippen_Hotkey): the typing hotkey, registered with the hotkeys where the desktop can
    // type. Pressed, it types the entry that fits the active window (Eintragsbefehle::
    // eintippenNachTitel) once the event loop is back; without an open file it shows the login
    // first and types nothing.
    void eintippHotkeyGeklickt();
    void eintippHotkeyGedrueckt();
    // The timers' ticks (the Zeitgeber runs them; tests call them).
    void minuteVergangen() { m_abmeldung.minuteVergangen(); }
    void spaltenWaechter() { m_abmeldung.spaltenWaechter(); }
    void cmdLogInLast() { m_anmeldung.oeffnen(); }
    void cmdLastInfo() { m_anmeldung.cmdLastInfo(); }
    void checkAutoLoginGeklickt(bool wert);
    void optionGeklickt(sitzung::Option option, bool wert);
    void comboAutoLogoutGewaehlt(const QString& text);
    void markierungGeaendert() { befehleAktualisieren(); }
    // cmd_Befehle, the list's double click or Enter, "Passwort Generator".
    void befehlGeklickt(sitzung::Befehl befehl);
    void listeDoppelklick() { m_befehle.doppelklick(); }
    void generatorGeklickt() { m_befehle.generatorZeigen(); }
    // "Eintrag eintippen" of the menu "Übersicht", while one entry is marked.
    void eintippenGeklickt() { m_befehle.eintippen(); }
    void autosizeGeklickt();
    void menueListeGeklickt(int index);
    void menueHoverGeklickt();
    void vordergrundGeklickt();
    void formFocusGeklickt();
    void menueAnimationGeklickt();
    void menueMinimizeGeklickt();
    // "Zwischenablage nach 30 Sekunden leeren" (Setup/Zwischenablage_Sekunden 30 or 0).
    void ablageLeerenGeklickt();
    // "Beim Sperren des Bildschirms abmelden" (Setup/Sperre_Abmelden).
    void sperreAbmeldenGeklickt();
    // The desktop locked the screen or the machine goes to sleep: with the menu item checked, an
    // open file is closed as by the automatic logout.
    void bildschirmGesperrt();
    void roListDoppelklickGeklickt(int index);
    // A click on the tab bar (0 "Passwortdatei", 1 "Übersicht").
    void tabWaehlen(int index);
    void groesseGeaendert(int breite, int hoehe, int zustand);

    // ---- start-up ----------------------------------------------------------------------------
    // Form_Load after the single-instance test (which runs before the window exists).
    void formLoad(const QString& befehlszeile);
    void passwortSpalteVerstecken();

    // ---- end ---------------------------------------------------------------------------------
    // The exit routine of every way out: stores the open file's options and the window's size,
    // state and column widths, closes the dialogs and asks the window to end the program
    // (programmEnde), with the closing animation when it is switched on. Runs once. When the file
    // does not take the options, the user is asked first and may stay.
    void cmdEnde();
    // The same without the animation (the session ends, the process is asked to terminate).
    void sofortBeenden();
    bool endeLaeuft() const { return m_endeLaeuft; }
    // Stores the open file's options and the window's size, state and column widths.
    void beenden();
    void fensterSpeichern();

signals:
    // Any state above changed; the window renders the model again.
    void geaendert();
    // The keyboard focus goes into the list (after an entry command).
    void listeFokus();
    // The exit routine has run: the window ends the program, shrinking first when animiert.
    void programmEnde(bool animiert);
    // A new display font was chosen.
    void schriftGeaendert(const plattform::Schrift& schrift);

private:
    // What the login flow asks of the window.
    void optionAnwenden(int index) override;
    void nachDemOeffnen() override;

    // What the logout asks of the window.
    bool optionenSpeichern(bool fragen) override
    {
        if (fragen)
            return einstellungenSpeichernOderFragen();
        einstellungenSpeichern();
        return true;
    }
    void dialogeSchliessen() override;
    void programmBeenden() override { cmdEnde(); }
    void abgemeldet() override;

    // What the entry commands ask of the window.
    Aenderung hinzufuegen(sitzung::Zeile neu) override { return eintragHinzufuegen(std::move(neu)); }
    Aenderung ersetzen(const sitzung::Zeile& alt, sitzung::Zeile neu) override
    {
        return eintragErsetzen(alt, std::move(neu));
    }
    Aenderung entfernen(const std::vector<sitzung::Zeile>& alte) override { return eintraegeEntfernen(alte); }
    void listeFokussieren() override { emit listeFokus(); }
    plattform::Fenster* hauptfenster() override { return m_fenster; }
    void statusMelden(const QString& zeile) override
    {
        m_z.statusMeldung = zeile;
        emit geaendert();
    }

    void eintippHotkeyAnmelden(bool geklickt);
    // A menu mark toggled and stored under Setup.
    void umschalten(bool& marke, plattform::Schluessel schluessel);
    void optionenAnwenden(sitzung::Option option);
    // The exit routine's last steps, once the options are stored or given up.
    void endeAusfuehren(bool animiert);
    // Width stored for list column 1..9 in twips; none when missing, no number or below 1 twip.
    std::optional<int> gespeicherteSpaltenBreite(int spalte) const;
    Aenderung nachAenderung(Aenderung ausgang);
    // After a login and when a change found the file changed by another program: the sync
    // services' conflict copies beside the open file, each offered once per login.
    void konfliktkopienAnbieten();
    // After every login (the menu's, the last file's, the automatic one at the start).
    void kopienNachDerAnmeldung()
    {
        m_angeboteneKopien.clear();
        konfliktkopienAnbieten();
    }
    // The open file while the present login lasts and the program is not ending, else nullptr: for
    // a flow that shows dialogs, during which a logout may come.
    std::function<passwortdatei::OffeneDatei*()> offeneDateiDieserSitzung();

    sitzung::UebersichtZustand m_z;
    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
    plattform::Uhr& m_uhr;
    sitzung::ListenModell& m_liste;
    plattform::Fenster* m_fenster = nullptr;
    sitzung::Eintragsspeicher m_speicher;
    sitzung::Anmeldeablauf m_anmeldung;
    Eintragsbefehle m_befehle;
    Abmeldung m_abmeldung;
    AblageLeerung m_ablage;
    Schriftwahl m_schriftwahl;
    plattform::Zufallsquelle* m_zufall = nullptr;
    Updatepruefung* m_update = nullptr;
    plattform::Hotkeys* m_hotkeys = nullptr;
    int m_hotkeyId = 0;
    plattform::Eintipper* m_eintipper = nullptr;
    int m_eintippHotkeyId = 0;
    bool m_endeLaeuft = false;
    QStringList m_angeboteneKopien;
    bool m_kopienLaufen = false;
};

} // namespace app
