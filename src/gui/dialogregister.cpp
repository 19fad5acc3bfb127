/*
 * Enters twelve pairs of model type and window type into the given DialogRegister.
 */
#include "dialogregister.h"

#include "gui/app/copyrightfenster.h"
#include "gui/dialoge/betrachterfenster.h"
#include "gui/dialoge/editorfenster.h"
#include "gui/dialoge/eintragswahlfenster.h"
#include "gui/dialoge/generatorfenster.h"
#include "gui/dialoge/importfenster.h"
#include "gui/dialoge/neuedateifenster.h"
#include "gui/dialoge/pruefberichtfenster.h"
#include "gui/dialoge/suchfenster.h"
#include "gui/dialoge/zugangfenster.h"
#include "gui/dialoge/zusammenfuehrungfenster.h"
#include "gui/sitzung/anmeldungfenster.h"

namespace gui {

// Each call names the model type first and the window type second. The window's header, included
// above, also brings in the model's declaration, since these window headers include their models.
void dialogeEintragen(DialogRegister& register_)
{
    register_.eintragen<sitzung::AnmeldungModell, sitzung::AnmeldungFenster>();
    register_.eintragen<dialoge::SuchModell, gui::SuchFenster>();
    register_.eintragen<dialoge::BetrachterModell, gui::BetrachterFenster>();
    register_.eintragen<dialoge::EintragswahlModell, gui::EintragswahlFenster>();
    register_.eintragen<dialoge::EditorModell, gui::EditorFenster>();
    register_.eintragen<dialoge::GeneratorModell, gui::GeneratorFenster>();
    register_.eintragen<dialoge::NeueDateiModell, gui::NeueDateiFenster>();
    register_.eintragen<dialoge::ZugangModell, gui::ZugangFenster>();
    register_.eintragen<app::CopyrightModell, gui::CopyrightFenster>();
    register_.eintragen<dialoge::PruefberichtModell, gui::PruefberichtFenster>();
    register_.eintragen<dialoge::ImportModell, gui::ImportFenster>();
    register_.eintragen<dialoge::ZusammenfuehrungModell, gui::ZusammenfuehrungFenster>();
}

} // namespace gui
