#include "desktopdienste.h"

#include "ablagedaten.h"

#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>

namespace gui {

void QtZwischenablage::setzen(const QString& text)
{
    if (m_daten) // an earlier copy the clipboard has not replaced yet hands out nothing more
        m_daten->versiegeln();
    m_daten = geheimSetzen(text);
    m_gesetzt = text;
}

void QtZwischenablage::eigenesLeeren()
{
    eigenesLeerenWenn(m_gesetzt, m_daten);
    m_gesetzt.clear();
}

void QtOeffner::oeffnen(const QUrl& adresse)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(adresse);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace gui
