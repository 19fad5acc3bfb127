#include "desktopdienste.h"

#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>

namespace gui {

void QtZwischenablage::setzen(const QString& text)
{
    QClipboard* ablage = QGuiApplication::clipboard();
    ablage->clear(QClipboard::Clipboard);
    ablage->setText(text, QClipboard::Clipboard);
}

void QtOeffner::oeffnen(const QUrl& adresse)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(adresse);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace gui
