#include "zusammenfuehrungfenster.h"

#include "fensterhilfen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

ZusammenfuehrungFenster::ZusammenfuehrungFenster(dialoge::ZusammenfuehrungModell& modell, QWidget* eltern)
    : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Zusammenführen"_s);
    setObjectName(u"Zusammenfuehren"_s);
    resize(720, 380);
    auto* aussen = new QVBoxLayout(this);
    auto* text = new QLabel(m_modell.roLabel, this);
    text->setObjectName(u"roLabel"_s);
    text->setWordWrap(true);
    aussen->addWidget(text);
    auto* liste = new QListWidget(this);
    liste->setObjectName(u"List_Konflikte"_s);
    liste->setAccessibleName(u"Konflikte"_s);
    liste->addItems(m_modell.List_Konflikte);
    aussen->addWidget(liste, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    using Wahl = dialoge::ZusammenfuehrungModell::Wahl;
    const auto knopf = [this, knoepfe](const QString& beschriftung, const QString& name, Wahl wahl) {
        auto* k = new QPushButton(beschriftung, this);
        k->setObjectName(name);
        knoepfe->addWidget(k);
        connect(k, &QPushButton::clicked, this, [this, wahl] {
            if (wahl == Wahl::Beide)
                m_modell.cmdBeide();
            else if (wahl == Wahl::Neuere)
                m_modell.cmdNeuere();
            else
                m_modell.cmdAbbrechen();
            accept();
        });
        return k;
    };
    knopf(u"&beide behalten"_s, u"cmd_Beide"_s, Wahl::Beide);
    knopf(u"&neuere behalten"_s, u"cmd_Neuere"_s, Wahl::Neuere);
    knopf(u"Abbrechen"_s, u"cmd_Abbrechen"_s, Wahl::Abbrechen)->setDefault(true);
    aussen->addLayout(knoepfe);
}

void ZusammenfuehrungFenster::setVisible(bool sichtbar)
{
    if (sichtbar && !isVisible())
        obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
    QDialog::setVisible(sichtbar);
}

} // namespace gui
