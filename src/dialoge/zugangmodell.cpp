/*
 * Moves the focus in the dialog that changes the access data: Enter walks the fields in their
 * order, and Übernehmen runs the shared checks and puts the focus on the field named by the check
 * that stopped.
 */
#include "zugangmodell.h"

namespace dialoge {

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
    const std::optional<ZugangsFeld> feld = pruefen(zugangsdatenPruefen, eingabe());
    // No finding means every check passed; pruefen has then already closed the dialog as accepted,
    // so no focus is set.
    if (!feld)
        return;
    switch (*feld) {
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

} // namespace dialoge
