// The Qt side of the Fenster port for one top-level widget. Keeping a window on top changes only
// its stacking: it is not moved, resized, activated or hidden for good. Hidden and shown again, the
// window comes back at the place it had.
#pragma once

#include "plattform/ports.h"

#include <QPoint>

#include <optional>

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
    std::optional<QPoint> m_lage; // where verstecken found the window
};

} // namespace gui
