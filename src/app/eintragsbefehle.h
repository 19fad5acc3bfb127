// The entry commands of the main window: the eight buttons under the list (add, edit, delete,
// search, open the web address, print, view; the privacy screen is the logout flow's), the
// list's double click and Enter key, and the password generator of the menu. Each command opens
// its dialog through the Dialoge port, reads the result and changes the list through the window
// (EintragsFenster), which writes the file at once.
#pragma once

#include "eintippen.h"
#include "passwortdatei/datum.h"
#include "plattform/drucker.h"
#include "plattform/einstellungen.h"
#include "plattform/eintipper.h"
#include "plattform/ports.h"
#include "plattform/zufall.h"
#include "sitzung/eintragsspeicher.h"
#include "sitzung/listenmodell.h"
#include "sitzung/uebersichtzustand.h"

#include <memory>

namespace dialoge {
class SuchModell;
struct EditorUmgebung;
} // namespace dialoge

namespace app {

// What the entry commands ask of the main window.
class EintragsFenster
{
public:
    using Aenderung = sitzung::Eintragsspeicher::Ausgang;
    virtual ~EintragsFenster() = default;
    // Entry changes, written at once (with the count, the colours and the buttons updated).
    virtual Aenderung hinzufuegen(sitzung::Zeile neu) = 0;
    virtual Aenderung ersetzen(const sitzung::Zeile& alt, sitzung::Zeile neu) = 0;
    virtual Aenderung entfernen(const std::vector<sitzung::Zeile>& alte) = 0;
    virtual void listeFaerben() = 0;
    virtual void befehleAktualisieren() = 0;
    virtual void anzahlAnzeigen() = 0;
    // The keyboard focus goes into the list.
    virtual void listeFokussieren() = 0;
    // The main window as a port (to hide it while an entry is edited or viewed); may be null.
    virtual plattform::Fenster* hauptfenster() = 0;
    // One line in the status bar.
    virtual void statusMelden(const QString& zeile) = 0;
};

// The desktop services the viewer and the generator use; missing ones do nothing.
struct Desktop
{
    plattform::Zwischenablage* zwischenablage = nullptr;
    plattform::Oeffner* oeffner = nullptr;
    plattform::Zufallsquelle* zufall = nullptr;
    plattform::Drucker* drucker = nullptr;
    plattform::Eintipper* eintipper = nullptr;
};

class Eintragsbefehle final
{
public:
    Eintragsbefehle(const sitzung::UebersichtZustand& zustand, EintragsFenster& fenster,
                    plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge, plattform::Uhr& uhr,
                    sitzung::ListenModell& liste);
    ~Eintragsbefehle();

    void desktopSetzen(const Desktop& desktop);

    // A command's button, then the list is coloured again ("Schutz" only colours: the privacy
    // screen is the logout flow's).
    void befehl(sitzung::Befehl befehl);
    // Double click or Enter in the list: the command chosen under "doppelter Mausklick", when the
    // list has rows, whether or not its button is enabled.
    void doppelklick();
    // "Passwort Generator" of the menu: beside the main window, without "Übernehmen".
    void generatorZeigen();
    // The search dialog keeps its term until the file is closed.
    void suchdialogVerwerfen();

    void hinzufuegen();
    void aendern();
    void loeschen();
    void suchen();
    void webseiteOeffnen();
    void betrachten();
    void drucken();
    // "Eintrag eintippen" (menu and viewer): the current entry into the window the user came from.
    void eintippen();
    // The typing hotkey: the entries whose label or web address fits the active window's title;
    // one is typed at once, from several the user chooses one (EintragswahlModell).
    void eintippenNachTitel();

    static QString keinEintragMarkiertMeldung();
    static QString mehrereLoeschenFrage();
    static QString einenLoeschenFrage(const QString& bezeichnung);
    static QString nichtGefundenMeldung();
    static QString keineWebseiteMeldung();
    // The editor's date line for an entry: its date, then its age in days.
    static QString datumMitAlter(const sitzung::Zeile& zeile, QDate heute, const passwortdatei::DatumsFormat& format);

private:
    // One add; true when the user saved (the chain of "weitere Eingaben vornehmen" goes on).
    bool einmalHinzufuegen();
    QStringList emailAuswahl() const;
    // The desktop's random source, or the operating system's while none was handed in.
    plattform::Zufallsquelle& zufall();
    // What the entry editor reads from the main window.
    dialoge::EditorUmgebung editorUmgebung() const;
    void hauptfensterVerstecken();
    void hauptfensterZeigen();
    int aktuelleZeile() const;
    QDate heute() const { return m_uhr.jetzt().date(); }

    const sitzung::UebersichtZustand& m_z;
    EintragsFenster& m_fenster;
    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
    plattform::Uhr& m_uhr;
    sitzung::ListenModell& m_liste;
    Desktop m_desktop;
    plattform::SystemZufall m_systemZufall;
    std::unique_ptr<dialoge::SuchModell> m_suche;
    Eintippen m_eintippen;
};

} // namespace app
