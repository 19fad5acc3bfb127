// The Qt side of the Fenster port for one top-level widget. Keeping a window on top changes only
// its stacking: it is not moved, resized, activated or hidden for good.
#pragma once

#include "plattform/ports.h"

class QWidget;

namespace gui {

class QtFenster final : public plattform::Fenster
{
public:
    explicit QtFenster(QWidget& fenster) : m_fenster(fenster) {}
    void aktivieren() override;
    void obenHalten(bool oben) override;
    void verstecken() override;
    void zeigen() override;

private:
    QWidget& m_fenster;
};

} // namespace gui
