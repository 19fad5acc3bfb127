// Reading a source file for an import, bounded: only a regular file of at most
// HoechsteDateiGroesse bytes is read, so a device (/dev/zero), a named pipe or a huge sparse
// file is refused at once instead of filling the memory. The limits lie far above what a real
// export reaches: a KeePassXC CSV of 50 000 entries is about 20 MB, a KeePass XML of 10 000
// entries with their history about 40 MB; the longest value of an entry (notes with a pasted key)
// is some kilobytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace umzug {

inline constexpr qint64 HoechsteDateiGroesse = qint64(64) << 20;    // 64 MiB
inline constexpr qsizetype HoechsteFeldLaenge = qsizetype(1) << 20; // characters of one value

struct Quelldatei
{
    QByteArray daten;
    QString fehler; // German, with the shown path; empty when read
    bool ok() const { return fehler.isEmpty(); }
};

Quelldatei quelldateiLesen(const QString& pfad);

// The same for any file read whole (a word list): at most grenze bytes of a regular file;
// zuGrossText is the refusal of a larger one, nurText ends that of a device or pipe
// ("gelesen werden nur …").
Quelldatei dateiBegrenztLesen(const QString& pfad, qint64 grenze, const QString& zuGrossText, const QString& nurText);

// "Zeile 3: Ein Wert ist länger als 1048576 Zeichen …"
QString feldZuLangText(qint64 zeile);

} // namespace umzug
