/*
 * Search dialog model: it keeps the typed text and the chosen column, and yields either that text
 * or a cancel marker when it closes. oeffnen resets both the result and the closed flag, so one
 * model can be shown again.
 */
#include "suchmodell.h"

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

QString SuchModell::abbruchText()
{
    // A one-character string holding U+0000. It differs from any typed text, including an empty
    // search.
    return QString(QChar(u'\0'));
}

void SuchModell::oeffnen()
{
    m_geschlossen = false;
    // Until Okay is pressed the result reads as cancelled.
    m_ergebnis = abbruchText();
    aktivieren();
}

void SuchModell::optionGewaehlt(int s)
{
    // Out-of-range column numbers are ignored and the previous column stays.
    if (s >= 0 && s < SpaltenAnzahl)
        spalte = s;
}

void SuchModell::cmdOkay()
{
    m_ergebnis = Text1;
    m_geschlossen = true;
}

void SuchModell::cmdAbbruch()
{
    m_ergebnis = abbruchText();
    m_geschlossen = true;
}

void SuchModell::fensterGeschlossen()
{
    // Closing the window after a button has already decided keeps that result.
    if (!m_geschlossen)
        cmdAbbruch();
}

QStringList suchSpaltenTexte()
{
    return {u"alle Spalten durchsuchen"_s,
            u"Bezeichnung"_s,
            u"Kategorie"_s,
            u"Benutzername"_s,
            u"Passwort"_s,
            u"Kundennummer"_s,
            u"Webseite"_s,
            u"Email"_s,
            u"sonstiges"_s};
}

} // namespace dialoge
