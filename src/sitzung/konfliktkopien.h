// Conflict copies: when two computers change a synchronised file before they have exchanged their
// changes, the sync service keeps one version under the file's name and puts the other beside it
// under a name of its own. These are the naming rules of the common services, for a file
// NAME.passwort:
//
//   Syncthing            NAME.sync-conflict-YYYYMMDD-HHMMSS-XXXXXXX.passwort
//   Dropbox, Nextcloud   NAME (conflicted copy …).passwort, NAME (HOST's conflicted copy …).passwort
//   Dropbox in German    NAME (… in Konflikt stehende Kopie …).passwort
//   ownCloud, Nextcloud  NAME_conflict-YYYYMMDD-HHMMSS.passwort
//
// A merged copy is moved to a name that marks it done (its name with ".zusammengefuehrt", never
// over an existing file), so it is neither found again nor lost.
#pragma once

#include "plattform/dateizugriff.h"

#include <QString>
#include <QStringList>

namespace sitzung {

// Whether both paths lead to the same file (device and inode; false when either is missing).
bool dieselbeDatei(const QString& a, const QString& b);

// Whether name (a file name without folder) is a conflict copy of the file named datei.
bool istKonfliktkopie(const QString& name, const QString& datei);

// The conflict copies beside the file pfad: regular files (no links), sorted by name, as paths
// in pfad's folder.
QStringList konfliktkopienFinden(const QString& pfad);

// Whether the file pfad (a link itself, not its target) belongs to the user the program runs as.
// Another user's copy (a co-user of a shared folder may put one there) is never offered for a
// merge; only a merge the user asks for by name takes it.
bool eigeneDatei(const QString& pfad);
// The mark of another user's copy where copies are listed.
QString fremdeKopieVermerk();

// The ending of a merged copy's new name.
inline constexpr char16_t ErledigtEndung[] = u".zusammengefuehrt";

struct Erledigung
{
    QString pfad; // the new name; empty on failure
    plattform::DateiFehler fehler{};
    bool ok() const { return !pfad.isEmpty(); }
};

// Moves the merged copy kopie to KOPIE.zusammengefuehrt (or …-2, …-3 when that exists) in the
// same folder. A link or another user's file is not moved; nothing is ever replaced.
Erledigung alsErledigtMarkieren(const QString& kopie);

} // namespace sitzung
