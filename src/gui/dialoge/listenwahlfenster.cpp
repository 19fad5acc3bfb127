/*
 * Builds the body of a choice dialog inside a given QDialog. It adds a wrapping label, a list
 * filled with the given lines, and a right-aligned row of buttons. Each button calls its choice
 * callback and then accepts the dialog.
 */
#include "listenwahlfenster.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

void listenwahlAufbauen(QDialog& dialog, const QString& text, const QString& listenName, const QString& zugangsName,
                        const QStringList& zeilen, const std::vector<WahlKnopf>& knoepfe)
{
    auto* aussen = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(u"roLabel"_s);
    label->setWordWrap(true);
    aussen->addWidget(label);
    auto* liste = new QListWidget(&dialog);
    liste->setObjectName(listenName);
    liste->setAccessibleName(zugangsName);
    liste->addItems(zeilen);
    aussen->addWidget(liste, 1);

    auto* reihe = new QHBoxLayout;
    reihe->addStretch(1);
    QPushButton* letzter = nullptr;
    for (const WahlKnopf& k : knoepfe) {
        letzter = new QPushButton(k.beschriftung, &dialog);
        letzter->setObjectName(k.name);
        reihe->addWidget(letzter);
        // The callback is copied into the lambda, so knoepfe need not outlive this call. Because
        // accept follows every choice, each button closes the dialog as accepted.
        QObject::connect(letzter, &QPushButton::clicked, &dialog, [&dialog, waehlen = k.waehlen] {
            waehlen();
            dialog.accept();
        });
    }
    // If knoepfe is empty, no button becomes the default.
    if (letzter)
        letzter->setDefault(true);
    aussen->addLayout(reihe);
}

} // namespace gui
