// The busy state of a window while work runs on another thread: the wait cursor, the dialog's
// buttons disabled and one line saying what is done (in a main window's status bar), and input
// to any window of the program dropped, so that keys pressed meanwhile do not land in the next
// window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QLabel;
class QStatusBar;
class QWidget;

namespace gui {

class Wartezustand final : public QObject
{
public:
    Wartezustand(QWidget* fenster, const QString& zeile);
    ~Wartezustand() override;
    Wartezustand(const Wartezustand&) = delete;
    Wartezustand& operator=(const Wartezustand&) = delete;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QList<QPointer<QAbstractButton>> m_gesperrt;
    QPointer<QLabel> m_zeile;
    QPointer<QStatusBar> m_statusleiste;
};

// Runs arbeit on another thread while the event loop keeps drawing fenster (or, when null, the
// active window) in the busy state; returns when arbeit has ended. Timers and outside requests
// wait meanwhile (plattform::beschaeftigung).
void imHintergrund(QWidget* fenster, const QString& zeile, const std::function<void()>& arbeit);

} // namespace gui
