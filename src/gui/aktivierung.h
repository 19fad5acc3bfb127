// Tells one callback about every top-level window of the program that becomes the active window,
// so the record of the active window (the hotkey module) and the topmost state follow each window
// without a line in every window class.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace gui {

class Aktivierungsmelder final : public QObject
{
public:
    // Watches every window of the running application from now on.
    explicit Aktivierungsmelder(std::function<void(QWidget&)> aufruf);
    ~Aktivierungsmelder() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    std::function<void(QWidget&)> m_aufruf;
};

} // namespace gui
