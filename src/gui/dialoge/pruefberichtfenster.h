// The report window "Passwörter prüfen": mirrors PruefberichtModell. A line that sums the check
// up, the findings as a read-only table (label, finding, since when) and "Schließen".
#pragma once

#include "dialoge/pruefberichtmodell.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace gui {

class PruefberichtFenster final : public QDialog
{
    Q_OBJECT

public:
    PruefberichtFenster(dialoge::PruefberichtModell& modell, QWidget* eltern = nullptr);
    void setVisible(bool sichtbar) override;

private:
    dialoge::PruefberichtModell& m_modell;
    QLabel* m_zusammenfassung;
    QTableWidget* m_tabelle;
};

} // namespace gui
