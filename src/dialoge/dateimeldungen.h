// The German messages of the file engine's results: passwortdatei::Ergebnis carries a status, a
// reason and the data (path, system error, field, character, key cost); meldungText makes the text
// the program shows from them. The texts a flow shows by itself (the question before a costly key
// derivation, a file that is no password file) are here as well.
#pragma once

#include "passwortdatei/container.h"
#include "passwortdatei/passwortdatei.h"

#include <QString>

namespace dialoge {

// The message of a result; empty for a success that has nothing to say (most operations). A
// created file or changed access data say so, with the warning about a weak key derivation after
// it.
QString meldungText(const passwortdatei::Ergebnis& ergebnis);

namespace meldung {
QString nichtGefunden(const QString& pfad);
QString keinePasswortdatei();
QString ohneKennwortNichtVerschluesselbar();
// The question before a derivation above the default cost, and the CLI's refusal of one.
QString hoheKostenFrage(const passwortdatei::container::KdfKosten& kosten);
QString hoheKosten(const passwortdatei::container::KdfKosten& kosten);
// The warning after creating or re-keying with a cost below libsodium's interactive minimum.
QString schwacheKosten(const passwortdatei::container::KdfKosten& kosten);
// A text with a character that the file's code page lacks.
QString zeichenNichtSpeicherbar(const QString& feld, char32_t zeichen);
// The line a window shows while the work runs on another thread.
QString schluesselAbleiten();
QString verschluesseltSpeichern();
QString importLaeuft();
QString exportLaeuft();
// satz after the message text as a sentence of its own: a full stop is put between them when text
// does not end in one (system error texts do not).
QString satzAnfuegen(const QString& text, const QString& satz);
} // namespace meldung

} // namespace dialoge
