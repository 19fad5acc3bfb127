#include "wartezustand.h"

#include "plattform/beschaeftigung.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {
bool eingabe(QEvent::Type art)
{
    switch (art) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
} // namespace

Wartezustand::Wartezustand(QWidget* fenster, const QString& zeile)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_fokus = QApplication::focusWidget();
    const QWidgetList alle = QApplication::topLevelWidgets();
    for (QWidget* w : alle) {
        if (w->isVisible()) {
            m_vorher.insert(w);
            m_vorherFenster.insert(w->windowHandle());
        }
        // Every action, also those of menus not open now and of shortcuts: a screen reader can
        // trigger them without a key.
        for (QAction* aktion : w->findChildren<QAction*>()) {
            if (aktion->isEnabled()) {
                aktion->setEnabled(false);
                m_gesperrteAktionen.append(aktion);
            }
        }
        // The other windows as a whole; the busy one keeps its line readable.
        if (w != fenster && w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            m_gesperrteWidgets.append(w);
        }
    }
    if (fenster) {
        for (QWidget* kind : fenster->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (kind->isWindow() || !kind->isEnabled())
                continue;
            if (auto* haupt = qobject_cast<QMainWindow*>(fenster); haupt && kind == haupt->statusBar())
                continue;
            kind->setEnabled(false);
            m_gesperrteWidgets.append(kind);
        }
        zeileZeigen(fenster, zeile);
    }
    qApp->installEventFilter(this);
}

void Wartezustand::zeileZeigen(QWidget* fenster, const QString& zeile)
{
    if (auto* haupt = qobject_cast<QMainWindow*>(fenster)) {
        if (auto* status = haupt->statusBar()->findChild<QLabel*>(u"Statuszeile"_s)) {
            m_statuszeile = status;
            m_statusText = status->text();
            m_statusSichtbar = status->isVisible();
            status->setText(zeile);
            status->show();
            return;
        }
    }
    m_zeile = new QLabel(zeile, fenster);
    m_zeile->setObjectName(u"Label_Beschaeftigt"_s);
    m_zeile->setTextFormat(Qt::PlainText);
    m_zeile->setFrameShape(QFrame::StyledPanel);
    m_zeile->setAutoFillBackground(true);
    m_zeile->setMargin(8);
    m_zeile->setAlignment(Qt::AlignCenter);
    m_zeile->adjustSize();
    // Over the dialog's button row, where nothing is to be read while they are disabled; not over
    // its fields, whose content would seem gone.
    const QSize groesse = m_zeile->size().boundedTo(fenster->size());
    QAbstractButton* unten = nullptr;
    for (QAbstractButton* knopf : fenster->findChildren<QAbstractButton*>()) {
        if (knopf->isVisible() && (!unten || knopf->mapTo(fenster, QPoint()).y() > unten->mapTo(fenster, QPoint()).y()))
            unten = knopf;
    }
    const int mitteY = unten ? unten->mapTo(fenster, QPoint()).y() + unten->height() / 2 : fenster->height() / 2;
    const int y = std::clamp(mitteY - groesse.height() / 2, 0, std::max(0, fenster->height() - groesse.height()));
    m_zeile->setGeometry(QRect(QPoint((fenster->width() - groesse.width()) / 2, y), groesse));
    m_zeile->show();
    m_zeile->raise();
}

Wartezustand::~Wartezustand()
{
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget>& w : m_gesperrteWidgets) {
        if (w)
            w->setEnabled(true);
    }
    for (const QPointer<QAction>& aktion : m_gesperrteAktionen) {
        if (aktion)
            aktion->setEnabled(true);
    }
    // Disabling took the focus away from the field that had it: it gets it back.
    if (m_fokus && m_fokus->isEnabled() && m_fokus->isVisible())
        m_fokus->setFocus(Qt::OtherFocusReason);
    delete m_zeile;
    if (m_statuszeile) {
        m_statuszeile->setText(m_statusText);
        m_statuszeile->setVisible(m_statusSichtbar);
    }
    QGuiApplication::restoreOverrideCursor();
}

bool Wartezustand::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // A window that opened during the work (a message that could not wait) takes input as usual.
    // Qt hands a window's close request to its QWindow first.
    auto* w = qobject_cast<QWidget*>(objekt);
    auto* qfenster = qobject_cast<QWindow*>(objekt);
    if ((w && !m_vorher.contains(w->window())) || (qfenster && !m_vorherFenster.contains(qfenster)))
        return QObject::eventFilter(objekt, ereignis);
    if (eingabe(ereignis->type()))
        return true;
    // The window manager's close box waits as well: the dialog closes after the work, if asked again.
    if (ereignis->type() == QEvent::Close) {
        ereignis->ignore();
        return true;
    }
    return QObject::eventFilter(objekt, ereignis);
}

void imHintergrund(QWidget* fenster, const QString& zeile, const std::function<void()>& arbeit)
{
    plattform::beschaeftigung::Sperre sperre;
    if (!fenster)
        fenster = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    Wartezustand zustand(fenster, zeile);
    QEventLoop schleife;
    std::exception_ptr fehler;
    std::thread arbeiter([&] {
        try {
            arbeit();
        } catch (...) {
            fehler = std::current_exception();
        }
        QMetaObject::invokeMethod(&schleife, &QEventLoop::quit, Qt::QueuedConnection);
    });
    schleife.exec();
    arbeiter.join();
    if (fehler)
        std::rethrow_exception(fehler);
}

} // namespace gui
