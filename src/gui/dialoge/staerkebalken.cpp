/*
 * Shows a password strength as a coloured bar of five steps and a word, both taken from a
 * StaerkeAnzeige. anzeigen keeps the last value it drew and returns early when the new one is
 * equal.
 */
#include "staerkebalken.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

// Red for "sehr schwach" to green for "sehr stark".
QColor stufenFarbe(int stufe)
{
    static const QColor farben[] = {QColor(200, 30, 30), QColor(230, 120, 20), QColor(210, 180, 0),
                                    QColor(110, 170, 30), QColor(30, 140, 40)};
    // Levels outside 0 to 4 are clamped, so −1 gives the first red and 7 the last green.
    return farben[std::clamp(stufe, 0, 4)];
}

} // namespace

StaerkeBalken::StaerkeBalken(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(u"Staerke"_s);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(5);
    m_balken = new QProgressBar(this);
    m_balken->setObjectName(u"Staerke_Balken"_s);
    // The bar's value is stufe + 1, so level 0 fills one of five steps and level 4 fills all five.
    m_balken->setRange(0, 5);
    m_balken->setTextVisible(false);
    m_balken->setFixedSize(50, 7);
    m_wort = new QLabel(this);
    m_wort->setObjectName(u"Staerke_Wort"_s);
    // Room for the longest word, so that the row does not move while typing.
    m_wort->setMinimumWidth(m_wort->fontMetrics().horizontalAdvance(u"sehr schwach"_s) + 2);
    zeile->addWidget(m_balken);
    zeile->addWidget(m_wort);
    // The hidden bar keeps its space in the row, so the word does not shift when the bar appears.
    QSizePolicy bleibt = m_balken->sizePolicy();
    bleibt.setRetainSizeWhenHidden(true);
    m_balken->setSizePolicy(bleibt);
    m_balken->hide();
}

void StaerkeBalken::anzeigen(const dialoge::StaerkeAnzeige& anzeige)
{
    // m_angezeigt starts default-constructed, so a first call with an equal value changes nothing.
    if (anzeige == m_angezeigt)
        return;
    m_angezeigt = anzeige;
    m_balken->setVisible(anzeige.sichtbar);
    m_balken->setValue(anzeige.sichtbar ? anzeige.stufe + 1 : 0);
    QPalette farben = m_balken->palette();
    farben.setColor(QPalette::Highlight, stufenFarbe(anzeige.stufe));
    m_balken->setPalette(farben);
    m_wort->setText(anzeige.wort);
    setToolTip(anzeige.tooltip);
    m_balken->setToolTip(anzeige.tooltip);
    m_wort->setToolTip(anzeige.tooltip);
    // The accessible name carries the word only while the bar is visible; otherwise it is empty.
    setAccessibleName(anzeige.sichtbar ? u"Passwortstärke: "_s + anzeige.wort : QString());
}

} // namespace gui
