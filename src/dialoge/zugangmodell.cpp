#include "zugangmodell.h"

#include "dialoge/zugangsdialog.h"

namespace dialoge {

void ZugangModell::bezeichnungSetzen(const QString& text)
{
    txt_Bezeichnung = aufLaenge(text, BezeichnungLaenge);
}

void ZugangModell::nameSetzen(const QString& text)
{
    txt_Name = aufLaenge(text, ZugangLaenge);
}

void ZugangModell::kennwortAltSetzen(const QString& text)
{
    txt_KennwortAlt = aufLaenge(text, ZugangLaenge);
}

void ZugangModell::kennwortSetzen(int i, const QString& text)
{
    if (i == 0 || i == 1)
        txt_Kennwort[std::size_t(i)] = aufLaenge(text, ZugangLaenge);
}

void ZugangModell::enter(Fokus in)
{
    switch (in) {
    case Fokus::Bezeichnung:
        fokus = Fokus::Name;
        break;
    case Fokus::Name:
        fokus = Fokus::KennwortAlt;
        break;
    case Fokus::KennwortAlt:
        fokus = Fokus::Kennwort0;
        break;
    case Fokus::Kennwort0:
        fokus = Fokus::Kennwort1;
        break;
    case Fokus::Kennwort1:
        fokus = Fokus::Okay;
        break;
    case Fokus::Okay:
        break;
    }
}

void ZugangModell::cmdOkay()
{
    Zugangseingabe eingabe;
    eingabe.bezeichnung = txt_Bezeichnung;
    eingabe.name = txt_Name;
    eingabe.kennwort = txt_Kennwort[0];
    eingabe.bestaetigung = txt_Kennwort[1];
    const std::optional<Befund> befund = zugangPruefenMitDialogen(m_dialoge, zugangsdatenPruefen, eingabe);
    if (!befund) {
        m_angenommen = true;
        m_geschlossen = true;
        return;
    }
    if (befund->kennwoerterLeeren)
        txt_Kennwort = {};
    switch (befund->fokus) {
    case ZugangsFeld::Datei: // not asked by this dialog
    case ZugangsFeld::Bezeichnung:
        fokus = Fokus::Bezeichnung;
        break;
    case ZugangsFeld::Name:
        fokus = Fokus::Name;
        break;
    case ZugangsFeld::Kennwort:
        fokus = Fokus::Kennwort0;
        break;
    }
}

void ZugangModell::cmdAbbruch()
{
    m_angenommen = false;
    m_geschlossen = true;
}

} // namespace dialoge
