/*
 * Serves a secret to the clipboard from a GeheimDaten object. Until it is sealed, the object
 * answers as plain text plus the password-manager hint, and after that it offers no formats at
 * all. eigenesLeerenWenn seals the data before it asks to empty the clipboard. It empties only
 * while this process owns the clipboard and the clipboard still holds the text.
 */
#include "ablagedaten.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

const QStringList& textFormate()
{
    static const QStringList formate{u"text/plain"_s, u"text/plain;charset=utf-8"_s};
    return formate;
}

} // namespace

GeheimDaten::GeheimDaten(const QString& text) : m_text(text.toUtf8()) {}

GeheimDaten::~GeheimDaten()
{
    versiegeln();
}

void GeheimDaten::versiegeln()
{
    m_versiegelt = true;
    // Sealing may run twice, once explicitly and again from the destructor, and an already empty
    // array is left alone.
    if (!m_text.isEmpty())
        std::memset(m_text.data(), 0, std::size_t(m_text.size()));
    m_text.clear();
}

QStringList GeheimDaten::formats() const
{
    if (m_versiegelt)
        return {};
    return textFormate() + QStringList{QLatin1StringView(GeheimHinweisTyp)};
}

bool GeheimDaten::hasFormat(const QString& format) const
{
    return formats().contains(format);
}

QVariant GeheimDaten::retrieveData(const QString& format, QMetaType typ) const
{
    if (m_versiegelt)
        return {};
    // The hint is returned whatever type is asked for. Text comes back as a QString when that type
    // is requested and as UTF-8 bytes otherwise.
    if (format == QLatin1StringView(GeheimHinweisTyp))
        return QByteArray(GeheimHinweisWert);
    if (!textFormate().contains(format))
        return {};
    if (typ.id() == QMetaType::QString)
        return QString::fromUtf8(m_text);
    return m_text;
}

GeheimDaten* geheimSetzen(const QString& text)
{
    auto* daten = new GeheimDaten(text);
    QGuiApplication::clipboard()->setMimeData(daten, QClipboard::Clipboard);
    return daten;
}

bool ablageHaeltNoch(const QString& text)
{
    const QClipboard* ablage = QGuiApplication::clipboard();
    // A program that took the clipboard since owns it now, whatever it holds.
    return !text.isEmpty() && ablage->ownsClipboard() && ablage->text(QClipboard::Clipboard) == text;
}

void eigenesLeerenWenn(const QString& text, GeheimDaten* daten)
{
    // Checked before sealing: once sealed, our own data offers no text, so the comparison
    // afterwards would fail even while we still own the clipboard.
    const bool haeltNoch = ablageHaeltNoch(text);
    // Sealed first: whether or not the desktop takes the emptying, nobody gets the secret from us.
    if (daten)
        daten->versiegeln();
    if (haeltNoch)
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

} // namespace gui
