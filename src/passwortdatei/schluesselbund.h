// The keys of the encrypted files this process has unlocked, by file: a login derives the key
// once, every later read and save of that file uses it (a save draws only a fresh nonce). A
// logout or the end of the program forgets them; their memory is zeroed when freed.
#pragma once

#include "container.h"

#include <QString>

#include <memory>

namespace passwortdatei::schluesselbund {

void ablegen(const QString& pfad, std::shared_ptr<const container::Schluessel> schluessel);
std::shared_ptr<const container::Schluessel> finden(const QString& pfad);
void vergessen(const QString& pfad);
void alleVergessen();

} // namespace passwortdatei::schluesselbund
