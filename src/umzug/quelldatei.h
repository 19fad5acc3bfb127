// Reading a source file for an import, bounded (dateiEinlesen in quellen.h reads it through
// Quellstrom): only a regular file of at most HoechsteDateiGroesse bytes is read, so a device (/dev/zero), a named pipe
// or a huge sparse file is refused at once instead of filling the memory. The limits lie far above what a real export
// reaches: a KeePassXC CSV of 50 000 entries is about 20 MB, a KeePass XML of 10 000 entries with their history about
// 40 MB; the longest value of an entry (notes with a pasted key) is some kilobytes. KeePass XML is read piece by piece
// (Quellstrom) and never held whole, so its limit is higher: 100 000 entries are about 90 MB.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace umzug {

inline constexpr qint64 HoechsteDateiGroesse = qint64(64) << 20;    // 64 MiB
inline constexpr qint64 HoechsteXmlGroesse = qint64(256) << 20;     // 256 MiB, read piece by piece
inline constexpr qsizetype HoechsteFeldLaenge = qsizetype(1) << 20; // characters of one value

struct Quelldatei
{
    QByteArray daten;
    QString fehler; // German, with the shown path; empty when read
    bool ok() const { return fehler.isEmpty(); }
};

// A file read whole (a word list): at most grenze bytes of a regular file;
// zuGrossText is the refusal of a larger one, nurText ends that of a device or pipe
// ("gelesen werden nur …").
Quelldatei dateiBegrenztLesen(const QString& pfad, qint64 grenze, const QString& zuGrossText, const QString& nurText);

// "Die Datei … ist größer als N MiB …": the refusal of a source over the limit.
QString quelleZuGrossText(const QString& pfad, qint64 grenze);

// A source file read piece by piece: only a regular file is opened (fehler() says why not, in
// German with the path), and nothing beyond the limit (begrenzen) is read, even when the file grows meanwhile
// (zuGross() then says so and reading ends as at the file's end).
class Quellstrom final : public QIODevice
{
public:
    explicit Quellstrom(const QString& pfad);
    ~Quellstrom() override;
    Quellstrom(const Quellstrom&) = delete;
    Quellstrom& operator=(const Quellstrom&) = delete;

    const QString& fehler() const { return m_fehler; } // empty while the file can be read
    qint64 groesse() const { return m_groesse; }       // when opened
    void begrenzen(qint64 grenze) { m_grenze = grenze; }
    bool zuGross() const { return m_zuGross; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* daten, qint64 hoechstens) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QString m_pfad;
    int m_fd = -1;
    qint64 m_groesse = 0;
    qint64 m_grenze = 0;
    qint64 m_gelesen = 0;
    bool m_zuGross = false;
    QString m_fehler;
};

// "Zeile 3: Ein Wert ist länger als 1048576 Zeichen …"
QString feldZuLangText(qint64 zeile);

} // namespace umzug
