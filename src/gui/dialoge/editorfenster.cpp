/*
 * Builds the entry editor dialog and keeps it in step with a dialoge::EditorModell held by
 * reference. Every user edit is passed to the model at once, and after a button or Enter the
 * window redraws itself from the model's fields through darstellen. m_felder lists the input
 * widgets in the model's Feld order; the Tab chain, restoring focus and the Enter handling all
 * index by it. darstellen writes only values that differ and blocks signals while writing, so a
 * redraw is not fed back into the model. weiter either redraws or closes with accept or reject, as
 * the model's geschlossen and gespeichert say.
 */
#include "editorfenster.h"

#include "gui/anzeigeschrift.h"
#include "gui/dialoge/fensterhilfen.h"
#include "gui/dialoge/knopfbilder.h"
#include "gui/dialoge/staerkebalken.h"
#include "gui/kennwortfeld.h"
#include "gui/titelband.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

constexpr int FeldBreite = 230; // pixels: a label of about 30 characters shows whole
constexpr int MarkeGroesse = 20;

// Icon-only tool button: the tooltip text also becomes the accessible name, so a screen reader has
// a label for a button without text.
QToolButton* bildKnopf(const QString& name, const QIcon& bild, const QString& tipp, QWidget* eltern)
{
    auto* k = new QToolButton(eltern);
    k->setObjectName(name);
    k->setIcon(bild);
    k->setIconSize(QSize(18, 18));
    k->setToolTip(tipp);
    k->setAccessibleName(tipp);
    return k;
}

// The minimum width matches the line edits, so the right column lines up with the left one.
QComboBox* auswahlFeld(const QString& name, QWidget* eltern)
{
    auto* c = new QComboBox(eltern);
    c->setObjectName(name);
    c->setEditable(true);
    // Typed text is the field's value, not a new choice.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(FeldBreite);
    c->setMaxVisibleItems(15);
    return c;
}

} // namespace

// The model is held by reference and every slot calls into it, so it must outlive the window.
EditorFenster::EditorFenster(dialoge::EditorModell& modell, QWidget* eltern) : QDialog(eltern), m_modell(modell)
{
    setObjectName(u"EditorBox"_s);
    auto* aussen = new QVBoxLayout(this);
    // With SetFixedSize the dialog takes the layout's size hint and cannot be resized by the user.
    aussen->setSizeConstraint(QLayout::SetFixedSize);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(new app::Titelband(u" Editor"_s, Qt::Horizontal, this));
    auto* raster = new QGridLayout;
    raster->setContentsMargins(14, 8, 14, 14);
    raster->setHorizontalSpacing(16);
    raster->setVerticalSpacing(3);
    aussen->addLayout(raster);

    // Each line edit is capped at the model's FeldLaenge, so typing can never produce text longer
    // than the model keeps.
    for (std::size_t i = 0; i < m_eingabe.size(); ++i) {
        m_eingabe[i] = new QLineEdit(this);
        m_eingabe[i]->setObjectName(u"Eingabe_%1"_s.arg(i));
        m_eingabe[i]->setMaxLength(dialoge::EditorModell::FeldLaenge);
        m_eingabe[i]->setMinimumWidth(FeldBreite);
    }
    m_eingabe[5]->hide(); // takes no part in input
    // The notes field is the model's slot 6. Tab leaves it instead of inserting a tab, and its
    // height is four text lines plus 12 pixels for frame and margins.
    m_notizen = new QPlainTextEdit(this);
    m_notizen->setObjectName(u"Eingabe_6"_s);
    m_notizen->setTabChangesFocus(true);
    m_notizen->setMinimumWidth(FeldBreite);
    m_notizen->setFixedHeight(m_notizen->fontMetrics().lineSpacing() * 4 + 12);
    m_kategorie = auswahlFeld(u"Combo_Kategorie"_s, this);
    m_kategorie->addItems(m_modell.kategorien);
    // The category line edit's palette is saved before any red is applied; kategorieDarstellen
    // starts from this copy each time, so removing the mark restores the original colours.
    m_kategorieNormal = m_kategorie->lineEdit()->palette();
    m_email = auswahlFeld(u"Combo_Email"_s, this);
    QFont fett = m_eingabe[0]->font();
    fett.setBold(true);
    m_eingabe[0]->setFont(fett);

    // Makes a caption tied to its field with setBuddy, with top padding only.
    const auto beschriftung = [this](const QString& text, QWidget* feld) {
        auto* l = new QLabel(text, this);
        l->setBuddy(feld);
        // The text field inside an editable combo box has the keyboard: a screen reader reads it
        // by the same caption.
        if (auto* kombi = qobject_cast<QComboBox*>(feld); kombi && kombi->lineEdit())
            kombi->lineEdit()->setAccessibleName(QString(text).remove(u'&'));
        l->setContentsMargins(0, 5, 0, 0); // apart from the field above, close to its own
        return l;
    };

    // "letzte Bearbeitung" and the date
    auto* datumZeile = new QHBoxLayout;
    datumZeile->setSpacing(8);
    datumZeile->addWidget(new QLabel(u"letzte Bearbeitung"_s, this));
    m_datum = new QLabel(this);
    m_datum->setObjectName(u"txt_Datum"_s);
    QFont datumSchrift = m_datum->font();
    datumSchrift.setBold(true);
    m_datum->setFont(datumSchrift);
    datumZeile->addWidget(m_datum);
    datumZeile->addStretch(1);
    // Row 0 spans both columns; row 1 stays empty, and the captions start in row 2.
    raster->addLayout(datumZeile, 0, 0, 1, 2);

    // Label / category, user name / password, customer number / e-mail.
    raster->addWidget(beschriftung(u"Bezeichnung"_s, m_eingabe[0]), 2, 0);
    raster->addWidget(beschriftung(u"Kategorie"_s, m_kategorie), 2, 1);
    raster->addWidget(m_eingabe[0], 3, 0);
    raster->addWidget(m_kategorie, 3, 1);
    raster->addWidget(beschriftung(u"Benutzername"_s, m_eingabe[1]), 4, 0);
    // The password's strength to the right of its caption.
    m_staerke = new StaerkeBalken(this);
    // The caption "Passwort" on the left, the strength bar pushed to the right and aligned with
    // the caption's baseline.
    auto* passwortKopf = new QHBoxLayout;
    passwortKopf->addWidget(beschriftung(u"Passwort"_s, m_eingabe[2]));
    passwortKopf->addStretch(1);
    passwortKopf->addWidget(m_staerke, 0, Qt::AlignBottom);
    raster->addLayout(passwortKopf, 4, 1);
    raster->addWidget(m_eingabe[1], 5, 0);
    auto* codieren = bildKnopf(u"cmd_Codieren"_s, augeSymbol(), u"Passwort anzeigen oder verbergen"_s, this);
    auto* generator = bildKnopf(u"cmd_Generator"_s, wuerfelSymbol(), u"Passwort erzeugen"_s, this);
    // The password field takes all spare width; the show/hide and generator buttons keep their own
    // size.
    auto* passwortZeile = new QHBoxLayout;
    passwortZeile->setSpacing(3);
    passwortZeile->addWidget(m_eingabe[2], 1);
    passwortZeile->addWidget(codieren);
    passwortZeile->addWidget(generator);
    raster->addLayout(passwortZeile, 5, 1);
    raster->addWidget(beschriftung(u"Kundennummer"_s, m_eingabe[3]), 6, 0);
    raster->addWidget(beschriftung(u"Emailadresse"_s, m_email), 6, 1);
    raster->addWidget(m_eingabe[3], 7, 0);
    raster->addWidget(m_email, 7, 1);

    // The prefix button, the web address across both columns, the mark.
    raster->addWidget(beschriftung(u"Webseite"_s, m_eingabe[4]), 8, 0);
    auto* http = bildKnopf(u"cmd_http"_s, weltSymbol(), u"„http://www.“ an Anfang setzen"_s, this);
    m_status = new QLabel(this);
    m_status->setObjectName(u"Image_Status"_s);
    m_status->setFixedSize(MarkeGroesse, MarkeGroesse);
    auto* webZeile = new QHBoxLayout;
    webZeile->setSpacing(3);
    webZeile->addWidget(http);
    webZeile->addWidget(m_eingabe[4], 1);
    webZeile->addWidget(m_status);
    // The web row spans both columns: prefix button, the address field stretched, then the
    // fixed-size status mark.
    raster->addLayout(webZeile, 9, 0, 1, 2);

    // The notes with the two check boxes to their right.
    raster->addWidget(beschriftung(u"sonstiges (max150 Zeichen)"_s, m_notizen), 10, 0);
    raster->addWidget(m_notizen, 11, 0);
    m_checkNew = new QCheckBox(u"weitere Eingaben vornehmen"_s, this);
    m_checkNew->setObjectName(u"Check_New"_s);
    m_checkPasswort = new QCheckBox(u"Passwort als Klartext starten"_s, this);
    m_checkPasswort->setObjectName(u"Check_Passwort"_s);
    auto* checkSpalte = new QVBoxLayout;
    checkSpalte->addWidget(m_checkNew);
    checkSpalte->addWidget(m_checkPasswort);
    checkSpalte->addStretch(1);
    raster->addLayout(checkSpalte, 11, 1);

    auto* speichern = new QPushButton(u"Angaben speichern"_s, this);
    speichern->setObjectName(u"cmd_Save"_s);
    auto* abbruch = new QPushButton(u"Abbruch"_s, this);
    abbruch->setObjectName(u"cmd_Abbruch"_s);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(speichern);
    knoepfe->addWidget(abbruch);
    // Row 12 is left empty with a minimum height of 8 pixels as a gap above the buttons.
    raster->setRowMinimumHeight(12, 8);
    raster->addLayout(knoepfe, 13, 0, 1, 2);

    // The order must match dialoge::EditorModell::Feld, because darstellen and eventFilter convert
    // between an index here and a Feld. For example, index 3 is the password field m_eingabe[2],
    // and index 5 is the e-mail combo box.
    m_felder = {m_eingabe[0], m_kategorie, m_eingabe[1], m_eingabe[2], m_eingabe[3], m_email, m_eingabe[4], m_notizen};
    for (std::size_t i = 1; i < m_felder.size(); ++i)
        setTabOrder(m_felder[i - 1], m_felder[i]);
    // After the notes, Tab goes to the check boxes and push buttons, and only then to the three
    // icon buttons, so they do not interrupt the chain through the fields.
    QWidget* vorher = m_notizen;
    for (QWidget* naechstes :
         std::initializer_list<QWidget*>{m_checkNew, m_checkPasswort, speichern, abbruch, codieren, generator, http}) {
        setTabOrder(vorher, naechstes);
        vorher = naechstes;
    }

    // Enter in the fields goes to the model (the filter below); on a focused button it presses it.
    speichern->setAutoDefault(true);
    abbruch->setAutoDefault(true);
    // The filter goes on each field and also on the inner line edits of both combo boxes, because
    // key presses arrive at the line edit that holds the focus, not at the combo box.
    for (QWidget* feld : m_felder)
        feld->installEventFilter(this);
    m_kategorie->lineEdit()->installEventFilter(this);
    m_email->lineEdit()->installEventFilter(this);

    // These line edits report to eingabeSetzen under their own index. textEdited fires only on
    // user input, not on the setText in darstellen, so a redraw does not come back here. The
    // strength bar is refreshed after each edit.
    for (int i : {0, 1, 2, 3, 5})
        connect(m_eingabe[std::size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            m_modell.eingabeSetzen(i, t);
            m_staerke->anzeigen(m_modell.staerke());
        });
    // The web address goes to its own model method, and only the status mark is redrawn.
    connect(m_eingabe[4], &QLineEdit::textEdited, this, [this](const QString& t) {
        m_modell.webseiteGeaendert(t);
        markeDarstellen();
    });
    // textChanged also fires on programmatic changes, which is why darstellen and the truncation
    // below block this widget's signals.
    connect(m_notizen, &QPlainTextEdit::textChanged, this, [this] {
        m_modell.eingabeSetzen(6, m_notizen->toPlainText());
        if (m_notizen->toPlainText() != m_modell.Eingabe[6]) {
            // Longer than the field takes (pasted): cut as the model did.
            const QSignalBlocker sperre(m_notizen);
            m_notizen->setPlainText(m_modell.Eingabe[6]);
            m_notizen->moveCursor(QTextCursor::End);
        }
    });
    // editTextChanged also fires on setEditText, so darstellen blocks the combo box's signals
    // before writing to it.
    connect(m_kategorie, &QComboBox::editTextChanged, this, [this](const QString& t) {
        m_modell.kategorieSetzen(t);
        kategorieDarstellen();
    });
    connect(m_email, &QComboBox::editTextChanged, this, [this](const QString& t) {
        m_modell.emailSetzen(t);
        m_staerke->anzeigen(m_modell.staerke());
    });
    // clicked fires only on user action, not on the setChecked calls in darstellen.
    connect(m_checkNew, &QCheckBox::clicked, this, [this](bool an) { m_modell.checkNewGeklickt(an); });
    connect(m_checkPasswort, &QCheckBox::clicked, this, [this](bool an) { m_modell.checkPasswortGeklickt(an); });
    // A command can change several fields at once, so each tool button is followed by a full
    // redraw.
    connect(codieren, &QToolButton::clicked, this, [this] {
        m_modell.cmdCodieren();
        darstellen();
    });
    connect(generator, &QToolButton::clicked, this, [this] {
        m_modell.cmdGenerator();
        darstellen();
    });
    connect(http, &QToolButton::clicked, this, [this] {
        m_modell.cmdHttp();
        darstellen();
    });
    // Save and cancel both go through weiter, so the window closes only when the model reports it
    // is closed.
    connect(speichern, &QPushButton::clicked, this, [this] {
        m_modell.cmdSave();
        weiter();
    });
    connect(abbruch, &QPushButton::clicked, this, [this] {
        m_modell.cmdAbbruch();
        weiter();
    });
}

// The block runs only when a hidden window is being shown, so repeated show calls do not activate
// the model again. The model is activated first so that darstellen shows its new state. The
// topmost flag is set before QDialog::setVisible, because changing window flags on a visible
// window hides it.
void EditorFenster::setVisible(bool sichtbar)
{
    if (sichtbar && !isVisible()) {
        m_modell.aktivieren();
        anzeigeSchriftAnwenden(*this);
        gui::obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
        darstellen();
    }
    QDialog::setVisible(sichtbar);
}

// If the model is still open, the window shows its new state and stays open.
void EditorFenster::weiter()
{
    if (!m_modell.geschlossen()) {
        darstellen();
        return;
    }
    // Gespeichert ends the dialog with accept, anything else with reject, so the caller can tell a
    // save from a cancel by the dialog's result.
    if (m_modell.gespeichert())
        accept();
    else
        reject();
}

// Copies the whole model state into the widgets: texts, combo boxes, echo mode, font and colour of
// the label field, check boxes, status mark, strength bar and focus.
void EditorFenster::darstellen()
{
    setWindowTitle(m_modell.titel);
    m_datum->setText(m_modell.txt_Datum);
    // textSetzen leaves unchanged fields alone, so the caret and selection in them stay where they
    // were.
    for (std::size_t i = 0; i < m_eingabe.size(); ++i)
        textSetzen(m_eingabe[i], m_modell.Eingabe[i]);
    if (m_notizen->toPlainText() != m_modell.Eingabe[6]) {
        const QSignalBlocker sperre(m_notizen);
        m_notizen->setPlainText(m_modell.Eingabe[6]);
    }
    {
        const QSignalBlocker sperre(m_kategorie);
        // Without the blocker, setEditText would emit editTextChanged and call kategorieSetzen
        // again.
        if (m_kategorie->currentText() != m_modell.Combo_Kategorie)
            m_kategorie->setEditText(m_modell.Combo_Kategorie);
    }
    kategorieDarstellen();
    {
        const QSignalBlocker sperre(m_email);
        QStringList vorhanden;
        for (int i = 0; i < m_email->count(); ++i)
            vorhanden << m_email->itemText(i);
        // The e-mail list is rebuilt only when its items differ from emailAuswahl. clear also
        // empties the edit text, which the check below then restores from Combo_Email.
        if (vorhanden != m_modell.emailAuswahl) {
            m_email->clear();
            m_email->addItems(m_modell.emailAuswahl);
        }
        if (m_email->currentText() != m_modell.Combo_Email)
            m_email->setEditText(m_modell.Combo_Email);
    }
    // The echo mode is touched only when it disagrees with passwortKlartext; masking goes through
    // plattform::maskieren instead of setting Password directly.
    if ((m_eingabe[2]->echoMode() == QLineEdit::Normal) != m_modell.passwortKlartext) {
        if (m_modell.passwortKlartext)
            m_eingabe[2]->setEchoMode(QLineEdit::Normal);
        else
            plattform::maskieren(*m_eingabe[2]);
    }
    // Bold under the option, and like every field when the display font is bold.
    QFont schrift = m_eingabe[0]->font();
    schrift.setBold(m_modell.bezeichnungFett || anzeigeSchrift().bold());
    m_eingabe[0]->setFont(schrift);
    // Black text, or pure blue when the model's bezeichnungBlau is set.
    QPalette farben = m_eingabe[0]->palette();
    farben.setColor(QPalette::Text, m_modell.bezeichnungBlau ? QColor(0, 0, 255) : QColor(0, 0, 0));
    m_eingabe[0]->setPalette(farben);
    m_checkNew->setVisible(m_modell.Check_New_sichtbar);
    m_checkNew->setChecked(m_modell.Check_New);
    m_checkPasswort->setChecked(m_modell.Check_Passwort);
    markeDarstellen();
    m_staerke->anzeigen(m_modell.staerke());
    // fokus indexes m_felder by the Feld order; with cursorAmEnde the caret of a line edit moves
    // to the end without selecting (end(false)).
    if (m_modell.fokus != Feld::Keins) {
        QWidget* feld = m_felder[std::size_t(m_modell.fokus)];
        feld->setFocus();
        if (auto* zeile = qobject_cast<QLineEdit*>(feld); zeile && m_modell.cursorAmEnde)
            zeile->end(false);
    }
}

// Shows a tick, a cross or nothing, as Image_Status says; the tooltip is set in every case, also
// when the mark is empty.
void EditorFenster::markeDarstellen()
{
    using Marke = dialoge::EditorModell::Marke;
    switch (m_modell.Image_Status) {
    case Marke::Keine:
        m_status->clear();
        break;
    case Marke::Okay:
        m_status->setPixmap(hakenBild(MarkeGroesse));
        break;
    case Marke::Ungueltig:
        m_status->setPixmap(kreuzBild(MarkeGroesse));
        break;
    }
    m_status->setToolTip(m_modell.statusTooltip);
}

// Starts from the saved palette each time, so the base turns red only while kategorieRot holds and
// returns to normal otherwise.
void EditorFenster::kategorieDarstellen()
{
    QPalette farben = m_kategorieNormal;
    if (m_modell.kategorieRot)
        farben.setColor(QPalette::Base, QColor(255, 0, 0));
    m_kategorie->lineEdit()->setPalette(farben);
}

// Only Return and Enter are handled. Key presses on the combo boxes' inner line edits are mapped
// back to the combo box so the lookup in m_felder finds it. A matching field is reported to the
// model and the event is consumed, so no default button fires; for other widgets and keys the
// event passes on.
bool EditorFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            QObject* feld = objekt == m_kategorie->lineEdit() ? m_kategorie
                            : objekt == m_email->lineEdit()   ? m_email
                                                              : objekt;
            for (std::size_t i = 0; i < m_felder.size(); ++i) {
                if (m_felder[i] == feld) {
                    m_modell.enter(Feld(i));
                    weiter();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace gui
