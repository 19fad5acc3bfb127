// Text from a file name or a file shown in a message: what could start a line of its own or turn
// the rest of the message around is shown as an escape instead.
#pragma once

#include <QString>

namespace plattform {

// Control characters (C0, DEL, C1) as \xNN; the line and paragraph separators (U+2028, U+2029)
// and the bidirectional controls (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069) as
// \uNNNN. Everything else stays as it is.
QString steuerzeichenSichtbar(QString text);

} // namespace plattform
