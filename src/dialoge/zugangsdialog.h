// What the two access-data dialogs (a new file, changed access data) share around their checks:
// the questions of the checks asked through the Dialoge port as Yes/No boxes, the message of the
// check that stopped shown through it, and the cutting of typed text to a field's limit.
#pragma once

#include "dialoge/zugangspruefung.h"
#include "plattform/ports.h"

#include <QString>

#include <optional>

namespace dialoge {

using Zugangspruefung = std::optional<Befund> (*)(const Zugangseingabe&, const JaNeinFrage&);

// Runs pruefung with its questions as Yes/No boxes (default Yes, application title) and shows the
// message of the check that stopped (a "No" or "Yes" that leads back shows none). Returns that
// check's finding; std::nullopt when every check passed.
std::optional<Befund> zugangPruefenMitDialogen(plattform::Dialoge& dialoge, Zugangspruefung pruefung,
                                               const Zugangseingabe& eingabe);

// Typed or pasted text cut to a field's limit; a character made of two UTF-16 units is not split.
QString aufLaenge(const QString& text, qsizetype grenze);

} // namespace dialoge
