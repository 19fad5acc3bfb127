/*
 * Shared by both access-data dialogs: zugangPruefenMitDialogen runs a check with its questions as
 * Yes/No boxes and shows the message of the check that stopped. Zugangsfelder::pruefen builds on
 * it to close the dialog accepted or to name the field for the focus.
 */
#include "zugangsdialog.h"

#include "passwortdatei/kodierung.h"

namespace dialoge {

std::optional<Befund> zugangPruefenMitDialogen(plattform::Dialoge& dialoge, Zugangspruefung pruefung,
                                               const Zugangseingabe& eingabe)
{
    // The kind of question is ignored; each question is shown by its text alone, and only a Yes
    // answer counts as true.
    const auto frage = [&dialoge](Frage, const QString& text) {
        return dialoge.zeigen(
                   {text, {}, plattform::Symbol::Frage, plattform::Knoepfe::JaNein, plattform::Antwort::Ja}) ==
               plattform::Antwort::Ja;
    };
    const std::optional<Befund> befund = pruefung(eingabe, frage);
    if (befund && !befund->meldung.isEmpty())
        dialoge.zeigen({befund->meldung, {}, befund->symbol});
    return befund;
}

QString aufLaenge(const QString& text, qsizetype grenze)
{
    if (text.size() <= grenze)
        return text;
    // Example: with a limit of 30, if unit 29 is the first half of a pair, the text is cut to 29
    // units, leaving the whole character out instead of half of it.
    if (grenze > 0 && text.at(grenze - 1).isHighSurrogate())
        --grenze;
    return text.left(grenze);
}

void Zugangsfelder::kennwortSetzen(int i, const QString& text)
{
    if (i == 0 || i == 1)
        txt_Kennwort[std::size_t(i)] = aufLaenge(text, ZugangLaenge);
}

bool Zugangsfelder::verschluesselnMoeglich() const
{
    return !passwortdatei::blankTrim(txt_Kennwort[0]).isEmpty();
}

void Zugangsfelder::cmdAbbruch()
{
    m_angenommen = false;
    m_geschlossen = true;
}

Zugangseingabe Zugangsfelder::eingabe() const
{
    Zugangseingabe e;
    e.bezeichnung = txt_Bezeichnung;
    e.name = txt_Name;
    e.kennwort = txt_Kennwort[0];
    e.bestaetigung = txt_Kennwort[1];
    return e;
}

std::optional<ZugangsFeld> Zugangsfelder::pruefen(Zugangspruefung pruefung, const Zugangseingabe& eingabe)
{
    const std::optional<Befund> befund = zugangPruefenMitDialogen(m_dialoge, pruefung, eingabe);
    if (!befund) {
        m_angenommen = true;
        m_geschlossen = true;
        return std::nullopt;
    }
    // In the shown checks only the password-mismatch finding asks for this, so both password
    // fields must be typed anew.
    if (befund->kennwoerterLeeren)
        txt_Kennwort = {};
    return befund->fokus;
}

} // namespace dialoge
