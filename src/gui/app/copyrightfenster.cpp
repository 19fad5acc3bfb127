#include "copyrightfenster.h"

#include "gui/dialoge/fensterhilfen.h"
#include "gui/symbole.h"
#include "gui/titelband.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

constexpr int LogoGroesse = 64;
constexpr int SchattenVersatz = 2;

// The title and its shadow: the same text twice, the shadow a little lower and to the right.
QWidget* titelMitSchatten(std::array<QLabel*, 2>& titel, QWidget* eltern)
{
    auto* flaeche = new QWidget(eltern);
    auto* stapel = new QGridLayout(flaeche);
    // The grid keeps SchattenVersatz pixels free at the right and bottom of the area, the room the
    // shadow's offset takes.
    stapel->setContentsMargins(0, 0, SchattenVersatz, SchattenVersatz);
    for (std::size_t i = 0; i < titel.size(); ++i) {
        titel[i] = new QLabel(flaeche);
        titel[i]->setObjectName(u"txt_Titel_%1"_s.arg(i));
        QFont schrift = titel[i]->font();
        // Scaled from the label's own font, so 9 points become 19.8 points.
        schrift.setPointSizeF(schrift.pointSizeF() * 2.2);
        schrift.setBold(true);
        titel[i]->setFont(schrift);
        QPalette farben = titel[i]->palette();
        // Label 0 is the title in FarbeDunkel, label 1 its grey shadow.
        farben.setColor(QPalette::WindowText, i == 0 ? FarbeDunkel : QColor(0xb0, 0xb0, 0xb0));
        titel[i]->setPalette(farben);
        // The shadow's offset as margins, so both labels share one cell.
        titel[i]->setContentsMargins(i == 1 ? SchattenVersatz : 0, i == 1 ? SchattenVersatz : 0,
                                     i == 0 ? SchattenVersatz : 0, i == 0 ? SchattenVersatz : 0);
        stapel->addWidget(titel[i], 0, 0);
    }
    // Both labels share cell (0, 0), and the shadow, added last, would otherwise cover the title.
    titel[0]->raise(); // in front of its shadow
    return flaeche;
}

QLabel* bild(const QString& name, int groesse, QWidget* eltern)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(name);
    l->setPixmap(logo(groesse));
    // The label stays groesse by groesse pixels whatever size the pixmap has.
    l->setFixedSize(groesse, groesse);
    return l;
}

} // namespace

CopyrightFenster::CopyrightFenster(app::CopyrightModell& modell, QWidget* eltern) : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Copyright"_s);
    setObjectName(u"Copyright"_s);
    auto* aussen = new QVBoxLayout(this);
    // The dialog takes the size its layout asks for and cannot be resized by the user; it follows
    // the length of its texts.
    aussen->setSizeConstraint(QLayout::SetFixedSize);
    aussen->setContentsMargins(16, 16, 16, 12);
    aussen->setSpacing(8);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(14);
    kopf->addWidget(bild(u"ImageLogo"_s, LogoGroesse, this));
    kopf->addWidget(titelMitSchatten(m_titel, this), 1, Qt::AlignVCenter);
    aussen->addLayout(kopf);

    m_version = new app::Titelband(QString(), Qt::Horizontal, this);
    m_version->setObjectName(u"roLabel"_s);
    aussen->addWidget(m_version);

    auto* unten = new QHBoxLayout;
    unten->setSpacing(12);
    // The small logo at half the size, 32 pixels.
    unten->addWidget(bild(u"Logo"_s, LogoGroesse / 2, this), 0, Qt::AlignTop);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(4);
    m_copyright = new QLabel(this);
    m_copyright->setObjectName(u"txt_Copyright"_s);
    texte->addWidget(m_copyright);
    for (std::size_t i = 0; i < m_verweise.size(); ++i) {
        // The link style of the label control: blue and underlined; the program attaches no action.
        m_verweise[i] = new QLabel(this);
        m_verweise[i]->setObjectName(u"roLabel1_%1"_s.arg(i));
        // Plain text, so any markup characters in the model's text show as they stand; the mouse
        // may select the text for copying.
        m_verweise[i]->setTextFormat(Qt::PlainText);
        m_verweise[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont schrift = m_verweise[i]->font();
        schrift.setUnderline(true);
        m_verweise[i]->setFont(schrift);
        QPalette farben = m_verweise[i]->palette();
        farben.setColor(QPalette::WindowText, QColor(0, 0, 255));
        m_verweise[i]->setPalette(farben);
        texte->addWidget(m_verweise[i]);
    }
    unten->addLayout(texte, 1);
    aussen->addLayout(unten);

    auto* linie = new QFrame(this);
    linie->setObjectName(u"Line3D1"_s);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    aussen->addWidget(linie);

    auto* okay = new QPushButton(u"Okay"_s, this);
    okay->setObjectName(u"cmdOK"_s);
    okay->setDefault(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(okay);
    aussen->addLayout(knoepfe);

    // The model learns of the button first; only then does accept close the dialog.
    connect(okay, &QPushButton::clicked, this, [this] {
        m_modell.cmdOK();
        accept();
    });
}

void CopyrightFenster::setVisible(bool sichtbar)
{
    // Only on the step from hidden to shown, and before QDialog::setVisible maps the window, so
    // the keep-on-top flag and the texts are in place at its first paint.
    if (sichtbar && !isVisible()) {
        gui::obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
        m_modell.aktivieren();
        darstellen();
    }
    QDialog::setVisible(sichtbar);
}

void CopyrightFenster::changeEvent(QEvent* ereignis)
{
    QDialog::changeEvent(ereignis);
    // ActivationChange arrives on losing focus as well; isActiveWindow limits the refresh to the
    // gain.
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_modell.aktivieren();
        darstellen();
    }
}

void CopyrightFenster::darstellen()
{
    for (std::size_t i = 0; i < m_titel.size(); ++i)
        m_titel[i]->setText(m_modell.txt_Titel[i]);
    m_version->textSetzen(m_modell.roLabel);
    m_copyright->setText(m_modell.copyright);
    for (std::size_t i = 0; i < m_verweise.size(); ++i)
        m_verweise[i]->setText(m_modell.roLabel1[i]);
}

} // namespace gui
