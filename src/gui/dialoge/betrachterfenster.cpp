/*
 * Builds a fixed-size dialog that shows one entry read-only and forwards its buttons to
 * BetrachterModell. The constructor creates eight captioned fields in a grid, with copy buttons, a
 * toggle that shows or hides the password, a web button, "Eintippen" and "zurück". It then calls
 * darstellen, which copies the model's Info texts and passwortSichtbar into the widgets. The
 * password toggle calls the model first and then darstellen again, so the widgets always follow
 * the model's state rather than their own.
 */
#include "betrachterfenster.h"

#include "gui/anzeigeschrift.h"
#include "gui/dialoge/knopfbilder.h"
#include "gui/kennwortfeld.h"
#include "gui/titelband.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

// Index of the multi-line field; the loop runs 0..7, so the eight captions and fields match one
// for one.
constexpr int Sonstiges = 7;

// The caption above each field, by field.
const std::array<QString, 8> Ueberschriften = {u"Bezeichnung"_s,
                                               u"Kategorie"_s,
                                               u"Benutzername"_s,
                                               u"Passwort"_s,
                                               u"Kundennummer"_s,
                                               u"Webadresse"_s,
                                               u"angegebene Emailadresse"_s,
                                               u"sonstiges"_s};

// The label and the category stand out on a light yellow ground.
void hervorheben(QWidget& feld)
{
    QPalette farben = feld.palette();
    farben.setColor(QPalette::Base, QColor(255, 255, 192));
    farben.setColor(QPalette::Text, Qt::black);
    feld.setPalette(farben);
}

} // namespace

BetrachterFenster::BetrachterFenster(dialoge::BetrachterModell& modell, QWidget* eltern)
    : QDialog(eltern), m_modell(modell)
{
    setObjectName(u"Betrachter"_s);
    setWindowTitle(m_modell.titel);
    setWindowFlag(Qt::WindowStaysOnTopHint, m_modell.obenHalten);

    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    // The dialog takes its size from its contents, so the user cannot resize it.
    aussen->setSizeConstraint(QLayout::SetFixedSize);
    aussen->addWidget(new app::Titelband(u" Eintrag Betrachten"_s, Qt::Horizontal, this));
    auto* raster = new QGridLayout;
    raster->setContentsMargins(14, 8, 14, 4);
    raster->setHorizontalSpacing(4);
    raster->setVerticalSpacing(2);
    aussen->addLayout(raster);

    // Each field below its caption; the buttons beside it in two columns: the field's own (show
    // the password, open the web page) and copy.
    const int breite = fontMetrics().averageCharWidth() * 42;
    // Indices below Sonstiges become single-line fields in m_felder; index Sonstiges becomes
    // m_sonstiges.
    for (int i = 0; i <= Sonstiges; ++i) {
        QWidget* feld = nullptr;
        if (i == Sonstiges) {
            m_sonstiges = new QPlainTextEdit(this);
            m_sonstiges->setReadOnly(true);
            // Room for four lines of text plus a margin for the frame.
            m_sonstiges->setFixedHeight(fontMetrics().lineSpacing() * 4 + 10);
            feld = m_sonstiges;
        } else {
            m_felder[std::size_t(i)] = new QLineEdit(this);
            m_felder[std::size_t(i)]->setReadOnly(true);
            feld = m_felder[std::size_t(i)];
        }
        feld->setObjectName(u"Info_%1"_s.arg(i));
        feld->setMinimumWidth(breite);
        auto* ueberschrift = new QLabel(Ueberschriften[std::size_t(i)], this);
        ueberschrift->setBuddy(feld);
        // Each field uses two grid rows. For example, i = 3 puts the caption in row 6 and the
        // field in row 7; column 1 holds the field's own button and column 2 its copy button.
        const int zeile = 2 * i;
        if (i > 0)
            raster->setRowMinimumHeight(zeile, fontMetrics().height() + 6);
        raster->addWidget(ueberschrift, zeile, 0, 1, 3, Qt::AlignBottom);
        raster->addWidget(feld, zeile + 1, 0);
        // Only fields from ErstesKopierbares on get a copy button.
        if (i >= dialoge::BetrachterModell::ErstesKopierbares) {
            QToolButton* kopieren =
                bildKnopf(u"roCommand_%1"_s.arg(i), kopierSymbol(), u"Text in die Zwischenablage kopieren"_s);
            // A screen reader tells the six apart by the field each copies.
            kopieren->setAccessibleName(Ueberschriften[std::size_t(i)] + u" kopieren"_s);
            raster->addWidget(kopieren, zeile + 1, 2, Qt::AlignTop);
            // i is captured by value, so each button copies its own field.
            connect(kopieren, &QToolButton::clicked, this, [this, i] { m_modell.kopieren(i); });
        }
    }
    QFont fett = m_felder[0]->font();
    fett.setBold(true);
    m_felder[0]->setFont(fett);
    hervorheben(*m_felder[0]);
    hervorheben(*m_felder[1]);
    // m_felder must already be filled here, because the password field is looked up by index.
    plattform::maskieren(*m_felder[dialoge::BetrachterModell::PasswortFeld]);

    m_codieren = bildKnopf(u"cmd_Codieren"_s, augeSymbol(), u"Passwort zeigen oder verbergen"_s);
    m_codieren->setCheckable(true);
    raster->addWidget(m_codieren, 2 * dialoge::BetrachterModell::PasswortFeld + 1, 1);
    auto* web = bildKnopf(u"cmd_Web"_s, weltSymbol(), u"Webseite im Browser öffnen"_s);
    raster->addWidget(web, 2 * dialoge::BetrachterModell::WebadresseFeld + 1, 1);

    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    aussen->addSpacing(6);
    aussen->addWidget(linie);
    auto* ende = new QPushButton(u"zurück"_s, this);
    ende->setObjectName(u"cmd_Ende"_s);
    ende->setDefault(true);
    auto* eintippen = new QPushButton(u"Eintippen"_s, this);
    eintippen->setObjectName(u"cmd_Eintippen"_s);
    eintippen->setToolTip(u"Benutzername und Passwort in das Fenster tippen, aus dem Sie kamen"_s);
    auto* unten = new QHBoxLayout;
    unten->setContentsMargins(14, 4, 14, 12);
    unten->addWidget(eintippen);
    unten->addStretch();
    unten->addWidget(ende);
    aussen->addLayout(unten);
    // The keyboard goes through the buttons as they stand, left to right: from "zurück", Tab
    // comes back to the fields first, not to typing.
    QWidget::setTabOrder(eintippen, ende);

    // The model flips the visibility, and then darstellen resets the echo mode and the checked
    // state from it. This overrides the checked state the click toggled by itself.
    connect(m_codieren, &QToolButton::clicked, this, [this] {
        m_modell.cmdCodieren();
        darstellen();
    });
    connect(web, &QToolButton::clicked, this, [this] { m_modell.cmdWeb(); });
    // Both buttons tell the model first and only then close the dialog with accept.
    connect(eintippen, &QPushButton::clicked, this, [this] {
        m_modell.cmdEintippen();
        accept();
    });
    connect(ende, &QPushButton::clicked, this, [this] {
        m_modell.cmdEnde();
        accept();
    });

    anzeigeSchriftAnwenden(*this);
    darstellen();
    // "zurück" is also the default button, so Enter leaves the dialog.
    ende->setFocus();
}

QToolButton* BetrachterFenster::bildKnopf(const QString& name, const QIcon& bild, const QString& hinweis)
{
    auto* knopf = new QToolButton(this);
    knopf->setObjectName(name);
    knopf->setIcon(bild);
    knopf->setToolTip(hinweis);
    knopf->setAccessibleName(hinweis);
    // As high as the fields beside them, and square.
    const int seite = m_felder[0] ? m_felder[0]->sizeHint().height() : fontMetrics().height() + 8;
    knopf->setFixedSize(seite, seite);
    // The icon is 8 px smaller than the button; a 24 px button holds a 16 px icon.
    knopf->setIconSize(QSize(seite - 8, seite - 8));
    return knopf;
}

void BetrachterFenster::darstellen()
{
    for (std::size_t i = 0; i < m_felder.size(); ++i) {
        // Info has at least eight entries; index 7 is read below for m_sonstiges.
        m_felder[i]->setText(m_modell.Info[i]);
        // A text longer than the field shows its start, not its end.
        m_felder[i]->setCursorPosition(0);
    }
    QString sonstiges = m_modell.Info[Sonstiges];
    // Windows line ends are replaced first, so "a\r\nb" gives one line break, not two; a lone "\r"
    // becomes a break after that.
    sonstiges.replace(u"\r\n"_s, u"\n"_s);
    sonstiges.replace(u'\r', u'\n');
    m_sonstiges->setPlainText(sonstiges);
    const bool sichtbar = m_modell.passwortSichtbar;
    m_felder[dialoge::BetrachterModell::PasswortFeld]->setEchoMode(sichtbar ? QLineEdit::Normal : QLineEdit::Password);
    // Keeps the eye button's pressed state matching the echo mode set just above.
    m_codieren->setChecked(sichtbar);
}

} // namespace gui
