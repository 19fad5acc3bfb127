/*
 * Builds the merge dialog with listenwahlAufbauen from ZusammenfuehrungModell's text and conflict
 * list. Its three buttons each call a model command and close the dialog.
 */
#include "zusammenfuehrungfenster.h"

#include "fensterhilfen.h"
#include "listenwahlfenster.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace gui {

ZusammenfuehrungFenster::ZusammenfuehrungFenster(dialoge::ZusammenfuehrungModell& modell, QWidget* eltern)
    : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Zusammenführen"_s);
    setObjectName(u"Zusammenfuehren"_s);
    resize(720, 380);
    using M = dialoge::ZusammenfuehrungModell;
    // bind_front keeps a pointer to m_modell, so the model must outlive the window. "Abbrechen" is
    // last and therefore becomes the default button.
    listenwahlAufbauen(*this, m_modell.roLabel, u"List_Konflikte"_s, u"Konflikte"_s, m_modell.List_Konflikte,
                       {{u"&beide behalten"_s, u"cmd_Beide"_s, std::bind_front(&M::cmdBeide, &m_modell)},
                        {u"&neuere behalten"_s, u"cmd_Neuere"_s, std::bind_front(&M::cmdNeuere, &m_modell)},
                        {u"Abbrechen"_s, u"cmd_Abbrechen"_s, std::bind_front(&M::cmdAbbrechen, &m_modell)}});
}

void ZusammenfuehrungFenster::setVisible(bool sichtbar)
{
    if (sichtbar && !isVisible())
        obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
    QDialog::setVisible(sichtbar);
}

} // namespace gui
