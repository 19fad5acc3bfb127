// The keys of the encrypted files this process has unlocked, by file: a login derives the key
// once, every later read and save of that file uses it (a save draws only a fresh nonce). Beside
// the key the last decrypted image of the file is kept with the identity of the file it came from
// (device, inode, size, modification time), so that the reads after a login or a save do not
// decrypt the same bytes again. A logout or the end of the program forgets both; their guarded
// memory is zeroed when freed.
#pragma once

#include "container.h"

#include <QString>

#include <memory>

namespace passwortdatei::schluesselbund {

struct Kennung
{
    quint64 geraet = 0;
    quint64 inode = 0;
    qint64 groesse = -1;
    qint64 geaendertNs = 0;
    friend bool operator==(const Kennung&, const Kennung&) = default;
};

// A new key for the file (an image kept for it stays, bound to the identity of its file).
void ablegen(const QString& pfad, std::shared_ptr<const container::Schluessel> schluessel);
std::shared_ptr<const container::Schluessel> finden(const QString& pfad);

// The decrypted image of the file as it is on disk with the given identity (kept only while a
// key for the file is there).
void bildMerken(const QString& pfad, const Kennung& kennung, std::shared_ptr<const container::GeschuetzterPuffer> bild);
std::shared_ptr<const container::GeschuetzterPuffer> bildFinden(const QString& pfad, const Kennung& kennung);
void bildVergessen(const QString& pfad);

void vergessen(const QString& pfad);
void alleVergessen();

} // namespace passwortdatei::schluesselbund
