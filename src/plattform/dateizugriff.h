// Reading and atomically replacing files with plain POSIX calls, so that every failure carries
// the system's error number and the replacement can be flushed to the disk together with its
// folder (QSaveFile neither lets us choose the temporary name nor syncs the folder).
//
// dateiErsetzen writes the new content into a temporary file of its own beside the target
// (".NAME.tresoria-XXXXXX", created exclusively), gives it the target's permissions, group and
// owner, flushes it, renames it over the target and flushes the folder. Until the rename the
// target is untouched; after it the target is complete. On every failure the temporary file is
// removed again, and no other file is ever touched. Callers hold the file's DateiSperre, so a
// temporary file of this target left by a killed save is known to be stale and is removed.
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

public:
    // Identity of the opened file (valid when offen()).
    quint64 geraet = 0;
    quint64 inode = 0;
    qint64 geaendertNs = 0;
};

// Buffered writer handed to the content callback of dateiErsetzen.
class Schreiber final
{
public:
    explicit Schreiber(int fd);
    // Writes into memory of kapazitaet bytes instead of a file (for a content that is encrypted
    // as a whole before it is written); a write beyond the end fails with EFBIG.
    Schreiber(char* speicher, qint64 kapazitaet);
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
    char* m_speicher = nullptr;
    qint64 m_kapazitaet = 0;
};

struct ErsetzOptionen
{
    // Permission bits of the new file; default: those of the existing target, 0600 for a new one.
    std::optional<unsigned> modus;
    // false: the file is created and never replaces one that exists (or appears meanwhile).
    bool vorhandeneErsetzen = true;
    // false: no check that the user may write the existing target (for the program's own files).
    bool schreibschutzPruefen = true;
};

// The callback returns false to abort (its reason goes into abbruchText). ziel must be resolved
// (zielAufloesen).
DateiFehler dateiErsetzen(const QString& ziel, const std::function<bool(Schreiber&, QString& abbruchText)>& inhalt,
                          const ErsetzOptionen& optionen = {});

// The prefix of the temporary files dateiErsetzen makes for a target (folder and name).
QString temporaerPraefix(const QString& ziel);
// True when name is praefix followed by exactly the six letters or digits of a temporary name.
bool istTemporaerName(QByteArrayView name, QByteArrayView praefix);

// Renames von to nach inside the folder ordnerFd (AT_FDCWD: paths as given) without replacing: a
// file that appeared at nach meanwhile stays. 0, or the error number.
int umbenennenOhneErsetzen(int ordnerFd, const QByteArray& von, const QByteArray& nach);

// A symbolic link is followed to the file it names, so that a replacement updates that file
// instead of replacing the link; the folder is resolved as the kernel resolves it.
QString zielAufloesen(const QString& pfad);
// The absolute path with its folder resolved as the kernel resolves it (the file itself may be a
// link or missing).
QString ordnerAufloesen(const QString& pfad);

} // namespace plattform
