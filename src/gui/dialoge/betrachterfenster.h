// The entry viewer window: mirrors BetrachterModell and forwards its events.
#pragma once

#include "dialoge/betrachtermodell.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace gui {

class BetrachterFenster final : public QDialog
{
    Q_OBJECT

public:
    BetrachterFenster(dialoge::BetrachterModell& modell, QWidget* eltern = nullptr);

private:
    void darstellen();
    QToolButton* bildKnopf(const QString& name, const QIcon& bild, const QString& hinweis);

    dialoge::BetrachterModell& m_modell;
    std::array<QLineEdit*, 7> m_felder{}; // Info 0..6; Info 7 is m_sonstiges
    QPlainTextEdit* m_sonstiges;
    QToolButton* m_codieren;
};

} // namespace gui
