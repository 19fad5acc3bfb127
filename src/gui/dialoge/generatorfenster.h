// The password generator window "Passwort Generator": mirrors GeneratorModell and forwards its
// events. Shown modally from the editor (with "Übernehmen") or without waiting from the menu.
#pragma once

#include "dialoge/generatormodell.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace gui {

class StaerkeBalken;

class GeneratorFenster final : public QDialog
{
    Q_OBJECT

public:
    GeneratorFenster(dialoge::GeneratorModell& modell, QWidget* eltern = nullptr);
    // Before the window appears: kept on top as the model says.
    void setVisible(bool sichtbar) override;

private:
    void darstellen();

    dialoge::GeneratorModell& m_modell;
    std::array<QCheckBox*, 4> m_check{};
    QScrollBar* m_laenge;
    QLabel* m_laengeText;
    QLineEdit* m_passwort;
    QPushButton* m_okay;
    StaerkeBalken* m_staerke;
};

} // namespace gui
