// The strength of a password as the editor and the generator show it: a small bar and the word,
// both with the estimated guesses as tooltip; empty for an empty password.
#pragma once

#include "dialoge/staerkeanzeige.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace gui {

class StaerkeBalken final : public QWidget
{
    Q_OBJECT

public:
    explicit StaerkeBalken(QWidget* eltern = nullptr);
    void anzeigen(const dialoge::StaerkeAnzeige& anzeige);

private:
    QProgressBar* m_balken;
    QLabel* m_wort;
    dialoge::StaerkeAnzeige m_angezeigt;
};

} // namespace gui
