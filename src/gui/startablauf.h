// What the start of the program does around the main window so that the window is on the screen
// early: the work its first picture does not need (Qt's German texts, icons from the desktop's
// theme, the window icon, the entry list on the hidden tab, the Alt+F1 grab, saving the settings
// written during the start-up) runs after that picture.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

namespace app {

// Work for after the window's first picture. It runs once: right after the window's first paint
// has been put on the screen; earlier, when another window is about to be shown first (a dialog
// of the start-up needs Qt's texts); or after the given interval when the window is never
// painted.
class Nachlauf final : public QObject
{
public:
    explicit Nachlauf(QWidget& fenster, int hoechstensMs = 1000);

    // Runs at once when the time has already come.
    void anhaengen(std::function<void()> arbeit);
    // Runs what waits now (the program ends before the window was painted, or a test).
    void jetzt();
    bool erledigt() const { return m_erledigt; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QWidget& m_fenster;
    QTimer m_frist;
    std::vector<std::function<void()>> m_arbeiten;
    bool m_erledigt = false;
    bool m_angestossen = false;
};

} // namespace app
