// What the two access-data dialogs (a new file, changed access data) share: the label, the user
// name and the master password twice with their limits, the result, and around their checks the
// questions asked through the Dialoge port as Yes/No boxes and the message of the check that
// stopped shown through it.
#pragma once

#include "dialoge/zugangspruefung.h"
#include "plattform/ports.h"

#include <QString>

#include <array>

#include <optional>

namespace dialoge {

using Zugangspruefung = std::optional<Befund> (*)(const Zugangseingabe&, const JaNeinFrage&);

// Runs pruefung with its questions as Yes/No boxes (default Yes, application title) and shows the
// message of the check that stopped (a "No" or "Yes" that leads back shows none). Returns that
// check's finding; std::nullopt when every check passed.
std::optional<Befund> zugangPruefenMitDialogen(plattform::Dialoge& dialoge, Zugangspruefung pruefung,
                                               const Zugangseingabe& eingabe);

// Typed or pasted text cut to a field's limit; a character made of two UTF-16 units is not split.
QString aufLaenge(const QString& text, qsizetype grenze);

// The fields and the result both access-data dialogs have.
class Zugangsfelder : public plattform::DialogModell
{
public:
    static constexpr int BezeichnungLaenge = 50, ZugangLaenge = 30;

    QString txt_Bezeichnung;
    QString txt_Name;
    std::array<QString, 2> txt_Kennwort; // the (new) master password and its confirmation
    bool obenHalten = false;             // menu "Programm im Vordergrund"
    // "Datei verschlüsseln (empfohlen)": ticked for a new file; only a file with a master password
    // can be encrypted, so the box is off and disabled while the (new) password is blank.
    bool Check_Verschluesseln = true;
    bool verschluesselnMoeglich() const;
    bool verschluesseln() const { return Check_Verschluesseln && verschluesselnMoeglich(); }

    // Typed (or filled in) text, cut to the field's limit.
    void bezeichnungSetzen(const QString& text) { txt_Bezeichnung = aufLaenge(text, BezeichnungLaenge); }
    void nameSetzen(const QString& text) { txt_Name = aufLaenge(text, ZugangLaenge); }
    void kennwortSetzen(int i, const QString& text);

    void cmdAbbruch();
    void fensterGeschlossen() override
    {
        if (!m_geschlossen)
            cmdAbbruch();
    }
    bool geschlossen() const { return m_geschlossen; }
    // The acceptance flag: true only after the dialog's OK button with every check passed.
    bool angenommen() const { return m_angenommen; }

protected:
    explicit Zugangsfelder(plattform::Dialoge& dialoge) : m_dialoge(dialoge) {}
    // The fields as the checks take them.
    Zugangseingabe eingabe() const;
    // Runs the checks with their questions and messages. All passed: the dialog closes accepted
    // and std::nullopt is returned. Otherwise the password fields are emptied when the check says
    // so, and the field the check names is returned for the focus.
    std::optional<ZugangsFeld> pruefen(Zugangspruefung pruefung, const Zugangseingabe& eingabe);

    plattform::Dialoge& m_dialoge;

private:
    bool m_geschlossen = false;
    bool m_angenommen = false;
};

} // namespace dialoge
