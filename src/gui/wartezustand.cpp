#include "wartezustand.h"

#include "plattform/beschaeftigung.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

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
    qApp->installEventFilter(this);
    if (!fenster)
        return;
    if (auto* haupt = qobject_cast<QMainWindow*>(fenster)) {
        m_statusleiste = haupt->statusBar();
        m_statusleiste->showMessage(zeile);
        return;
    }
    for (QAbstractButton* knopf : fenster->findChildren<QAbstractButton*>()) {
        if (knopf->isEnabled()) {
            knopf->setEnabled(false);
            m_gesperrt.append(knopf);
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
    const QSize groesse = m_zeile->size().boundedTo(fenster->size());
    m_zeile->setGeometry(
        QRect(QPoint((fenster->width() - groesse.width()) / 2, (fenster->height() - groesse.height()) / 2), groesse));
    m_zeile->show();
    m_zeile->raise();
}

Wartezustand::~Wartezustand()
{
    qApp->removeEventFilter(this);
    for (const QPointer<QAbstractButton>& knopf : m_gesperrt) {
        if (knopf)
            knopf->setEnabled(true);
    }
    delete m_zeile;
    if (m_statusleiste)
        m_statusleiste->clearMessage();
    QGuiApplication::restoreOverrideCursor();
}

bool Wartezustand::eventFilter(QObject* objekt, QEvent* ereignis)
{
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
