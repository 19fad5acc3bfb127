// Reading and atomically replacing files with plain POSIX calls, so that every failure carries
// the system's error number and the replacement can be flushed to the disk together with its
// folder (QSaveFile neither lets us choose the temporary name nor syncs the folder).
//
// dateiErsetzen writes the new content into a temporary file beside the target, flushes it,
// renames it over the target and flushes the folder. Until the rename the target is untouched;
// after it the target is complete. On every failure the temporary file is removed again.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace plattform {

struct DateiFehler
{
    int nummer = 0; // errno, 0 for none
    QString text;   // German text; empty when nummer says everything
    bool ok() const { return nummer == 0 && text.isEmpty(); }
    QString meldung() const;
};

class LeseDatei final
{
public:
    explicit LeseDatei(const QString& pfad);
    ~LeseDatei();
    LeseDatei(const LeseDatei&) = delete;
    LeseDatei& operator=(const LeseDatei&) = delete;

    bool offen() const { return m_fd >= 0; }
    int fehler() const { return m_fehler; }
    qint64 groesse() const { return m_groesse; }
    bool existiert() const { return m_existiert; }

    // Reads up to laenge bytes at position; returns the count read (less only at the end of the
    // file) or -1 with fehler() set.
    qint64 lesen(qint64 position, char* ziel, qint64 laenge);

private:
    int m_fd = -1;
    int m_fehler = 0;
    qint64 m_groesse = 0;
    bool m_existiert = false;
};

// Buffered writer handed to the content callback of dateiErsetzen.
class Schreiber final
{
public:
    explicit Schreiber(int fd);
    bool schreiben(const char* daten, qsizetype laenge);
    bool schreiben(QByteArrayView daten) { return schreiben(daten.data(), daten.size()); }
    // Room for laenge bytes (at most 64 KiB) in the buffer, to be filled in place; nullptr after
    // a write error.
    char* platz(qsizetype laenge);
    bool leeren();
    int fehler() const { return m_fehler; }
    qint64 geschrieben() const { return m_geschrieben; }

private:
    int m_fd;
    int m_fehler = 0;
    qint64 m_geschrieben = 0;
    QByteArray m_puffer;
};

// modus: permission bits of the new file; default: those of the existing target, 0600 for a
// new one. The callback returns false to abort (its reason goes into abbruchText).
DateiFehler dateiErsetzen(const QString& ziel, const QString& temporaerName,
                          const std::function<bool(Schreiber&, QString& abbruchText)>& inhalt,
                          std::optional<unsigned> modus = std::nullopt);

// A symbolic link is followed to the file it names, so that a replacement updates that file
// instead of replacing the link.
QString zielAufloesen(const QString& pfad);

} // namespace plattform
