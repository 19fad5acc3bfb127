/*
 * Shows a read-only report built once from PruefberichtModell: the summary line, a table and a
 * default "Schließen" button. The table has one row per finding and BefundSpalten columns headed
 * by befundSpalte. Clicking the button tells the model and accepts the dialog.
 */
#include "pruefberichtfenster.h"

#include "fensterhilfen.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace gui {

PruefberichtFenster::PruefberichtFenster(dialoge::PruefberichtModell& modell, QWidget* eltern)
    : QDialog(eltern), m_modell(modell)
{
    setWindowTitle(u"Passwörter prüfen"_s);
    setObjectName(u"Pruefbericht"_s);
    auto* aussen = new QVBoxLayout(this);

    m_zusammenfassung = new QLabel(m_modell.zusammenfassung(), this);
    m_zusammenfassung->setObjectName(u"txt_Zusammenfassung"_s);
    aussen->addWidget(m_zusammenfassung);

    // Rows and cells are filled only here in the constructor, so the table shows the model's
    // findings as they were when the window was built.
    const auto& zeilen = m_modell.tabelle();
    m_tabelle = new QTableWidget(int(zeilen.size()), dialoge::BefundSpalten, this);
    m_tabelle->setObjectName(u"tbl_Befunde"_s);
    m_tabelle->setAccessibleName(u"Befunde"_s);
    QStringList kopf;
    for (int s = 0; s < dialoge::BefundSpalten; ++s)
        kopf << dialoge::befundSpalte(s);
    m_tabelle->setHorizontalHeaderLabels(kopf);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->verticalHeader()->setVisible(false);
    m_tabelle->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t z = 0; z < zeilen.size(); ++z) {
        for (int s = 0; s < dialoge::BefundSpalten; ++s)
            m_tabelle->setItem(int(z), s, new QTableWidgetItem(zeilen[z][std::size_t(s)]));
    }
    // Columns are sized to their texts after filling, and the last one still stretches to the
    // table's width.
    m_tabelle->resizeColumnsToContents();
    aussen->addWidget(m_tabelle, 1);

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* schliessen = knoepfe->addButton(u"Schließen"_s, QDialogButtonBox::AcceptRole);
    schliessen->setObjectName(u"cmd_Schliessen"_s);
    schliessen->setDefault(true);
    aussen->addWidget(knoepfe);
    connect(schliessen, &QPushButton::clicked, this, [this] {
        m_modell.cmdSchliessen();
        accept();
    });
    resize(620, 360);
}

void PruefberichtFenster::setVisible(bool sichtbar)
{
    // The on-top setting is applied on every show request, even when the window is already
    // visible.
    if (sichtbar)
        obenHaltenVorDemZeigen(*this, m_modell.obenHalten);
    QDialog::setVisible(sichtbar);
}

} // namespace gui
