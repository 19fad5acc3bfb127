// A secret on the desktop's clipboard: marked with the hint by which clipboard histories (Klipper
// and others) leave it out, and emptied only while the clipboard still holds it. (tresoria-cli's
// clip offers the same hint through src/ablage.)
//
// The program that owns the clipboard answers every paste request itself, on X11 and on Wayland.
// So the secret is served from an object of our own that is sealed when its time is up, at logout
// and at the end: from then on it hands out nothing, also where the desktop refuses to empty the
// clipboard (a Wayland compositor ignores that request from a window without the keyboard focus).
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QPointer>
#include <QString>

namespace gui {

inline constexpr char GeheimHinweisTyp[] = "x-kde-passwordManagerHint";
inline constexpr char GeheimHinweisWert[] = "secret";

// The clipboard's data for one secret: plain text (UTF-8) and the hint, until it is sealed.
class GeheimDaten final : public QMimeData
{
public:
    explicit GeheimDaten(const QString& text);
    ~GeheimDaten() override;
    GeheimDaten(const GeheimDaten&) = delete;
    GeheimDaten& operator=(const GeheimDaten&) = delete;

    // Overwrites the secret; every later request gets nothing.
    void versiegeln();
    bool versiegelt() const { return m_versiegelt; }

    QStringList formats() const override;
    bool hasFormat(const QString& format) const override;

protected:
    QVariant retrieveData(const QString& format, QMetaType typ) const override;

private:
    QByteArray m_text;
    bool m_versiegelt = false;
};

// Puts the text on the clipboard as plain text with the hint; the clipboard owns the returned
// object and deletes it when something else is put there.
GeheimDaten* geheimSetzen(const QString& text);
// Whether this process still owns the clipboard and it holds the text.
bool ablageHaeltNoch(const QString& text);
// Seals the data and empties the clipboard if it still holds the text; leaves what another
// program put there.
void eigenesLeerenWenn(const QString& text, GeheimDaten* daten);

} // namespace gui
