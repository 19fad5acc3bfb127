// The about box "Copyright": mirrors CopyrightModell. The logo beside the shadowed title, the
// version on a gradient bar, the copyright notice, the maker's web and mail address in the link
// style (they open nothing), a separator line and "Okay". Each time the box becomes active the
// model fills its texts anew and the box shows them.
#pragma once

#include "app/copyrightmodell.h"

#include <QDialog>

#include <array>

class QLabel;

namespace app {
class Titelband;
}

namespace gui {

class CopyrightFenster final : public QDialog
{
    Q_OBJECT

public:
    CopyrightFenster(app::CopyrightModell& modell, QWidget* eltern = nullptr);
    // Before the window appears: the texts, and kept on top as the model says.
    void setVisible(bool sichtbar) override;

protected:
    void changeEvent(QEvent* ereignis) override;

private:
    void darstellen();

    app::CopyrightModell& m_modell;
    std::array<QLabel*, 2> m_titel{};
    app::Titelband* m_version;
    QLabel* m_copyright;
    std::array<QLabel*, 2> m_verweise{};
};

} // namespace gui
