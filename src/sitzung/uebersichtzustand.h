// What the main window's controls hold: captions, values, enabled and checked states, the tab,
// the status bar, the menu marks and the window size in twips. app::UebersichtModell owns it and
// hands it to the flows that share it (login, entries, logout); the window only reads it. The
// names are those of the window's controls; options and entry commands are reached by
// sitzung::Option and sitzung::Befehl (optionenbefehle.h).
#pragma once

#include "optionenbefehle.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/spalte.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace sitzung {

// The smallest outer size of the main window, twips.
inline constexpr int FensterMinBreite = 7380;
inline constexpr int FensterMinHoehe = 7380;

struct UebersichtZustand
{
    static constexpr int Optionen = passwortdatei::OptionenAnzahl;

    QString txt_DatenbankName;
    std::array<QString, 7> Label_Anmeldung;
    bool LabelInfo_aktiv = false;
    struct Kasten // a check box
    {
        bool wert = false;
        bool aktiv = false;
    };
    std::array<Kasten, Optionen> Check_Option; // by nr(Option)
    QStringList Combo_AutoLogout_Auswahl;
    QString Combo_AutoLogout;
    bool Combo_AutoLogout_aktiv = false;
    std::array<bool, BefehleAnzahl> cmd_Befehle_aktiv{}; // by nr(Befehl)
    QString cmd_Befehle7_Text = QStringLiteral("Schutz &EIN");
    bool cmd_ZugangAendern_aktiv = false;
    bool Menue_Eintippen_aktiv = false; // "Eintrag eintippen": one entry marked and current
    bool cmd_Sperren_aktiv = false;
    bool Check_AutoLogin = false;
    int SSTab = 0;
    QString statusUhr; // the status bar's clock, "hh:mm"
    QString statusPanel5;
    QString statusMeldung; // one line in the status bar, e.g. after the file was loaded again
    QString hotkeyMeldung; // why Alt+F1 is not to be had; shown while no other line is

    // The privacy screen: what the next "Schutz" does (false: hide the list), and whether the
    // list and the entry buttons 0..6 are shown.
    bool Sichtschutz = false;
    bool uebersichtSichtbar = true;
    // The settings lock: the options, the minutes and the lock button stay disabled until the
    // next login.
    bool optionenGesperrt = false;

    bool Menue_Schutz = true;
    bool Vordergrund = false;
    bool Form_Focus = false;
    // "Eintrag eintippen mit …": the typing hotkey is registered; the text names its keys.
    bool Menue_EintippHotkey = false;
    QString Menue_EintippHotkey_Text = QStringLiteral("Eintrag eintippen mit Strg+Alt+A");
    int RoList_Doppelklick = 0;
    bool Autosize = true;
    bool Autosize_aktiv = true;
    bool Menue_Hover = false;
    int Menue_Liste = 0;
    bool Menue_Minimize = false;
    bool Menue_Animation = false;
    bool Menue_Ablage = true; // the clipboard is emptied after a copy
    bool Menue_Sperre = true; // logout when the screen locks
    QString Menue_Schrift = QStringLiteral("Schriftart (MS Sans Serif)");

    int fensterBreite = FensterMinBreite; // outer size in the normal state, twips
    int fensterHoehe = FensterMinHoehe;
    int fensterZustand = 0; // 0 normal, 2 maximized
    int minutenZaehler = 0;
    bool timerRuecksetzenAktiv = false;

    // The file of the session: there from the login to the logout, with the key of an encrypted
    // file (the labels above only show the login).
    std::unique_ptr<passwortdatei::OffeneDatei> offeneDatei;
    bool angemeldet() const { return offeneDatei != nullptr; }
    // Counts every login and logout: a flow that waited for a dialog sees whether the file it
    // started with is still the open one (a logout may have come meanwhile).
    std::uint64_t sitzungsNummer = 0;

    Kasten& option(Option o) { return Check_Option[std::size_t(nr(o))]; }
    const Kasten& option(Option o) const { return Check_Option[std::size_t(nr(o))]; }
    bool gesetzt(Option o) const { return option(o).wert; }
    bool& befehlAktiv(Befehl b) { return cmd_Befehle_aktiv[std::size_t(nr(b))]; }
    bool befehlAktiv(Befehl b) const { return cmd_Befehle_aktiv[std::size_t(nr(b))]; }

    // Whether a control takes input: the settings lock holds the options, the minutes and the
    // lock button.
    // The status bar's line.
    const QString& statuszeile() const { return statusMeldung.isEmpty() ? hotkeyMeldung : statusMeldung; }
    bool sperrenVerfuegbar() const { return cmd_Sperren_aktiv && !optionenGesperrt; }
    bool optionVerfuegbar(Option o) const { return option(o).aktiv && !optionenGesperrt; }
    bool autoLogoutVerfuegbar() const { return Combo_AutoLogout_aktiv && !optionenGesperrt; }

    // The items of the minutes box: the choices, and the minutes in force where they are none of
    // them (a file may hold any number), at their place by size, so the box shows what counts.
    QStringList autoLogoutEintraege() const
    {
        QStringList eintraege = Combo_AutoLogout_Auswahl;
        if (Combo_AutoLogout.isEmpty() || eintraege.contains(Combo_AutoLogout))
            return eintraege;
        bool zahl = false;
        const int minuten = Combo_AutoLogout.toInt(&zahl);
        qsizetype stelle = 0;
        while (zahl && stelle < eintraege.size() && eintraege.at(stelle).toInt() < minuten)
            ++stelle;
        eintraege.insert(zahl ? stelle : eintraege.size(), Combo_AutoLogout);
        return eintraege;
    }
};

} // namespace sitzung
