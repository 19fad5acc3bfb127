// The login flow of the main window: which file is current, opening it (measuring, the login
// dialog for a protected file, SitzungSetzen, EintraegeLaden), the logged-in and logged-out
// states, the options stored back into the file, choosing another file. It works on the
// window's state (UebersichtZustand) and reaches the user only through the ports; what belongs
// to other flows of the window (an option's reaction, the steps after an opening) it asks of
// the window through AnmeldeFenster.
#pragma once

#include "eintragsspeicher.h"
#include "listenmodell.h"
#include "uebersichtzustand.h"

#include "passwortdatei/passwortdatei.h"
#include "plattform/einstellungen.h"
#include "plattform/ports.h"

#include <optional>

namespace sitzung {

class AnmeldeFenster
{
public:
    virtual ~AnmeldeFenster() = default;
    // The reaction of per-file option index to its value (display options).
    virtual void optionAnwenden(int index) = 0;
    // After a file was opened by a command: marking, colours and the options' first effects.
    virtual void nachDemOeffnen() = 0;
    // The state changed; the window renders it again.
    virtual void darstellen() = 0;
};

class Anmeldeablauf final
{
public:
    Anmeldeablauf(UebersichtZustand& zustand, AnmeldeFenster& fenster, plattform::Einstellungen& einstellungen,
                  plattform::Dialoge& dialoge, plattform::Uhr& uhr, ListenModell& liste, Eintragsspeicher& speicher)
        : m_z(zustand), m_fenster(fenster), m_einstellungen(einstellungen), m_dialoge(dialoge), m_uhr(uhr),
          m_liste(liste), m_speicher(speicher)
    {}
    Anmeldeablauf(const Anmeldeablauf&) = delete;
    Anmeldeablauf& operator=(const Anmeldeablauf&) = delete;

    // The current file: folder and name from the settings at every use.
    QString aktuellerPfad() const;
    bool sitzungSetzen(bool angemeldet);
    bool eintraegeLaden();
    bool zugangPruefen(const QString& name, const QString& kennwort) { return !anmeldungPruefen(name, kennwort); }
    // The login dialog's check: std::nullopt when name and password open the file, otherwise the
    // message (a damaged encrypted file has its own).
    std::optional<QString> anmeldungPruefen(const QString& name, const QString& kennwort);
    // Stores the open file's options and minutes into its header. When the file does not take
    // them, Melden shows why; Fragen asks whether to leave the file without them. False only when
    // the user chose to stay with the file.
    enum class BeiFehler { Melden, Fragen };
    bool einstellungenSpeichern(BeiFehler beiFehler = BeiFehler::Melden);
    static QString optionenNichtGespeichertFrage(const QString& grund);
    void anzahlAnzeigen();

    // "Öffnen /Wechseln": choose a file, store the open file's options, open the chosen one.
    void cmdLogIn();
    // "Letzte Passwortdatei öffnen": the opening, then the window's steps after it.
    void oeffnen();
    void cmdLastInfo();
    // The opening from measuring the file to the login; false when it ended early.
    bool dateiOeffnenUndAnmelden();
    // A file just created by the program is current: logged in without the login dialog (neu:
    // the created file with the key of an encrypted one; none: opened again).
    bool neueDateiOeffnen(std::unique_ptr<passwortdatei::OffeneDatei> neu = nullptr);

private:
    // The file of the login under way, else the session's, else the current file newly opened.
    passwortdatei::OffeneDatei& datei();
    // What becomes the session's file at a login.
    std::unique_ptr<passwortdatei::OffeneDatei> dateiUebernehmen();
    // Shows a failed file test's message (critical box); true when the result is fine.
    bool dateiMeldung(const passwortdatei::Ergebnis& ergebnis);
    // DateiPruefen with its messages and the header into the header buffer.
    bool kopfLesen();
    // OhneKennwort; std::nullopt when the file test failed (its message has been shown).
    std::optional<bool> ohneKennwortPruefen();
    // The login dialog or the unprotected opening; false when it ended early.
    bool anmeldenOderOeffnen();
    // An encrypted file whose key derivation costs more than the default: the question whether
    // to derive it (the cost agreed to in m_erlaubteKosten); false when the user declined.
    bool hoheKostenErlauben();

    UebersichtZustand& m_z;
    AnmeldeFenster& m_fenster;
    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
    plattform::Uhr& m_uhr;
    ListenModell& m_liste;
    Eintragsspeicher& m_speicher;
    // The file of a login under way, until the session has it (UebersichtZustand::offeneDatei);
    // its header is the header buffer.
    std::unique_ptr<passwortdatei::OffeneDatei> m_oeffnend;
    bool m_verschluesselt = false; // the current file is encrypted (its header needs the key)
    // The highest cost of the key derivation the user agreed to for the login under way.
    passwortdatei::container::KdfKosten m_erlaubteKosten = passwortdatei::container::StandardKosten;
};

} // namespace sitzung
