#include "ablagedaten.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace gui {

void geheimSetzen(const QString& text)
{
    auto* daten = new QMimeData;
    daten->setText(text);
    daten->setData(QLatin1StringView(GeheimHinweisTyp), QByteArray(GeheimHinweisWert));
    QGuiApplication::clipboard()->setMimeData(daten, QClipboard::Clipboard);
}

bool ablageHaeltNoch(const QString& text)
{
    const QClipboard* ablage = QGuiApplication::clipboard();
    // A program that took the clipboard since owns it now, whatever it holds.
    return !text.isEmpty() && ablage->ownsClipboard() && ablage->text(QClipboard::Clipboard) == text;
}

void eigenesLeerenWenn(const QString& text)
{
    if (ablageHaeltNoch(text))
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

} // namespace gui
