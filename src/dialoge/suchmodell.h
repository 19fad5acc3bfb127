// Model of the search dialog SearchBox ("Eintrag suchen"): the search term and the column to
// search in. The caller keeps one model while the session lasts, so the term stays between
// searches; each opening starts with "alle Spalten durchsuchen". The dialog itself does not search:
// the caller reads ergebnis() and ergebnisSpalte() after it has closed.
#pragma once

#include "plattform/ports.h"

#include <QString>
#include <QStringList>

namespace dialoge {

class SuchModell final : public plattform::DialogModell
{
public:
    static constexpr int MaxLaenge = 40;
    static constexpr int SpaltenAnzahl = 9; // 0 = every column, 1..8 the list columns

    // The result term of a cancelled search: the one character of code 0.
    static QString abbruchText();

    QString Text1;           // the term
    int spalte = 0;          // the chosen option, 0..8
    bool obenHalten = false; // keep the window on top ("Programm im Vordergrund")

    // Called by the caller before each showing.
    void oeffnen();
    // Each time the window becomes active: back to "alle Spalten durchsuchen"; the term stays.
    void aktivieren() { spalte = 0; }
    void textSetzen(const QString& text) { Text1 = text.left(MaxLaenge); }
    void optionGewaehlt(int s);
    void cmdOkay();
    void cmdAbbruch();
    void fensterGeschlossen() override;

    bool geschlossen() const { return m_geschlossen; }
    QString ergebnis() const { return m_ergebnis; }
    int ergebnisSpalte() const { return spalte; }

private:
    bool m_geschlossen = false;
    QString m_ergebnis = abbruchText();
};

// The option captions in the order of the column numbers 0..8.
QStringList suchSpaltenTexte();

} // namespace dialoge
