#include "dialogregister.h"

#include "gui/sitzung/anmeldungfenster.h"

namespace gui {

void dialogeEintragen(DialogRegister& register_)
{
    register_.eintragen<sitzung::AnmeldungModell, sitzung::AnmeldungFenster>();
}

} // namespace gui
