// The merge dialog: mirrors ZusammenfuehrungModell. What the merge found, the entries changed on
// both sides, and the three ways on: "beide behalten", "neuere behalten", "Abbrechen".
#pragma once

#include "dialoge/zusammenfuehrungmodell.h"

#include <QDialog>

namespace gui {

class ZusammenfuehrungFenster final : public QDialog
{
    Q_OBJECT

public:
    ZusammenfuehrungFenster(dialoge::ZusammenfuehrungModell& modell, QWidget* eltern = nullptr);
    void setVisible(bool sichtbar) override;

private:
    dialoge::ZusammenfuehrungModell& m_modell;
};

} // namespace gui
