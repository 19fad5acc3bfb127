/*
 * Builds the password generator dialog over a dialoge::GeneratorModell: four character-class check
 * boxes, a length scroll bar, an editable password field and the buttons. Each control reports to
 * the model, then darstellen copies the model back into the widgets, with the scroll bar's signals
 * blocked so a redraw does not set the length again. The model's closed state decides whether
 * "Übernehmen" accepts; the close button always rejects.
 */
#include "generatorfenster.h"

#include "dialoge/generator.h"
#include "gui/anzeigeschrift.h"
#include "gui/dialoge/fensterhilfen.h"
#include "gui/dialoge/knopfbilder.h"
#include "gui/dialoge/staerkebalken.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

// A password of the longest length shows whole, in the face the field has (the display font's).
void ganzesPasswortZeigen(QLineEdit& feld)
{
    // The minimum width fits GeneratorMaxLaenge wide 'W' characters in the field's current font
    // plus 16 pixels for frame and margins; setVisible computes it again after the display font is
    // applied.
    feld.setMinimumWidth(feld.fontMetrics().horizontalAdvance(QString(dialoge::GeneratorMaxLaenge, u'W')) + 16);
}

} // namespace

GeneratorFenster::GeneratorFenster(dialoge::GeneratorModell& modell, QWidget* eltern)
    : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Passwort Generator"_s);
    setObjectName(u"Generator"_s);
    auto* aussen = new QVBoxLayout(this);
    aussen->setSizeConstraint(QLayout::SetFixedSize);
    aussen->setContentsMargins(12, 12, 12, 12);

    auto* klassen = new QGroupBox(u"Darstellende Zeichenfolgen"_s, this);
    auto* klassenRaster = new QGridLayout(klassen);
    // The index into texte is the model's Check index; the grid below places the boxes in a
    // different order.
    const QString texte[] = {u"Zahlen"_s, u"Kleinbuchstaben"_s, u"alle Zeichen"_s, u"Großbuchstaben"_s};
    for (int i = 0; i < 4; ++i) {
        m_check[std::size_t(i)] = new QCheckBox(texte[i], klassen);
        m_check[std::size_t(i)]->setObjectName(u"Check_%1"_s.arg(i));
        // A click redraws everything, because checkAktiv may enable or disable the other boxes.
        connect(m_check[std::size_t(i)], &QCheckBox::clicked, this, [this, i](bool an) {
            m_modell.checkGeklickt(i, an);
            darstellen();
        });
    }
    // Digits beside capitals, lower case beside "alle Zeichen".
    klassenRaster->addWidget(m_check[0], 0, 0);
    klassenRaster->addWidget(m_check[3], 0, 1);
    klassenRaster->addWidget(m_check[1], 1, 0);
    klassenRaster->addWidget(m_check[2], 1, 1);
    aussen->addWidget(klassen);

    auto* laenge = new QGroupBox(u"Passwortlänge"_s, this);
    auto* laengeZeile = new QHBoxLayout(laenge);
    m_laenge = new QScrollBar(Qt::Horizontal, laenge);
    m_laenge->setObjectName(u"HScroll"_s);
    m_laenge->setAccessibleName(u"Passwortlänge"_s);
    // The scroll bar covers exactly the allowed lengths; clicking its trough moves the length by
    // 5.
    m_laenge->setRange(dialoge::GeneratorMinLaenge, dialoge::GeneratorMaxLaenge);
    m_laenge->setPageStep(5);
    m_laenge->setMinimumWidth(180);
    m_laengeText = new QLabel(laenge);
    m_laengeText->setObjectName(u"txt_Laenge"_s);
    m_laengeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for a two-digit length plus 4 pixels.
    m_laengeText->setMinimumWidth(m_laengeText->fontMetrics().horizontalAdvance(u"00"_s) + 4);
    laengeZeile->addWidget(m_laenge, 1);
    laengeZeile->addWidget(m_laengeText);
    laengeZeile->addWidget(new QLabel(u"Zeichen"_s, laenge));
    aussen->addWidget(laenge);

    m_passwort = new QLineEdit(this);
    m_passwort->setObjectName(u"txt_Passwort"_s);
    m_passwort->setAccessibleName(u"Erzeugtes Passwort"_s);
    // One width for every character: O and 0, l and 1 stay apart.
    m_passwort->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ganzesPasswortZeigen(*m_passwort);
    aussen->addWidget(m_passwort);

    auto* knoepfe = new QHBoxLayout;
    auto* erzeugen = new QPushButton(u"Erzeugen"_s, this);
    erzeugen->setObjectName(u"cmd_Erzeugen"_s);
    // As the default button, Erzeugen fires when Enter is pressed in the password field.
    erzeugen->setDefault(true);
    m_okay = new QPushButton(u"Übernehmen"_s, this);
    m_okay->setObjectName(u"cmd_Okay"_s);
    auto* abbruch = new QToolButton(this);
    abbruch->setObjectName(u"cmd_Abbruch"_s);
    abbruch->setIcon(schliessenSymbol());
    abbruch->setIconSize(QSize(18, 18));
    abbruch->setToolTip(u"Schließen"_s);
    abbruch->setAccessibleName(u"Schließen"_s);
    knoepfe->addWidget(erzeugen);
    knoepfe->addWidget(m_okay);
    knoepfe->addStretch(1);
    m_staerke = new StaerkeBalken(this);
    knoepfe->addWidget(m_staerke);
    knoepfe->addSpacing(8);
    knoepfe->addWidget(abbruch);
    aussen->addLayout(knoepfe);

    // valueChanged also fires on setValue, which is why darstellen blocks the scroll bar's
    // signals.
    connect(m_laenge, &QScrollBar::valueChanged, this, [this](int wert) {
        m_modell.laengeSetzen(wert);
        m_laengeText->setText(m_modell.txt_Laenge);
    });
    // A password edited by hand is given to the model and only the strength bar is refreshed.
    connect(m_passwort, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_modell.passwortBearbeitet(t);
        m_staerke->anzeigen(m_modell.staerke());
    });
    connect(erzeugen, &QPushButton::clicked, this, [this] {
        m_modell.cmdErzeugen();
        darstellen();
    });
    // Übernehmen accepts only if the model reports it is closed after cmdOkay.
    connect(m_okay, &QPushButton::clicked, this, [this] {
        m_modell.cmdOkay();
        if (m_modell.geschlossen())
            accept();
    });
    // The close button tells the model, then rejects without asking whether it is closed.
    connect(abbruch, &QToolButton::clicked, this, [this] {
        m_modell.cmdAbbruch();
        reject();
    });
    // The first redraw happens in the constructor, so the widgets hold the model's state before
    // the window is first shown.
    darstellen();
}

// Only when a hidden window is being shown: the display font is applied, the password width
// computed again for that font, and the topmost flag set before the window appears.
void GeneratorFenster::setVisible(bool sichtbar)
{
    if (sichtbar && !isVisible()) {
        anzeigeSchriftAnwenden(*this);
        ganzesPasswortZeigen(*m_passwort);
        gui::obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
    }
    QDialog::setVisible(sichtbar);
}

void GeneratorFenster::darstellen()
{
    // Each check box shows the model's Check value and is enabled as checkAktiv says.
    for (std::size_t i = 0; i < m_check.size(); ++i) {
        m_check[i]->setChecked(m_modell.Check[i]);
        m_check[i]->setEnabled(m_modell.checkAktiv(int(i)));
    }
    {
        const QSignalBlocker sperre(m_laenge);
        m_laenge->setValue(m_modell.HScroll);
    }
    m_laengeText->setText(m_modell.txt_Laenge);
    if (m_passwort->text() != m_modell.txt_Passwort)
        m_passwort->setText(m_modell.txt_Passwort);
    // "Übernehmen" is shown only when cmd_Okay_sichtbar is set.
    m_okay->setVisible(m_modell.cmd_Okay_sichtbar);
    m_staerke->anzeigen(m_modell.staerke());
}

} // namespace gui
