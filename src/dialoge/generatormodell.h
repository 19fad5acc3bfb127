// Model of the password generator dialog "Passwort Generator": the four character-class boxes,
// the length (scroll bar and the label the length is read from), the password field and whether
// the user took the password. The editor opens it modally with "Übernehmen"; the main window's
// menu opens it without waiting and without that button. The drawing itself is
// dialoge::passwortErzeugen.
#pragma once

#include "plattform/ports.h"
#include "plattform/zufall.h"
#include "staerkeanzeige.h"

#include <QString>

#include <array>

namespace dialoge {

class GeneratorModell final : public plattform::DialogModell
{
public:
    // Indices of Check, in the order of the dialog's boxes.
    enum Klasse { Zahlen = 0, Kleinbuchstaben = 1, AlleZeichen = 2, Grossbuchstaben = 3 };

    // mitUebernehmen: opened from the editor, with the button that hands the password back.
    GeneratorModell(plattform::Dialoge& dialoge, plattform::Zufallsquelle& zufall, bool mitUebernehmen);

    std::array<bool, 4> Check{true, false, false,
                              true}; // "Zahlen", "Kleinbuchstaben", "alle Zeichen", "Großbuchstaben"
    int HScroll = 4;
    QString txt_Laenge = QStringLiteral("4"); // the length is read from here when generating
    QString txt_Passwort;
    bool cmd_Okay_sichtbar;
    bool obenHalten = false; // "Programm im Vordergrund" of the main window

    // A box is greyed while "alle Zeichen" is ticked; "alle Zeichen" itself never is.
    bool checkAktiv(int i) const;
    // Scroll bar moved (also while dragging): clamped to 1..50, the label follows.
    void laengeSetzen(int wert);
    // The editor's password: the field shows it and, when it is not empty, the length is its own.
    void passwortVorgeben(const QString& passwort);
    void checkGeklickt(int i, bool an);
    void passwortBearbeitet(const QString& text) { txt_Passwort = text; }
    void cmdErzeugen();
    void cmdOkay();
    void cmdAbbruch() { m_geschlossen = true; }
    void fensterGeschlossen() override { m_geschlossen = true; }

    bool geschlossen() const { return m_geschlossen; }
    bool uebernommen() const { return m_uebernommen; }

    // The strength of the password in the field, shown beside it.
    const StaerkeAnzeige& staerke() { return m_staerke.anzeige(txt_Passwort); }

private:
    StaerkeMerker m_staerke;
    plattform::Dialoge& m_dialoge;
    plattform::Zufallsquelle& m_zufall;
    bool m_geschlossen = false;
    bool m_uebernommen = false;
};

} // namespace dialoge
