// Putting the open password file out of reach: the logout (button, "Verbindung Trennen", "Datei
// wechseln", the automatic logout), the settings lock, the privacy screen ("Schutz"), and the two
// timers of the main window that lead there: the minute counter with its countdown, and the guard
// that keeps the password column hidden.
#pragma once

#include "plattform/ports.h"
#include "sitzung/listenmodell.h"
#include "sitzung/uebersichtzustand.h"

namespace app {

// What the logout asks of the main window.
class AbmeldeFenster
{
public:
    virtual ~AbmeldeFenster() = default;
    // Stores the open file's options and minutes into its header. When the file does not take
    // them: fragen asks whether to log out without them (false: the user stays), else the
    // failure is shown and the logout goes on.
    virtual bool optionenSpeichern(bool fragen) = 0;
    // Closes the entry dialogs that are open, discarding what they hold.
    virtual void dialogeSchliessen() = 0;
    // The exit routine of the program (option "nach schließen, Programm beenden").
    virtual void programmBeenden() = 0;
    // The logged-out state.
    virtual void abgemeldet() = 0;
    virtual void listeFaerben() = 0;
    virtual void darstellen() = 0;
};

class Abmeldung final
{
public:
    // Intervals of the two timers.
    static constexpr int MinutenTakt = 60000;
    static constexpr int SpaltenTakt = 15000;

    Abmeldung(sitzung::UebersichtZustand& zustand, AbmeldeFenster& fenster, plattform::Dialoge& dialoge,
              sitzung::ListenModell& liste)
        : m_z(zustand), m_fenster(fenster), m_dialoge(dialoge), m_liste(liste)
    {}

    // "Passwortdatei schließen"; false when the user chose to stay because the options could not
    // be stored.
    bool abmelden();
    // The lock button: asks, then disables the options until the next login.
    void sperrenFragen();
    // Option 8 switched on: the shorter question of the option.
    void sperrenAnbieten();
    // "Schutz &EIN" / "Schutz &AUS" and "Übersicht sichtbar".
    void schutzUmschalten();

    // The automatic logout: as "Passwortdatei schließen", with "Trennung erfolgt" in place of the
    // countdown.
    void automatischAbmelden();
    // Each minute: count, then the countdown text or the automatic logout.
    void minuteVergangen();
    // Each 15 s while options 6 and 7 are on: the password column back to width 0.
    void spaltenWaechter();
    // The countdown text for the current minutes (a new choice in the box, option 0 switched).
    void countdownAnzeigen();

    static QString sperrFrage();
    static QString sperrOptionFrage();

private:
    bool abmelden(bool fragen);
    void sperren();

    sitzung::UebersichtZustand& m_z;
    AbmeldeFenster& m_fenster;
    plattform::Dialoge& m_dialoge;
    sitzung::ListenModell& m_liste;
};

} // namespace app
