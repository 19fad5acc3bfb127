/*
 * Import dialog over a dialoge::ImportModell whose widgets are all built by listenwahlAufbauen: a
 * read-only caption from roLabel, the list List_Befunde and three buttons each bound to one model
 * command. setVisible only sets the topmost flag from the model before the window appears.
 */
#include "importfenster.h"

#include "fensterhilfen.h"
#include "listenwahlfenster.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace gui {

ImportFenster::ImportFenster(dialoge::ImportModell& modell, QWidget* eltern) : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Importieren"_s);
    setObjectName(u"Importieren"_s);
    resize(640, 360);
    using M = dialoge::ImportModell;
    // std::bind_front binds each command to m_modell, so the buttons call into the model and it
    // must outlive the window.
    listenwahlAufbauen(*this, m_modell.roLabel, u"List_Befunde"_s, u"Befunde"_s, m_modell.List_Befunde,
                       {{u"&kürzen und übernehmen"_s, u"cmd_Kuerzen"_s, std::bind_front(&M::cmdKuerzen, &m_modell)},
                        {u"&überspringen"_s, u"cmd_Ueberspringen"_s, std::bind_front(&M::cmdUeberspringen, &m_modell)},
                        {u"Abbrechen"_s, u"cmd_Abbrechen"_s, std::bind_front(&M::cmdAbbrechen, &m_modell)}});
}

// The flag is set only when a hidden window is being shown, because changing window flags on a
// visible window hides it.
void ImportFenster::setVisible(bool sichtbar)
{
    if (sichtbar && !isVisible())
        obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
    QDialog::setVisible(sichtbar);
}

} // namespace gui
