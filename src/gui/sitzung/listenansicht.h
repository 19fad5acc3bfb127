// The entry list on screen (roListBox): a table for the Detail view and a list view for the
// icon and list styles, both over the ListenModell. It mirrors the model's display state
// (widths in twips, grid, hover, automatic widths, colours, bold, sorting), measures the
// longest texts to size columns and items by the rules of ansichtsmasse.h, and hands the
// marking and the row under the mouse back to the model.
#pragma once

#include "sitzung/listenmodell.h"

#include <QStackedWidget>

class QListView;
class QTableView;
class QIdentityProxyModel;

namespace sitzung {

class Eintragsdelegat;
class Symbolliste;

class ListenAnsicht final : public QStackedWidget
{
    Q_OBJECT

public:
    ListenAnsicht(ListenModell& modell, QWidget* eltern = nullptr);

    QTableView* tabelle() const { return m_tabelle; }
    QListView* symbole() const;
    void dpiSetzen(double dpi);

signals:
    void markierungGeaendert();
    void doppelklick();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    // A new font (the display font): rows, widths and items are measured again.
    void changeEvent(QEvent* ereignis) override;

private:
    void darstellen();
    // Widths and item sizes that follow the texts, after a change of the rows or the size.
    void masseAnwenden();
    // The same once the events of this turn are done (several changes, one measuring).
    void masseVormerken();
    void zeilenHoeheAnwenden();
    void breitenAnwenden();
    int inhaltsBreite(int spalte) const;
    // Item size of the symbol views from the labels.
    void eintraegeAnordnen();
    void markierungAusModell();
    void markierungInModell();

    ListenModell& m_modell;
    QIdentityProxyModel* m_proxy;
    QTableView* m_tabelle;
    Symbolliste* m_symbole;
    Eintragsdelegat* m_delegat;
    double m_dpi = 96.0;
    bool m_synchron = false; // applying the model's marking to the views
    bool m_masseVorgemerkt = false;
};

} // namespace sitzung
