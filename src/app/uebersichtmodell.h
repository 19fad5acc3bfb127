// Model of the main window Uebersicht: what its controls hold (captions, values, enabled and
// checked states, the tab, the status bar, the window size in twips) and the window's flows:
// logging in and out (SitzungSetzen), loading the entries (EintraegeLaden), colouring the list,
// enabling the entry buttons, opening a file, start-up, the option and menu reactions and the
// resize rule. The widget mirrors it and forwards events; every message goes through the
// Dialoge port, so each flow runs headless in the tests.
#pragma once

#include "passwortdatei/passwortdatei.h"
#include "plattform/einstellungen.h"
#include "plattform/ports.h"
#include "sitzung/eintragsspeicher.h"
#include "sitzung/listenmodell.h"

#include <QObject>
#include <QStringList>

#include <array>

namespace app {

struct Rechteck
{
    int links = 0, oben = 0, breite = 0, hoehe = 0; // twips
    bool operator==(const Rechteck&) const = default;
};

// Positions of the controls that follow the window size, for an outer size W × H in twips.
struct Layout
{
    int fensterBreite = 0, fensterHoehe = 0; // after the minimum size
    int ssTabBreite = 0, ssTabHoehe = 0;
    int titelHoehe = 0; // both gradient title bars
    int listeBreite = 0, listeHoehe = 0;
    int befehleObenOben = 0, befehleUntenOben = 0;
    int endeLinks = 0, endeOben = 0;
    int logoOben = 0;
    int datenbankNameBreite = 0;
    int frameBreite = 0;
    int titelLabelBreite = 0; // Label_Anmeldung 6
    int sperrenLinks = 0;
    int linieBreite = 0;
};
inline constexpr int MinBreite = 7380;
inline constexpr int MinHoehe = 7380;
Layout layoutBerechnen(int breite, int hoehe);

// The 68 choices of Combo_AutoLogout.
QStringList autoLogoutAuswahl();

struct BefehlszeilenErgebnis
{
    bool akzeptiert = false;
    QString initDir; // empty when the path holds no separator
    QString datei;
    QString meldung; // for a refused argument
};
// Start-up rule for the command-line argument; dateiLaenge returns -1 when it cannot be measured.
BefehlszeilenErgebnis befehlszeilePruefen(const QString& argument,
                                          const std::function<qint64(const QString&)>& dateiLaenge);

class UebersichtModell final : public QObject
{
    Q_OBJECT

public:
    static constexpr int Optionen = passwortdatei::OptionenAnzahl;
    static constexpr int Befehle = 8;

    UebersichtModell(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge, plattform::Uhr& uhr,
                     sitzung::ListenModell& liste, QObject* parent = nullptr);

    // ---- what the controls hold -------------------------------------------------------------
    QString txt_DatenbankName;
    std::array<QString, 7> Label_Anmeldung;
    bool LabelInfo_aktiv = false;
    struct Option
    {
        bool wert = false;
        bool aktiv = false;
    };
    std::array<Option, Optionen> Check_Option;
    QStringList Combo_AutoLogout_Auswahl;
    QString Combo_AutoLogout;
    bool Combo_AutoLogout_aktiv = false;
    std::array<bool, Befehle> cmd_Befehle_aktiv{};
    QString cmd_Befehle7_Text = QStringLiteral("Schutz &EIN");
    bool cmd_ZugangAendern_aktiv = false;
    bool cmd_Sperren_aktiv = false;
    bool Check_AutoLogin = false;
    int SSTab = 0;
    QString statusPanel5;
    QString statusMeldung; // one line in the status bar, e.g. after the file was loaded again

    bool Menue_Schutz = true;
    bool Vordergrund = false;
    bool Form_Focus = false;
    int RoList_Doppelklick = 0;
    bool Autosize = true;
    bool Autosize_aktiv = true;
    bool Menue_Hover = false;
    int Menue_Liste = 0;
    bool Menue_Minimize = false;
    bool Menue_Animation = false;
    QString Menue_Schrift = QStringLiteral("Schriftart (MS Sans Serif)");

    int fensterBreite = MinBreite; // outer size in the normal state, twips
    int fensterHoehe = MinHoehe;
    int fensterZustand = 0; // 0 normal, 2 maximized
    int minutenZaehler = 0;
    bool timerRuecksetzenAktiv = false;

    sitzung::ListenModell& liste() { return m_liste; }

    // ---- operations of the password file on the window ----------------------------------------
    QString aktuellerPfad() const;
    bool angemeldet() const { return !txt_DatenbankName.trimmed().isEmpty() && !Label_Anmeldung[1].isEmpty(); }
    bool sitzungSetzen(bool angemeldet);
    bool eintraegeLaden();
    bool zugangPruefen(const QString& name, const QString& kennwort);
    void einstellungenSpeichern();
    void listeFaerben();
    void befehleAktualisieren();
    void anzahlAnzeigen();
    void timerRuecksetzen() { minutenZaehler = 0; }

    // ---- changing entries: written at once, merged with changes of other programs ------------
    using Aenderung = sitzung::Eintragsspeicher::Ausgang;
    Aenderung eintragHinzufuegen(sitzung::Zeile neu);
    Aenderung eintragErsetzen(const sitzung::Zeile& alt, sitzung::Zeile neu);
    Aenderung eintraegeEntfernen(const std::vector<sitzung::Zeile>& alte);

    // ---- user actions ------------------------------------------------------------------------
    void cmdLogIn();
    void cmdLogInLast();
    void cmdLastInfo();
    void checkAutoLoginGeklickt(bool wert);
    void optionGeklickt(int index, bool wert);
    void comboAutoLogoutGewaehlt(const QString& text);
    void markierungGeaendert() { befehleAktualisieren(); }
    void autosizeGeklickt();
    void menueListeGeklickt(int index);
    void menueHoverGeklickt();
    void vordergrundGeklickt();
    void formFocusGeklickt();
    void menueAnimationGeklickt();
    void menueMinimizeGeklickt();
    void roListDoppelklickGeklickt(int index);
    void groesseGeaendert(int breite, int hoehe, int zustand);

    // ---- start-up ----------------------------------------------------------------------------
    // Form_Load from step 2 on (the single-instance test runs before the window exists).
    void formLoad(const QString& befehlszeile);
    void passwortSpalteVerstecken();

    // ---- end ---------------------------------------------------------------------------------
    // Stores the open file's options and the window's size, state and column widths.
    void beenden();

signals:
    // Any state above changed; the window renders the model again.
    void geaendert();

private:
    void oeffnungsSchritte();
    // Shows a failed file test's message (critical box); true when the result is fine.
    bool dateiMeldung(const passwortdatei::Ergebnis& ergebnis);
    // DateiPruefen with its messages and the header into the header buffer.
    bool kopfLesen();
    // OhneKennwort; std::nullopt when the file test failed (its message has been shown).
    std::optional<bool> ohneKennwortPruefen();
    // Steps 3 to the login of the opening; false when they ended early.
    bool anmeldenOderOeffnen();
    // The opening from measuring the file to the login; false when it ended early.
    bool dateiOeffnenUndAnmelden();
    // A menu mark toggled and stored under Setup.
    void umschalten(bool& marke, QStringView schluessel);
    void optionenAnwenden(int index);
    // Width stored for list column 1..9 in twips; none when missing, no number or below 1 twip.
    std::optional<int> gespeicherteSpaltenBreite(int spalte) const;
    void countdownAnzeigen();
    Aenderung nachAenderung(Aenderung ausgang);

    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
    plattform::Uhr& m_uhr;
    sitzung::ListenModell& m_liste;
    sitzung::Eintragsspeicher m_speicher;
    passwortdatei::Kopfsatz m_kopf; // the header buffer
};

} // namespace app
