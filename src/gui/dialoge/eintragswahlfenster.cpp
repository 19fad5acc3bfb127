/*
 * Builds the chooser that appears when several entries fit a window, over a
 * dialoge::EintragswahlModell. The list never takes the focus; the filter field keeps the
 * keyboard, and its event filter turns Up, Down and Enter into model calls. darstellen rebuilds
 * the list from the model's sichtbar indices into eintraege and selects row aktuell, so aktuell
 * counts rows of the filtered list.
 */
#include "eintragswahlfenster.h"

#include "gui/anzeigeschrift.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

EintragswahlFenster::EintragswahlFenster(dialoge::EintragswahlModell& modell, QWidget* eltern)
    : QDialog(eltern), m_modell(modell)
{
    setObjectName(u"Eintragswahl"_s);
    setWindowTitle(u"Eintrag wählen"_s);
    // Shown over another program's window: on top, so the user sees it where the hotkey was pressed.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto* aussen = new QVBoxLayout(this);
    auto* hinweis = new QLabel(u"Mehrere Einträge passen zu diesem Fenster. Welcher soll eingetippt werden?"_s, this);
    hinweis->setWordWrap(true);
    aussen->addWidget(hinweis);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(u"Text_Filter"_s);
    m_filter->setMaxLength(dialoge::EintragswahlModell::FilterLaenge);
    m_filter->setPlaceholderText(u"Filter"_s);
    m_filter->setAccessibleName(u"Filter"_s);
    aussen->addWidget(m_filter);
    m_liste = new QListWidget(this);
    m_liste->setObjectName(u"Liste_Eintraege"_s);
    m_liste->setAccessibleName(u"Passende Einträge"_s);
    // Without focus the list never takes the keyboard from the filter field, so typing always
    // edits the filter.
    m_liste->setFocusPolicy(Qt::NoFocus);
    // Room for about 40 average characters of an entry name.
    m_liste->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    aussen->addWidget(m_liste);

    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_modell.filterSetzen(text);
        darstellen();
    });
    // A row of -1 comes when the list is cleared or empty and is not passed to the model.
    connect(m_liste, &QListWidget::currentRowChanged, this, [this](int zeile) {
        if (zeile >= 0)
            m_modell.aktuellSetzen(zeile);
    });
    // Activating an item types the current entry; the window closes only when the model reports it
    // is closed.
    connect(m_liste, &QListWidget::itemActivated, this, [this] {
        m_modell.cmdEintippen();
        if (m_modell.geschlossen())
            accept();
    });
    // The display font is applied before the first darstellen; the filter takes the focus last.
    anzeigeSchriftAnwenden(*this);
    darstellen();
    m_filter->setFocus();
}

bool EintragswahlFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == m_filter && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Up || taste == Qt::Key_Down) {
            // Down adds 1 and Up subtracts 1; at either end the index passed may lie outside the
            // list, and what happens then is up to aktuellSetzen.
            m_modell.aktuellSetzen(m_modell.aktuell + (taste == Qt::Key_Down ? 1 : -1));
            darstellen();
            return true;
        }
        // Enter is consumed even when the model stays open, so it never reaches a default button.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            m_modell.cmdEintippen();
            if (m_modell.geschlossen())
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// Escape and closing the window both end here, so the model hears of every cancel before the
// dialog closes.
void EintragswahlFenster::reject()
{
    m_modell.cmdAbbruch();
    QDialog::reject();
}

void EintragswahlFenster::darstellen()
{
    // Without the blocker, clear and setCurrentRow would emit currentRowChanged and overwrite the
    // model's aktuell with their own rows.
    const QSignalBlocker sperre(m_liste);
    m_liste->clear();
    for (int i : m_modell.sichtbar())
        m_liste->addItem(m_modell.eintraege().at(i));
    if (m_filter->text() != m_modell.Text_Filter)
        m_filter->setText(m_modell.Text_Filter);
    // When nothing matches, -1 leaves the list with no current row.
    m_liste->setCurrentRow(m_modell.sichtbar().empty() ? -1 : m_modell.aktuell);
}

} // namespace gui
