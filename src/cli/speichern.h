// Writing a change of tresoria-cli under the file's lock, merged with what other programs wrote meanwhile.
#pragma once

#include "anmeldung.h"

#include <QString>

#include <functional>
#include <vector>

namespace cli {

// Writes a change to the rows under the file's lock (see the definition); zeileAendern changes the
// row alt wherever it stands when written, refused when another program changed it meanwhile.
int aenderungSpeichern(Sitzung& s,
                       const std::function<bool(std::vector<passwortdatei::Zeile>&, QString& meldung)>& anwenden,
                       const QString& bestaetigung);
int zeileAendern(Sitzung& s, const passwortdatei::Zeile alt,
                 const std::function<void(std::vector<passwortdatei::Zeile>&, int)>& aendern,
                 const QString& bestaetigung);

} // namespace cli
