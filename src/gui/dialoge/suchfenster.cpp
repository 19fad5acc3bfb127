/*
 * Builds the search dialog around SuchModell: a text field, one radio button per searchable
 * column, "Suchen" and an icon-only cancel button. Edits and option clicks reach the model as they
 * happen. Each time the window is shown, the model is activated and its text and column are copied
 * back. Both buttons tell the model and then close the dialog.
 */
#include "suchfenster.h"

#include "gui/titelband.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

SuchFenster::SuchFenster(dialoge::SuchModell& modell, QWidget* eltern) : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Eintrag suchen"_s);
    setObjectName(u"SearchBox"_s);
    // The on-top flag is read only once, here in the constructor.
    setWindowFlag(Qt::WindowStaysOnTopHint, m_modell.obenHalten);

    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSizeConstraint(QLayout::SetFixedSize);
    aussen->addWidget(new app::Titelband(u" Suchen"_s, Qt::Horizontal, this));
    auto* innen = new QVBoxLayout;
    innen->setContentsMargins(14, 10, 14, 14);
    aussen->addLayout(innen);

    m_text = new QLineEdit(this);
    m_text->setObjectName(u"Text1"_s);
    m_text->setMaxLength(dialoge::SuchModell::MaxLaenge);
    m_text->setAccessibleName(u"Suchbegriff"_s);
    innen->addWidget(m_text);

    // "alle Spalten durchsuchen" alone in the first row, the eight columns below in two columns.
    // The first option keeps its own width at the left: the arrow keys pick the option nearest to
    // the middle of the focused one, and a row-wide option would lead Down to the right column.
    auto* rahmen = new QGroupBox(u"Suchfeld..."_s, this);
    rahmen->setObjectName(u"Frame1"_s);
    auto* raster = new QGridLayout(rahmen);
    raster->setHorizontalSpacing(fontMetrics().averageCharWidth() * 3);
    m_optionen = new QButtonGroup(this);
    const QStringList texte = dialoge::suchSpaltenTexte();
    // For example, with SpaltenAnzahl 9 proSpalte is 4. Options 1 to 4 fill rows 1 to 4 of column
    // 0, and options 5 to 8 fill rows 1 to 4 of column 1.
    const int proSpalte = (dialoge::SuchModell::SpaltenAnzahl - 1) / 2;
    for (int i = 0; i < dialoge::SuchModell::SpaltenAnzahl; ++i) {
        auto* option = new QRadioButton(texte.at(i), rahmen);
        option->setObjectName(u"Option1_%1"_s.arg(i));
        // The button id is the option's index. optionGewaehlt receives it, and darstellen looks it
        // up again by spalte.
        m_optionen->addButton(option, i);
        if (i == 0)
            raster->addWidget(option, 0, 0, 1, 2, Qt::AlignLeft);
        else
            raster->addWidget(option, 1 + (i - 1) % proSpalte, (i - 1) / proSpalte);
    }
    innen->addWidget(rahmen);

    auto* okay = new QPushButton(u"Suchen"_s, this);
    okay->setObjectName(u"cmd_Okay"_s);
    okay->setDefault(true);
    auto* abbruch = new QPushButton(this);
    abbruch->setObjectName(u"cmd_Abbruch"_s);
    abbruch->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    abbruch->setToolTip(u"Abbrechen"_s);
    abbruch->setAccessibleName(u"Abbrechen"_s);
    // With autoDefault off, Enter presses "Suchen" even when the cancel button has the focus.
    abbruch->setAutoDefault(false);
    // The width is the "Suchen" button's height plus 8 pixels, which keeps the icon button roughly
    // square.
    abbruch->setFixedWidth(okay->sizeHint().height() + 8);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(okay);
    knoepfe->addWidget(abbruch);
    innen->addLayout(knoepfe);

    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& t) { m_modell.textSetzen(t); });
    connect(m_optionen, &QButtonGroup::idClicked, this, [this](int id) { m_modell.optionGewaehlt(id); });
    connect(okay, &QPushButton::clicked, this, [this] {
        m_modell.cmdOkay();
        accept();
    });
    connect(abbruch, &QPushButton::clicked, this, [this] {
        m_modell.cmdAbbruch();
        reject();
    });
}

void SuchFenster::showEvent(QShowEvent* ereignis)
{
    // The base class shows the window first. The model is activated before its state is read, and
    // the text field takes the focus on every show.
    QDialog::showEvent(ereignis);
    m_modell.aktivieren();
    darstellen();
    m_text->setFocus();
}

void SuchFenster::darstellen()
{
    m_text->setText(m_modell.Text1);
    // If spalte has no matching button, the current choice is left as it is.
    if (QAbstractButton* gewaehlt = m_optionen->button(m_modell.spalte))
        gewaehlt->setChecked(true);
}

} // namespace gui
