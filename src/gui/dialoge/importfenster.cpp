#include "importfenster.h"

#include "fensterhilfen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

ImportFenster::ImportFenster(dialoge::ImportModell& modell, QWidget* eltern) : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Importieren"_s);
    setObjectName(u"Importieren"_s);
    resize(640, 360);
    auto* aussen = new QVBoxLayout(this);
    auto* text = new QLabel(m_modell.roLabel, this);
    text->setObjectName(u"roLabel"_s);
    text->setWordWrap(true);
    aussen->addWidget(text);
    auto* liste = new QListWidget(this);
    liste->setObjectName(u"List_Befunde"_s);
    liste->setAccessibleName(u"Befunde"_s);
    liste->addItems(m_modell.List_Befunde);
    aussen->addWidget(liste, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    const auto knopf = [this, knoepfe](const QString& beschriftung, const QString& name,
                                       dialoge::ImportModell::Wahl wahl) {
        auto* k = new QPushButton(beschriftung, this);
        k->setObjectName(name);
        knoepfe->addWidget(k);
        connect(k, &QPushButton::clicked, this, [this, wahl] {
            if (wahl == dialoge::ImportModell::Wahl::Kuerzen)
                m_modell.cmdKuerzen();
            else if (wahl == dialoge::ImportModell::Wahl::Ueberspringen)
                m_modell.cmdUeberspringen();
            else
                m_modell.cmdAbbrechen();
            accept();
        });
        return k;
    };
    knopf(u"&kürzen und übernehmen"_s, u"cmd_Kuerzen"_s, dialoge::ImportModell::Wahl::Kuerzen);
    knopf(u"&überspringen"_s, u"cmd_Ueberspringen"_s, dialoge::ImportModell::Wahl::Ueberspringen);
    knopf(u"Abbrechen"_s, u"cmd_Abbrechen"_s, dialoge::ImportModell::Wahl::Abbrechen)->setDefault(true);
    aussen->addLayout(knoepfe);
}

void ImportFenster::setVisible(bool sichtbar)
{
    if (sichtbar && !isVisible())
        obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
    QDialog::setVisible(sichtbar);
}

} // namespace gui
