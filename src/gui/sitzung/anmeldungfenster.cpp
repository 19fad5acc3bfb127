/*
 * Login dialog that keeps AnmeldungModell as the source of truth. User edits are pushed into the
 * model one by one, and darstellen copies the model back into the widgets and puts the focus where
 * the model says. The Login button and Enter in the password field both call okay, which runs
 * cmdOkay and then accepts the dialog only when the model reports itself closed. Enter in the name
 * field goes to enterImNamen instead, through the event filter.
 */
#include "anmeldungfenster.h"

#include "gui/kennwortfeld.h"
#include "gui/titelband.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace sitzung {

AnmeldungFenster::AnmeldungFenster(AnmeldungModell& modell, QWidget* eltern) : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Anmeldung"_s);
    setObjectName(u"Anmeldung"_s);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(new app::Titelband(u" Anmeldung"_s, Qt::Horizontal, this));
    auto* raster = new QGridLayout;
    raster->setContentsMargins(14, 10, 14, 14);
    aussen->addLayout(raster);

    m_name = new QLineEdit(this);
    m_name->setObjectName(u"Text_LogInName"_s);
    // Both fields cut input at the model's MaxLaenge, so the model never receives a longer text
    // from them.
    m_name->setMaxLength(AnmeldungModell::MaxLaenge);
    m_kennwort = new QLineEdit(this);
    m_kennwort->setObjectName(u"Text_LogInKennwort"_s);
    m_kennwort->setMaxLength(AnmeldungModell::MaxLaenge);
    plattform::maskieren(*m_kennwort);
    m_merken = new QCheckBox(u"Benutzername merken"_s, this);
    m_merken->setObjectName(u"Check_LastName"_s);
    m_okay = new QPushButton(u"Login"_s, this);
    m_okay->setObjectName(u"cmd_Okay"_s);
    auto* abbruch = new QPushButton(u"&Abbrechen"_s, this);
    abbruch->setObjectName(u"cmd_Abbruch"_s);

    auto* nameLabel = new QLabel(u"Benutzername"_s, this);
    nameLabel->setBuddy(m_name);
    auto* kennwortLabel = new QLabel(u"Master-Passwort"_s, this);
    kennwortLabel->setBuddy(m_kennwort);
    raster->addWidget(nameLabel, 2, 0);
    raster->addWidget(m_name, 2, 1, 1, 2);
    raster->addWidget(kennwortLabel, 3, 0);
    raster->addWidget(m_kennwort, 3, 1, 1, 2);
    raster->addWidget(m_merken, 4, 1, 1, 2);
    raster->addWidget(m_okay, 5, 1);
    raster->addWidget(abbruch, 5, 2);
    m_name->setMinimumWidth(220);

    // Enter in the two fields follows the model (the filter below). Elsewhere Enter works as on
    // every desktop: on a focused button it presses that button, on the check box it presses
    // "Login", the dialog's default button.
    m_okay->setAutoDefault(true);
    abbruch->setAutoDefault(true);
    m_okay->setDefault(true);
    m_name->installEventFilter(this);
    m_kennwort->installEventFilter(this);

    // textEdited fires only for the user's edits, not for setText in darstellen, so refilling the
    // fields does not call nameSetzen or kennwortSetzen again.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_modell.nameSetzen(t); });
    connect(m_kennwort, &QLineEdit::textEdited, this, [this](const QString& t) { m_modell.kennwortSetzen(t); });
    // toggled also fires when darstellen calls setChecked, which then writes back the value the
    // model already holds.
    connect(m_merken, &QCheckBox::toggled, this, [this](bool an) { m_modell.Check_LastName = an; });
    connect(m_okay, &QPushButton::clicked, this, &AnmeldungFenster::okay);
    // Cancel tells the model first, then closes the dialog as rejected.
    connect(abbruch, &QPushButton::clicked, this, [this] {
        m_modell.cmdAbbruch();
        reject();
    });
}

void AnmeldungFenster::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // The model is shown on every show, after the base class, so the fields are filled and the
    // focus is set once the widgets are visible.
    darstellen();
}

void AnmeldungFenster::darstellen()
{
    // The fields are overwritten with the model's values, the password included, discarding
    // anything that did not reach the model.
    m_name->setText(m_modell.Text_LogInName);
    m_kennwort->setText(m_modell.Text_LogInKennwort);
    m_merken->setChecked(m_modell.Check_LastName);
    switch (m_modell.fokus) {
    case AnmeldungModell::Fokus::Name:
        m_name->setFocus();
        break;
    case AnmeldungModell::Fokus::Kennwort:
        m_kennwort->setFocus();
        break;
    case AnmeldungModell::Fokus::Okay:
        m_okay->setFocus();
        break;
    }
}

void AnmeldungFenster::okay()
{
    m_modell.cmdOkay();
    // Closes only when the model says so; otherwise the widgets are refilled so that any change
    // the model made to the texts or the focus shows.
    if (m_modell.geschlossen()) {
        accept();
        return;
    }
    darstellen();
}

bool AnmeldungFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            // Enter in the name field lets the model decide what happens, then shows its new
            // state; Enter in the password field acts as Login.
            if (objekt == m_name) {
                m_modell.enterImNamen();
                darstellen();
            } else {
                okay();
            }
            // Consuming the key keeps QDialog's default-button handling from pressing Login a
            // second time.
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace sitzung
