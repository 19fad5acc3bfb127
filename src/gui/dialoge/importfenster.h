// The import dialog: mirrors ImportModell. What the list is about, the list of entries that would
// not survive as they are, and the three ways on: "kürzen und übernehmen", "überspringen",
// "Abbrechen".
#pragma once

#include "dialoge/importmodell.h"

#include <QDialog>

namespace gui {

class ImportFenster final : public QDialog
{
    Q_OBJECT

public:
    ImportFenster(dialoge::ImportModell& modell, QWidget* eltern = nullptr);
    void setVisible(bool sichtbar) override;

private:
    dialoge::ImportModell& m_modell;
};

} // namespace gui
