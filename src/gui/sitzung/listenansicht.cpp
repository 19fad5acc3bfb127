/*
 * Shows the rows of a ListenModell either in a table (Details) or in a list view (the icon and
 * list styles). Both views sit in one stacked widget over one identity proxy, which turns the
 * model's colour, bold and hover roles into Qt's display roles, and both share the table's
 * selection model. The model's state comes in through its signals, and header clicks, resizes,
 * selections and the row under the mouse go back to it. m_synchron marks the stretches where the
 * view applies model state itself, so the Qt signals this causes are not written back. Measuring
 * waits for the next turn of the event loop and runs once for many changes.
 */
#include "listenansicht.h"

#include "gui/symbole.h"

#include "plattform/twips.h"
#include "sitzung/ansichtsmasse.h"

#include <QApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace sitzung {

namespace {

// Converted to pixels with the current dpi in eintraegeAnordnen, and added once to both the width
// and the height of every item and grid cell.
constexpr int EintragsAbstand = 120; // twips between neighbouring items of the symbol views

// Colour and bold of a row as the views understand them, and the icon before column 1.
class AnsichtsProxy final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only these four roles are rewritten; every other role passes through. The row state comes
    // from the source model's own roles at the same index, which the identity proxy maps one to
    // one.
    QVariant data(const QModelIndex& index, int rolle) const override
    {
        switch (rolle) {
        case Qt::ForegroundRole: {
            const int farbe = QIdentityProxyModel::data(index, ListenModell::FarbeRolle).toInt();
            // A value of 0 gives an empty QVariant, so the view keeps its palette's text colour.
            if (farbe == 0)
                return {};
            // Example: farbe 0x336699 gives red 0x99, green 0x66 and blue 0x33.
            return QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF); // blue·65536 + green·256 + red
        }
        case Qt::FontRole:
            if (QIdentityProxyModel::data(index, ListenModell::FettRolle).toBool()) {
                // Only the weight is set on this font; the item delegate takes every other
                // attribute from the view's own font, so family and size stay those of the display
                // font.
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::BackgroundRole:
            // The whole row under the mouse, in every column.
            if (QIdentityProxyModel::data(index, ListenModell::HoverRolle).toBool())
                return QColor(0xdb, 0xe7, 0xfb);
            return {};
        case Qt::DecorationRole:
            if (index.column() == 0)
                return gui::eintragsSymbol();
            return {};
        default:
            return QIdentityProxyModel::data(index, rolle);
        }
    }
};

} // namespace

// The items of the three symbol views all take one size, the one the longest labels need
// (ListenAnsicht::eintraegeAnordnen); measuring a label still gives its own need.
class Eintragsdelegat final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Called by eintraegeAnordnen; until then m_groesse is a default, invalid QSize, and sizeHint
    // falls back to each label's own need.
    void groesseSetzen(QSize groesse) { m_groesse = groesse; }
    // Measures without the fixed size, so eintraegeAnordnen still gets a label's real need after a
    // size has been set; sizeHint would only return the last size.
    QSize bedarf(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return m_groesse.isValid() ? m_groesse : bedarf(option, index);
    }

private:
    QSize m_groesse;
};

// The list view of the symbol views, with the options its items are drawn with.
class Symbolliste final : public QListView
{
public:
    using QListView::QListView;
    // initViewItemOption is protected; exposing it lets the measuring use the same font, icon size
    // and decoration position that the view draws with.
    QStyleOptionViewItem eintragsOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
};

ListenAnsicht::ListenAnsicht(ListenModell& modell, QWidget* eltern)
    : QStackedWidget(eltern), m_modell(modell), m_proxy(new AnsichtsProxy(this)), m_tabelle(new QTableView(this)),
      m_symbole(new Symbolliste(this)), m_delegat(new Eintragsdelegat(this))
{
    setObjectName(u"roListBox"_s);
    m_proxy->setSourceModel(&m_modell);

    m_tabelle->setModel(m_proxy);
    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab leave the list as they leave every other control; the arrow keys move
    // within it.
    m_tabelle->setTabKeyNavigation(false);
    m_tabelle->setAccessibleName(u"Einträge"_s);
    m_tabelle->setWordWrap(false);
    m_tabelle->setAlternatingRowColors(false);
    m_tabelle->verticalHeader()->hide();
    m_tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    zeilenHoeheAnwenden();
    m_tabelle->horizontalHeader()->setSectionsClickable(true);
    m_tabelle->horizontalHeader()->setSortIndicatorShown(true);
    m_tabelle->horizontalHeader()->setSortIndicator(m_modell.liste().sortSpalte(), m_modell.liste().sortOrdnung());
    m_tabelle->horizontalHeader()->setHighlightSections(false);
    m_tabelle->setIconSize(QSize(16, 16));
    // Mouse moves, Leave and Resize arrive at the viewports, and key presses at the views
    // themselves; eventFilter tells them apart by object.
    m_tabelle->viewport()->installEventFilter(this);
    m_tabelle->installEventFilter(this);

    m_symbole->setModel(m_proxy);
    m_symbole->setModelColumn(0);
    // With one selection model for both views, a marking made in either view shows in the other,
    // and only the table's selection model needs to be connected.
    m_symbole->setSelectionModel(m_tabelle->selectionModel());
    m_symbole->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_symbole->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_symbole->setUniformItemSizes(true);
    // The delegate supplies the single item size that eintraegeAnordnen sets, which matches the
    // uniform item sizes asked for above.
    m_symbole->setItemDelegate(m_delegat);
    m_symbole->setTextElideMode(Qt::ElideRight);
    m_symbole->setResizeMode(QListView::Adjust);
    m_symbole->installEventFilter(this);
    m_symbole->viewport()->installEventFilter(this);

    addWidget(m_tabelle);
    addWidget(m_symbole);

    // The model decides the new sort and reports it through sortierungGeaendert, which then moves
    // the header's indicator.
    connect(m_tabelle->horizontalHeader(), &QHeaderView::sectionClicked, &m_modell, &ListenModell::kopfGeklickt);
    connect(&m_modell, &ListenModell::sortierungGeaendert, this, [this](int spalte, Qt::SortOrder ordnung) {
        m_tabelle->horizontalHeader()->setSortIndicator(spalte, ordnung);
    });
    connect(m_tabelle->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte, int, int neu) {
        // breitenAnwenden sets m_synchron while it resizes, so only widths changed by the user are
        // stored, converted to rounded twips at the current dpi.
        if (!m_synchron)
            m_modell.spaltenBreiteSetzen(spalte, int(std::lround(plattform::pixelZuTwips(neu, m_dpi))));
    });
    connect(m_tabelle->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListenAnsicht::markierungInModell);
    connect(m_tabelle->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ListenAnsicht::markierungInModell);
    connect(&m_modell, &ListenModell::markierungGeaendert, this, &ListenAnsicht::markierungAusModell);
    connect(&m_modell, &ListenModell::darstellungGeaendert, this, &ListenAnsicht::darstellen);
    // Widths fitted to the texts follow the texts.
    connect(&m_modell, &QAbstractItemModel::modelReset, this, &ListenAnsicht::masseVormerken);
    connect(&m_modell, &QAbstractItemModel::rowsInserted, this, &ListenAnsicht::masseVormerken);
    connect(&m_modell, &QAbstractItemModel::rowsRemoved, this, &ListenAnsicht::masseVormerken);
    connect(&m_modell, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& rollen) {
                // An empty role list means every role changed. Changes to colour or hover alone
                // leave the measured sizes as they are.
                if (rollen.isEmpty() || rollen.contains(Qt::DisplayRole) || rollen.contains(ListenModell::FettRolle))
                    masseVormerken();
            });
    connect(m_tabelle, &QTableView::doubleClicked, this, &ListenAnsicht::doppelklick);
    connect(m_symbole, &QListView::doubleClicked, this, &ListenAnsicht::doppelklick);
    darstellen();
    // A view made after the rows were loaded and marked shows them as they are.
    markierungAusModell();
}

QListView* ListenAnsicht::symbole() const
{
    return m_symbole;
}

void ListenAnsicht::dpiSetzen(double dpi)
{
    m_dpi = dpi;
    breitenAnwenden();
}

void ListenAnsicht::darstellen()
{
    const int ansicht = m_modell.ansicht();
    QWidget* aktuell = ansicht == ListenModell::Details ? static_cast<QWidget*>(m_tabelle) : m_symbole;
    setCurrentWidget(aktuell);
    // The keyboard focus given to the list goes to the view that shows it.
    setFocusProxy(aktuell);
    switch (ansicht) {
    case ListenModell::GrosseSymbole:
        m_symbole->setViewMode(QListView::IconMode);
        m_symbole->setIconSize(QSize(32, 32));
        m_symbole->setFlow(QListView::LeftToRight);
        m_symbole->setWrapping(true);
        m_symbole->setWordWrap(true);
        break;
    case ListenModell::KleineSymbole:
        m_symbole->setViewMode(QListView::ListMode);
        m_symbole->setIconSize(QSize(16, 16));
        m_symbole->setFlow(QListView::LeftToRight);
        m_symbole->setWrapping(true);
        m_symbole->setWordWrap(false);
        break;
    case ListenModell::Liste:
        m_symbole->setViewMode(QListView::ListMode);
        m_symbole->setIconSize(QSize(16, 16));
        m_symbole->setFlow(QListView::TopToBottom);
        m_symbole->setWrapping(true);
        m_symbole->setWordWrap(false);
        break;
    default:
        break;
    }
    m_tabelle->setShowGrid(m_modell.gitter());
    // Hover highlighting is the model's row under the mouse (a whole row); the styles' own
    // hover, which lights one cell, stays off.
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(m_tabelle), static_cast<QAbstractItemView*>(m_symbole)}) {
        v->viewport()->setAttribute(Qt::WA_Hover, false);
        // Mouse tracking delivers MouseMove without a pressed button, which eventFilter needs in
        // order to follow the row under the mouse.
        v->viewport()->setMouseTracking(m_modell.hover());
    }
    // Stored widths at once; what is measured from the texts once the changes of this turn are done.
    if (!m_modell.automatischeBreite())
        breitenAnwenden();
    masseVormerken();
}

void ListenAnsicht::zeilenHoeheAnwenden()
{
    // The row height is the font's line height plus 6 pixels; changeEvent calls this again after a
    // font change.
    m_tabelle->verticalHeader()->setDefaultSectionSize(m_tabelle->fontMetrics().height() + 6);
}

void ListenAnsicht::changeEvent(QEvent* ereignis)
{
    QStackedWidget::changeEvent(ereignis);
    if (ereignis->type() == QEvent::FontChange) {
        // The column headers have a font of their own in some desktop styles; the list's font is
        // theirs too.
        m_tabelle->horizontalHeader()->setFont(font());
        zeilenHoeheAnwenden();
        masseVormerken();
    }
}

void ListenAnsicht::masseVormerken()
{
    // A login fills the rows, sets their bold state and hides a column: measure once, after all.
    if (m_masseVorgemerkt)
        return;
    // The flag folds every call made in one turn into a single timer. It is cleared before
    // masseAnwenden runs, so a resize caused by the measuring schedules another pass. Because the
    // timer is bound to this, it is dropped if the view is destroyed first.
    m_masseVorgemerkt = true;
    QTimer::singleShot(0, this, [this] {
        m_masseVorgemerkt = false;
        masseAnwenden();
    });
}

void ListenAnsicht::masseAnwenden()
{
    // In Details with stored widths nothing is measured here, because darstellen or dpiSetzen has
    // already applied those widths.
    if (m_modell.ansicht() != ListenModell::Details)
        eintraegeAnordnen();
    else if (m_modell.automatischeBreite())
        breitenAnwenden();
}

void ListenAnsicht::eintraegeAnordnen()
{
    const int ansicht = m_modell.ansicht();
    if (ansicht == ListenModell::Details)
        return;
    // Only the rows that laengsteZeilen picks for column 0 are measured, at most MessZeilen of
    // them.
    const std::vector<int> zeilen = m_modell.laengsteZeilen(0, MessZeilen);
    auto bedarf = [&](const QStyleOptionViewItem& option) {
        QSize groesste(0, 0);
        for (int zeile : zeilen)
            groesste = groesste.expandedTo(m_delegat->bedarf(option, m_proxy->index(zeile, 0)));
        return groesste;
    };
    const int abstand = plattform::twipsZuPixel(EintragsAbstand, m_dpi);
    const int hoechstens =
        hoechsteEintragsBreite(m_symbole->fontMetrics().averageCharWidth(), m_symbole->viewport()->width() - abstand);
    QStyleOptionViewItem option = m_symbole->eintragsOption();
    QSize groesse;
    if (ansicht == ListenModell::GrosseSymbole) {
        // Wrapped without a width, each line holds one word: the widest word sets the least width.
        option.features |= QStyleOptionViewItem::WrapText;
        option.rect = QRect();
        const int breite =
            grosseSymboleBreite(m_symbole->fontMetrics().averageCharWidth(), bedarf(option).width(), hoechstens);
        // The width found above with a practically unlimited height, so the measured height is the
        // whole label wrapped at that width.
        option.rect = QRect(0, 0, breite, 100000);
        groesse = QSize(breite, bedarf(option).height()) + QSize(abstand, abstand);
    } else {
        groesse = listenEintrag(bedarf(option), hoechstens, abstand);
    }
    m_delegat->groesseSetzen(groesse);
    // The grid and the delegate take the same size, and the items are laid out again at once.
    m_symbole->setGridSize(groesse);
    m_symbole->doItemsLayout();
}

void ListenAnsicht::breitenAnwenden()
{
    // While this flag is set, the sectionResized signals caused by resizeSection are not written
    // back to the model as user widths.
    m_synchron = true;
    QHeaderView* kopf = m_tabelle->horizontalHeader();
    // dpiSetzen calls this in every view style, but measuring from the texts applies only in
    // Details.
    const bool automatisch = m_modell.automatischeBreite() && m_modell.ansicht() == ListenModell::Details;
    for (int s = 0; s < passwortdatei::SpaltenAnzahl; ++s) {
        // A column the program has hidden (width 0, the password column under option 6) stays so.
        int breite = plattform::twipsZuPixel(m_modell.spaltenBreite(s), m_dpi);
        // A hidden column keeps 0. A visible column takes its width from content, header hint and
        // viewport width when widths are automatic, or from the stored width combined with the
        // header hint when the model marks it as standard.
        if (breite > 0 && automatisch)
            breite =
                automatischeSpaltenBreite(inhaltsBreite(s), kopf->sectionSizeHint(s), m_tabelle->viewport()->width());
        else if (breite > 0 && m_modell.spaltenBreiteStandard(s))
            breite = standardSpaltenBreite(breite, kopf->sectionSizeHint(s));
        kopf->resizeSection(s, breite);
    }
    m_synchron = false;
}

int ListenAnsicht::inhaltsBreite(int spalte) const
{
    // The longest texts stand for all rows, so that this stays fast for 100 000 entries.
    int breite = 0;
    for (int zeile : m_modell.laengsteZeilen(spalte, MessZeilen))
        breite = std::max(breite, m_tabelle->sizeHintForIndex(m_proxy->index(zeile, spalte)).width());
    // One extra pixel for the grid line when the grid is shown.
    return breite + (m_tabelle->showGrid() ? 1 : 0);
}

void ListenAnsicht::markierungAusModell()
{
    // Set for the whole update, so the selection signals below do not send the model's own marking
    // back to it.
    m_synchron = true;
    QItemSelectionModel* auswahl = m_tabelle->selectionModel();
    QItemSelection neu;
    for (int z = 0; z < m_modell.anzahl(); ++z) {
        if (m_modell.markiert(z))
            neu.select(m_proxy->index(z, 0), m_proxy->index(z, 8));
    }
    auswahl->select(neu, QItemSelectionModel::ClearAndSelect);
    // A value of -1 means there is no current row: the current index and the scroll positions are
    // left as they are.
    if (m_modell.aktuelleZeile() >= 0) {
        const QModelIndex aktuell = m_proxy->index(m_modell.aktuelleZeile(), 0);
        auswahl->setCurrentIndex(aktuell, QItemSelectionModel::NoUpdate);
        m_tabelle->scrollTo(aktuell);
        // Both views scroll, so switching the view style still shows the current row.
        m_symbole->scrollTo(aktuell);
    }
    m_synchron = false;
}

void ListenAnsicht::markierungInModell()
{
    if (m_synchron)
        return;
    std::vector<int> zeilen;
    // Rows come from the table's selection model, which the symbol view shares, so a marking made
    // in either view arrives here.
    for (const QModelIndex& i : m_tabelle->selectionModel()->selectedRows())
        zeilen.push_back(i.row());
    const QModelIndex aktuell = m_tabelle->selectionModel()->currentIndex();
    m_modell.markierungUebernehmen(zeilen, aktuell.isValid() ? aktuell.row() : -1);
    emit markierungGeaendert();
}

bool ListenAnsicht::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if ((objekt == m_tabelle->viewport() || objekt == m_symbole->viewport()) && ereignis->type() == QEvent::Resize)
        masseVormerken(); // the limits of the widths follow the list's width
    if (objekt == m_tabelle->viewport() || objekt == m_symbole->viewport()) {
        if (ereignis->type() == QEvent::MouseMove && m_modell.hover()) {
            const auto* ansicht = objekt == m_tabelle->viewport() ? static_cast<QAbstractItemView*>(m_tabelle)
                                                                  : static_cast<QAbstractItemView*>(m_symbole);
            // Over empty space indexAt gives an invalid index whose row is -1, and that clears the
            // hover row.
            m_modell.hoverZeileSetzen(
                ansicht->indexAt(static_cast<QMouseEvent*>(ereignis)->position().toPoint()).row());
        } else if (ereignis->type() == QEvent::Leave) {
            m_modell.hoverZeileSetzen(-1);
        }
    }
    if (ereignis->type() == QEvent::KeyPress && (objekt == m_tabelle || objekt == m_symbole)) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            emit doppelklick();
            // Consumed, so the view does not also handle the key; Return and Enter send the same
            // signal that a double click sends.
            return true;
        }
    }
    return QStackedWidget::eventFilter(objekt, ereignis);
}

} // namespace sitzung
