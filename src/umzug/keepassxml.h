// KeePass 2 XML, as KeePass and KeePassXC export it: KeePassFile/Root/Group with nested Groups
// and Entries of String Key/Value pairs. Reading maps each entry onto the columns of a password
// file (the innermost group is the category, entries of the top group have none; the recycle bin
// and the entries' history are left out); strings without a column and the tags become lines of
// the notes, attachments and protected values that cannot be read are kept as the entry's losses.
// Writing puts the entries into one group per category.
#pragma once

#include "eintrag.h"

#include "passwortdatei/datensatz.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <vector>

namespace umzug {

// From bytes in memory, or piece by piece from a device (a Quellstrom), never holding the document.
Einlesung keepassXmlLesen(QByteArrayView daten);
Einlesung keepassXmlLesen(QIODevice& quelle);

// The rows (tampered ones left out) as a KeePass 2 XML file; name names the top group.
// The whole document, or piece by piece into senke.
QByteArray keepassXmlSchreiben(const std::vector<passwortdatei::Zeile>& zeilen, const QString& name);
bool keepassXmlSchreiben(const std::vector<passwortdatei::Zeile>& zeilen, const QString& name, const Senke& senke);

} // namespace umzug
