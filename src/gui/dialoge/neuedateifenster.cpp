/*
 * Builds the window for creating a new password file and keeps it in step with NeueDateiModell.
 * Every edit, click and Enter key goes to the model, and darstellen then copies the model's texts,
 * checkbox state and focus back into the controls. Each button ends in weiter, which closes with
 * accept or reject once the model says it is closed, and otherwise redraws. Enter in the four
 * input fields is caught by the event filter and becomes the model's enter step for that focus
 * slot.
 */
#include "neuedateifenster.h"

#include "gui/dialoge/fensterhilfen.h"
#include "gui/kennwortfeld.h"
#include "gui/titelband.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

constexpr int FeldBreite = 260; // pixels: a path of about 40 characters shows whole

// Creates a line edit owned by eltern, with its object name, maximum length and the shared minimum
// width.
QLineEdit* feld(const QString& name, int laenge, QWidget* eltern)
{
    auto* f = new QLineEdit(eltern);
    f->setObjectName(name);
    f->setMaxLength(laenge);
    f->setMinimumWidth(FeldBreite);
    return f;
}

} // namespace

NeueDateiFenster::NeueDateiFenster(dialoge::NeueDateiModell& modell, QWidget* eltern)
    : QDialog(eltern), m_modell(modell)
{
    using M = dialoge::NeueDateiModell;
    setWindowTitle(u"Neue Passwortdatei"_s);
    setObjectName(u"NewDatei"_s);
    auto* aussen = new QVBoxLayout(this);
    // SetFixedSize fixes the dialog at its layout's size hint, so the user cannot resize it.
    aussen->setSizeConstraint(QLayout::SetFixedSize);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(new app::Titelband(u" Passwortdatei anlegen"_s, Qt::Horizontal, this));
    auto* raster = new QGridLayout;
    raster->setContentsMargins(14, 8, 14, 14);
    raster->setHorizontalSpacing(10);
    raster->setVerticalSpacing(6);
    aussen->addLayout(raster);

    // Path and name get QLineEdit's largest length and are read only, so they change only through
    // darstellen.
    m_pfad = feld(u"txt_DateiPfad"_s, 32767, this);
    m_pfad->setReadOnly(true);
    m_name = feld(u"txt_DateiName"_s, 32767, this);
    m_name->setReadOnly(true);
    auto* suchen = new QPushButton(u"neue Datei festlegen"_s, this);
    suchen->setObjectName(u"cmd_DateiSuchen"_s);
    m_bezeichnung = feld(u"txt_Bezeichnung"_s, M::BezeichnungLaenge, this);
    m_benutzer = feld(u"txt_Name"_s, M::ZugangLaenge, this);
    for (std::size_t i = 0; i < m_kennwort.size(); ++i) {
        m_kennwort[i] = feld(u"txt_Kennwort_%1"_s.arg(i), M::ZugangLaenge, this);
        plattform::maskieren(*m_kennwort[i]);
    }
    auto* okay = new QPushButton(u"Passwortdatei anlegen"_s, this);
    okay->setObjectName(u"cmd_Okay"_s);
    auto* abbruch = new QPushButton(u"&Abbrechen"_s, this);
    abbruch->setObjectName(u"cmd_Abbruch"_s);

    const auto beschriftung = [this](const QString& text, QWidget* zu) {
        auto* l = new QLabel(text, this);
        l->setBuddy(zu);
        return l;
    };
    // The place of the file, with the button that chooses it.
    raster->addWidget(beschriftung(u"Verzeichniss"_s, m_pfad), 0, 0);
    raster->addWidget(m_pfad, 0, 1, 1, 2);
    raster->addWidget(beschriftung(u"Dateiname"_s, m_name), 1, 0);
    raster->addWidget(m_name, 1, 1);
    raster->addWidget(suchen, 1, 2);

    auto* hinweis = new QLabel(M::hinweis(), this);
    hinweis->setObjectName(u"LabelInfo"_s);
    hinweis->setWordWrap(true);
    hinweis->setFrameShape(QFrame::StyledPanel);
    hinweis->setMargin(6);
    // Rows 2, 4 and 11 stay empty with a minimum height of 6 pixels, separating the blocks. The
    // hint spans all three columns of row 3.
    raster->setRowMinimumHeight(2, 6);
    raster->addWidget(hinweis, 3, 0, 1, 3);

    // The label across the width, under its caption; then the access data.
    raster->setRowMinimumHeight(4, 6);
    raster->addWidget(beschriftung(u"Bezeichnung der Datei (bis zu 50 Zeichen)"_s, m_bezeichnung), 5, 0, 1, 3);
    raster->addWidget(m_bezeichnung, 6, 0, 1, 3);
    raster->addWidget(beschriftung(u"Benutzername"_s, m_benutzer), 7, 0);
    raster->addWidget(m_benutzer, 7, 1, 1, 2);
    raster->addWidget(beschriftung(u"Master-Passwort"_s, m_kennwort[0]), 8, 0);
    raster->addWidget(m_kennwort[0], 8, 1, 1, 2);
    raster->addWidget(beschriftung(u"Bestätigung"_s, m_kennwort[1]), 9, 0);
    raster->addWidget(m_kennwort[1], 9, 1, 1, 2);

    m_verschluesseln = new QCheckBox(u"Datei verschlüsseln (empfohlen)"_s, this);
    m_verschluesseln->setObjectName(u"Check_Verschluesseln"_s);
    raster->addWidget(m_verschluesseln, 10, 1, 1, 2);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(okay);
    knoepfe->addWidget(abbruch);
    raster->setRowMinimumHeight(11, 6);
    raster->addLayout(knoepfe, 12, 0, 1, 3);

    // m_fokus is indexed by the model's Fokus: 0 is the search button, 1 the label, 2 the user
    // name, 3 and 4 the passwords and 5 the okay button. darstellen and the event filter both rely
    // on this order.
    m_fokus = {suchen, m_bezeichnung, m_benutzer, m_kennwort[0], m_kennwort[1], okay};
    // The tab chain starts at the search button and runs through the checkbox and both buttons.
    // The read-only path and name fields come last.
    QWidget* vorher = suchen;
    for (QWidget* naechstes : std::initializer_list<QWidget*>{m_bezeichnung, m_benutzer, m_kennwort[0], m_kennwort[1],
                                                              m_verschluesseln, okay, abbruch, m_pfad, m_name}) {
        setTabOrder(vorher, naechstes);
        vorher = naechstes;
    }

    // Enter in the input fields goes to the model (the filter below); on a button it presses it.
    suchen->setAutoDefault(true);
    okay->setAutoDefault(true);
    abbruch->setAutoDefault(true);
    // Slots 1 to 4 of m_fokus are the editable fields, and only they get the Enter filter. The
    // buttons keep their own Enter handling.
    for (std::size_t i = 1; i <= 4; ++i)
        m_fokus[i]->installEventFilter(this);

    // textEdited fires only on user edits, not on setText, so text written back by darstellen is
    // not sent to the model again.
    connect(m_bezeichnung, &QLineEdit::textEdited, this, [this](const QString& t) { m_modell.bezeichnungSetzen(t); });
    connect(m_benutzer, &QLineEdit::textEdited, this, [this](const QString& t) { m_modell.nameSetzen(t); });
    for (int i = 0; i < 2; ++i)
        connect(m_kennwort[std::size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            // After each password edit, the checkbox's checked and enabled state is read again
            // from the model.
            m_modell.kennwortSetzen(i, t);
            verschluesselnDarstellen();
        });
    // clicked is not emitted by setChecked, so redrawing the box does not feed back into the
    // model. Afterwards the box shows the model's verschluesseln, not the raw click.
    connect(m_verschluesseln, &QCheckBox::clicked, this, [this](bool an) {
        m_modell.Check_Verschluesseln = an;
        verschluesselnDarstellen();
    });
    connect(suchen, &QPushButton::clicked, this, [this] {
        m_modell.cmdDateiSuchen();
        weiter();
    });
    connect(okay, &QPushButton::clicked, this, [this] {
        m_modell.cmdOkay();
        weiter();
    });
    connect(abbruch, &QPushButton::clicked, this, [this] {
        m_modell.cmdAbbruch();
        weiter();
    });
}

// Only a hidden window becoming visible gets the on-top setting and fresh contents. This happens
// before the base class shows it, and repeated calls while visible change nothing.
void NeueDateiFenster::setVisible(bool sichtbar)
{
    if (sichtbar && !isVisible()) {
        gui::obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
        darstellen();
    }
    QDialog::setVisible(sichtbar);
}

void NeueDateiFenster::weiter()
{
    // While the model is still open, the window shows its new state and stays up. Once the model
    // is closed, angenommen decides between accept and reject.
    if (!m_modell.geschlossen()) {
        darstellen();
        return;
    }
    if (m_modell.angenommen())
        accept();
    else
        reject();
}

void NeueDateiFenster::darstellen()
{
    // Every model text is copied into its field, then the checkbox is set. The model's fokus, 0 to
    // 5, picks the m_fokus control that gets the focus.
    textSetzen(m_pfad, m_modell.txt_DateiPfad);
    textSetzen(m_name, m_modell.txt_DateiName);
    textSetzen(m_bezeichnung, m_modell.txt_Bezeichnung);
    textSetzen(m_benutzer, m_modell.txt_Name);
    for (std::size_t i = 0; i < m_kennwort.size(); ++i)
        textSetzen(m_kennwort[i], m_modell.txt_Kennwort[i]);
    verschluesselnDarstellen();
    m_fokus[std::size_t(m_modell.fokus)]->setFocus();
    // Selecting after the focus move leaves the whole label marked, ready to be overwritten.
    if (m_modell.bezeichnungMarkiert)
        m_bezeichnung->selectAll();
}

void NeueDateiFenster::verschluesselnDarstellen()
{
    m_verschluesseln->setChecked(m_modell.verschluesseln());
    m_verschluesseln->setEnabled(m_modell.verschluesselnMoeglich());
}

bool NeueDateiFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        // Only Return or Enter on a control in m_fokus is handled. Its slot index goes to the
        // model as Fokus, the window redraws, and returning true swallows the key so no default
        // button fires.
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            for (std::size_t i = 0; i < m_fokus.size(); ++i) {
                if (m_fokus[i] == objekt) {
                    m_modell.enter(Fokus(i));
                    darstellen();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace gui
