// The advisory lock that every read-modify-write of a file holds for its whole duration, so that
// two programs (or the program and tresoria-cli) never overwrite each other's changes.
//
// The lock is an flock on a companion file ".NAME.lock" beside the file, not on the file itself:
// a save replaces the file by renaming a new one over it, which would leave a lock on the old
// inode behind. Within one process the lock is re-entrant: a command that holds it can call the
// engine's save, which takes it again, without waiting for itself.
//
// Whoever can open the lock file can hold the lock, so it is readable only by those who may change
// the file (owner; group or everyone where the file is writable for them). An older lock file
// with other rights is replaced by a new one when it is next used (narrowing its rights would
// leave a reader that opened it before able to hold it); one that another user planted (who may not change the
// file) is removed and made anew where the folder allows it (else, while that user holds it, the
// save is refused with a message that names it).
#pragma once

#include "dateizugriff.h"

#include <QString>

namespace plattform {

class DateiSperre final
{
public:
    // pfad: the file to protect (a link is followed to its target first).
    explicit DateiSperre(const QString& pfad);
    ~DateiSperre();
    DateiSperre(const DateiSperre&) = delete;
    DateiSperre& operator=(const DateiSperre&) = delete;

    // Waits up to wartezeitMs (by default standardWartezeit()) for the lock. On failure the German
    // text names the file.
    DateiFehler erwerben(int wartezeitMs = -1);
    bool gehalten() const { return m_gehalten; }

    static constexpr int StandardWartezeitMs = 10000;
    // How long erwerben() waits by default; tests of a lock held by another program shorten it.
    static int standardWartezeit();
    static void standardWartezeitSetzen(int ms);

    // The companion file's path for a resolved target path.
    static QString sperrPfad(const QString& ziel);

private:
    QString m_ziel;
    QString m_schluessel;
    bool m_gehalten = false;
};

} // namespace plattform
