// Model of the entry editor "EditorBox": the field texts, the category list, the two check boxes
// remembered in the settings, the web-address mark, the focus, and the result (saved or
// cancelled). The main window prepares it (caption, fields, date, e-mail choices, Check_New
// visible when adding), shows it and reads the fields back; the window mirrors it and forwards
// every input.
#pragma once

#include "passwortdatei/datensatz.h"
#include "plattform/einstellungen.h"
#include "plattform/ports.h"
#include "plattform/zufall.h"
#include "staerkeanzeige.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace dialoge {

// The preset categories, sorted without regard to letter case (Qt::CaseInsensitive).
QStringList vorgabeKategorien();

// What the editor reads from the main window each time it becomes active.
struct EditorUmgebung
{
    bool unsichtbar = false;        // menu "Unsichtbar bei Bearbeitung oder Ansicht"
    bool vordergrund = false;       // menu "Programm im Vordergrund"
    bool bezeichnungFarbig = false; // option "Bezeichnung andersfarbig darstellen": label in blue
    bool bezeichnungFett = false;   // option "Bezeichnung in Fettschrift darstellen"
};

class EditorModell final : public plattform::DialogModell
{
public:
    static constexpr int FeldLaenge = 50, NotizLaenge = 150;
    // The input fields in the order of the Tab and Enter keys.
    enum class Feld { Bezeichnung, Kategorie, Benutzer, Passwort, Kundennummer, Email, Webseite, Notizen, Keins };
    enum class Marke { Keine, Okay, Ungueltig };

    // zeilen: the list's rows, compared for a label that exists already; they must outlive the
    // model. adressePruefen: the plausibility check of a web address for the mark.
    // hauptfenster: hidden while the editor is active when umgebung.unsichtbar (may be nullptr).
    EditorModell(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge, plattform::Zufallsquelle& zufall,
                 const std::vector<passwortdatei::Zeile>& zeilen, std::function<bool(QStringView)> adressePruefen,
                 plattform::Fenster* hauptfenster, EditorUmgebung umgebung);

    QString titel; // "Eintrag hinzufügen" / "Eintrag bearbeiten", set by the caller
    // 0 label, 1 user name, 2 password, 3 customer number, 4 web address, 5 hidden, 6 notes
    std::array<QString, 7> Eingabe;
    QString Combo_Kategorie;
    QStringList kategorien = vorgabeKategorien();
    QString Combo_Email;
    QStringList emailAuswahl;
    QString txt_Datum = QStringLiteral("xx.xxx. xxxx");
    bool Check_New_sichtbar = false; // made visible by the caller when adding
    bool Check_New = false;
    bool Check_Passwort = false;
    bool passwortKlartext = false; // the password field without its mask
    Marke Image_Status = Marke::Keine;
    QString statusTooltip;     // "Eingabe Okay" / "Eingabe ungültig" / empty
    bool kategorieRot = false; // the category is longer than the file can hold
    bool bezeichnungBlau = false, bezeichnungFett = false, obenHalten = false;
    Feld fokus = Feld::Bezeichnung;
    bool cursorAmEnde = false; // the caret goes to the end of the focused field

    // Text typed or put in by the program, cut to the field's limit (notes 150, else 50).
    void eingabeSetzen(int i, const QString& text);
    void kategorieSetzen(const QString& text);
    void emailSetzen(const QString& text) { Combo_Email = text; }
    // Typed into the web-address field: the text and its mark.
    void webseiteGeaendert(const QString& text);

    // The dialog became the active window (the window calls it when it is shown; cmdGenerator
    // again when the generator has closed): hides the main window if asked to, takes the check
    // boxes from the settings, shows the password when "Passwort als Klartext starten" is ticked,
    // and takes on top / label colour and weight from the main window.
    void aktivieren();
    // Clicks on the check boxes, stored at once.
    void checkNewGeklickt(bool an);
    void checkPasswortGeklickt(bool an);

    void cmdCodieren() { passwortKlartext = !passwortKlartext; }
    void cmdHttp();
    void cmdGenerator();
    // Enter moves on in the order of the fields; in the notes it saves.
    void enter(Feld in);
    void cmdSave();
    void cmdAbbruch();
    void fensterGeschlossen() override
    {
        if (!m_geschlossen)
            cmdAbbruch();
    }

    bool geschlossen() const { return m_geschlossen; }
    bool gespeichert() const { return m_gespeichert; }

    // The strength of the password, with the label, the user name and the e-mail address as words
    // that make it weak.
    const StaerkeAnzeige& staerke();

private:
    StaerkeMerker m_staerke;
    void fokusSetzen(Feld feld, bool amEnde = false);
    // True when the file can store every field's text; else the message for the first field
    // that it cannot, with the focus there.
    bool zellenPruefen();

    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
    plattform::Zufallsquelle& m_zufall;
    const std::vector<passwortdatei::Zeile>& m_zeilen;
    std::function<bool(QStringView)> m_adressePruefen;
    plattform::Fenster* m_hauptfenster;
    EditorUmgebung m_umgebung;
    bool m_geschlossen = false;
    bool m_gespeichert = false;
};

} // namespace dialoge
