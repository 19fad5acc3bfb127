// The busy state of a window while work runs on another thread: the wait cursor, the dialog's
// buttons disabled and one line saying what is done (in a main window's status line), the
// program's other windows and every action disabled, so that neither a key pressed meanwhile nor a
// screen reader's or another program's command reaches the open file, and input to those windows
// dropped. A window that opens during the work (a message) stays usable.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QAbstractButton;
class QAction;
class QLabel;
class QWidget;
class QWindow;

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
    void zeileZeigen(QWidget* fenster, const QString& zeile);

    QSet<QWidget*> m_vorher; // the windows shown when the work began: their input is dropped
    QSet<QWindow*> m_vorherFenster;
    QList<QPointer<QWidget>> m_gesperrteWidgets;
    QList<QPointer<QAction>> m_gesperrteAktionen;
    QPointer<QWidget> m_fokus;
    QPointer<QLabel> m_zeile;       // our own line over a dialog
    QPointer<QLabel> m_statuszeile; // a main window's status line, its text while it is borrowed
    QString m_statusText;
    bool m_statusSichtbar = false;
};

// Runs arbeit on another thread while the event loop keeps drawing fenster (or, when null, the
// active window) in the busy state; returns when arbeit has ended. Timers and outside requests
// wait meanwhile (plattform::beschaeftigung).
void imHintergrund(QWidget* fenster, const QString& zeile, const std::function<void()>& arbeit);

} // namespace gui
