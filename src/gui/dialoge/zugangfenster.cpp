/*
 * Builds the window for changing the file's access data and keeps it in step with ZugangModell.
 * Edits and clicks go to the model, and darstellen copies texts, checkbox and focus back. weiter
 * closes with accept or reject once the model is closed. Enter in any of the five fields is caught
 * by the event filter and passed on as the model's enter step for that field.
 */
#include "zugangfenster.h"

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

constexpr int FeldBreite = 260; // pixels: a label of 50 characters shows nearly whole

} // namespace

ZugangFenster::ZugangFenster(dialoge::ZugangModell& modell, QWidget* eltern) : QDialog(eltern), m_modell(modell)
{
    using M = dialoge::ZugangModell;
    setWindowTitle(u"Zugangsdaten ändern"_s);
    setObjectName(u"KennwortAendern"_s);
    auto* aussen = new QVBoxLayout(this);
    aussen->setSizeConstraint(QLayout::SetFixedSize);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(new app::Titelband(u" Zugangsdaten"_s, Qt::Horizontal, this));
    auto* raster = new QGridLayout;
    raster->setContentsMargins(14, 8, 14, 14);
    raster->setHorizontalSpacing(10);
    raster->setVerticalSpacing(6);
    aussen->addLayout(raster);

    // One row per field, in the order of the model's Fokus. Masked rows hide what is typed.
    struct Zeile
    {
        QString name;
        QString beschriftung;
        int laenge;
        bool maskiert;
    };
    const Zeile zeilen[] = {{u"txt_Bezeichnung"_s, u"Bezeichnung der Datei"_s, M::BezeichnungLaenge, false},
                            {u"txt_Name"_s, u"Benutzername"_s, M::ZugangLaenge, false},
                            {u"txt_KennwortAlt"_s, u"altes Master-Passwort"_s, M::ZugangLaenge, true},
                            {u"txt_Kennwort_0"_s, u"neues Passwort"_s, M::ZugangLaenge, true},
                            {u"txt_Kennwort_1"_s, u"Bestätigung"_s, M::ZugangLaenge, true}};
    for (std::size_t i = 0; i < m_felder.size(); ++i) {
        auto* f = new QLineEdit(this);
        f->setObjectName(zeilen[i].name);
        f->setMaxLength(zeilen[i].laenge);
        f->setMinimumWidth(FeldBreite);
        if (zeilen[i].maskiert)
            plattform::maskieren(*f);
        auto* l = new QLabel(zeilen[i].beschriftung, this);
        l->setBuddy(f);
        // The old password apart from the file's data above it and the new password below it.
        const int zeile = int(i) + (i >= 2 ? 1 : 0) + (i >= 3 ? 1 : 0);
        raster->addWidget(l, zeile, 0);
        raster->addWidget(f, zeile, 1);
        m_felder[i] = f;
        f->installEventFilter(this);
    }
    raster->setRowMinimumHeight(2, 6);
    raster->setRowMinimumHeight(4, 6);

    auto* okay = new QPushButton(u"Übernehmen"_s, this);
    okay->setObjectName(u"cmd_Okay"_s);
    auto* abbruch = new QPushButton(u"&Abbrechen"_s, this);
    abbruch->setObjectName(u"cmd_Abbruch"_s);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(okay);
    knoepfe->addWidget(abbruch);
    m_verschluesseln = new QCheckBox(u"Datei verschlüsseln (empfohlen)"_s, this);
    m_verschluesseln->setObjectName(u"Check_Verschluesseln"_s);
    // The checkbox sits under the fields in row 7. Row 8 is a gap, and the buttons take row 9
    // across both columns.
    raster->addWidget(m_verschluesseln, 7, 1);
    raster->setRowMinimumHeight(8, 6);
    raster->addLayout(knoepfe, 9, 0, 1, 2);

    // Slots 0 to 4 are the fields and slot 5 is "Übernehmen". The tab chain follows this order,
    // then puts the checkbox between the last field and "Übernehmen" and ends at "Abbrechen".
    m_fokus = {m_felder[0], m_felder[1], m_felder[2], m_felder[3], m_felder[4], okay};
    for (std::size_t i = 1; i < m_fokus.size(); ++i)
        setTabOrder(m_fokus[i - 1], m_fokus[i]);
    setTabOrder(m_felder[4], m_verschluesseln);
    setTabOrder(m_verschluesseln, okay);
    setTabOrder(okay, abbruch);
    // Enter in the fields goes to the model (the filter below); on a button it presses it.
    okay->setAutoDefault(true);
    abbruch->setAutoDefault(true);

    // textEdited fires only on user edits, so text written back by darstellen does not reach the
    // model again.
    connect(m_felder[0], &QLineEdit::textEdited, this, [this](const QString& t) { m_modell.bezeichnungSetzen(t); });
    connect(m_felder[1], &QLineEdit::textEdited, this, [this](const QString& t) { m_modell.nameSetzen(t); });
    connect(m_felder[2], &QLineEdit::textEdited, this, [this](const QString& t) { m_modell.kennwortAltSetzen(t); });
    for (int i = 0; i < 2; ++i)
        connect(m_felder[std::size_t(3 + i)], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            m_modell.kennwortSetzen(i, t);
            verschluesselnDarstellen();
        });
    // setChecked emits no clicked signal, so redrawing the box does not feed back into the model.
    // The box then shows whatever the model holds.
    connect(m_verschluesseln, &QCheckBox::clicked, this, [this](bool an) {
        m_modell.Check_Verschluesseln = an;
        verschluesselnDarstellen();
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

void ZugangFenster::setVisible(bool sichtbar)
{
    // Only a hidden window becoming visible gets the on-top setting and fresh contents, before the
    // base class shows it.
    if (sichtbar && !isVisible()) {
        gui::obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
        darstellen();
    }
    QDialog::setVisible(sichtbar);
}

void ZugangFenster::weiter()
{
    // While the model is still open, the window redraws and stays up.
    if (!m_modell.geschlossen()) {
        darstellen();
        return;
    }
    if (m_modell.angenommen())
        accept();
    else
        reject();
}

void ZugangFenster::darstellen()
{
    textSetzen(m_felder[0], m_modell.txt_Bezeichnung);
    textSetzen(m_felder[1], m_modell.txt_Name);
    textSetzen(m_felder[2], m_modell.txt_KennwortAlt);
    textSetzen(m_felder[3], m_modell.txt_Kennwort[0]);
    textSetzen(m_felder[4], m_modell.txt_Kennwort[1]);
    verschluesselnDarstellen();
    // The model's fokus, 0 to 5, indexes m_fokus.
    m_fokus[std::size_t(m_modell.fokus)]->setFocus();
}

void ZugangFenster::verschluesselnDarstellen()
{
    m_verschluesseln->setChecked(m_modell.verschluesseln());
    m_verschluesseln->setEnabled(m_modell.verschluesselnMoeglich());
}

bool ZugangFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            // The search covers only m_felder, so Enter on a button is left to that button. The
            // field's index goes to the model as Fokus, and returning true swallows the key so no
            // default button fires.
            for (std::size_t i = 0; i < m_felder.size(); ++i) {
                if (m_felder[i] == objekt) {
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
