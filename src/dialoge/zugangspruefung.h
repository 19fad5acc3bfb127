// The checks of the two dialogs that set a file's access data — a new file and changed access
// data — in their order, with their exact messages, as plain functions: the dialogs and
// tresoria-cli run the same checks. A question (Yes/No) goes through the frage callback; the
// first check that stops returns what the dialog shows and where the focus goes.
#pragma once

#include "plattform/ports.h"

#include <QString>

#include <functional>
#include <optional>

namespace dialoge {

enum class ZugangsFeld { Datei, Bezeichnung, Name, Kennwort };

struct Zugangseingabe
{
    bool ortGewaehlt = true; // the new file's place (only the new-file dialog asks for it)
    QString bezeichnung;
    QString name;
    QString kennwort;     // the new master password
    QString bestaetigung; // its confirmation
};

struct Befund
{
    QString meldung;
    plattform::Symbol symbol = plattform::Symbol::Information;
    ZugangsFeld fokus = ZugangsFeld::Name;
    bool kennwoerterLeeren = false; // both password fields are emptied
};

// The two questions the checks may ask.
enum class Frage {
    KeineBezeichnung, // Yes: back to the label field; No: go on with an empty label
    OhneKennwort,     // Yes: go on, the file will be unprotected; No: back to the password field
};
// Asks a Yes/No question with its text; true for Yes.
using JaNeinFrage = std::function<bool(Frage frage, const QString& text)>;

// The longest texts a header holds.
inline constexpr int BezeichnungMaxLaenge = 50;
inline constexpr int ZugangMaxLaenge = 30; // user name and master password

std::optional<Befund> neueDateiPruefen(const Zugangseingabe& eingabe, const JaNeinFrage& frage);
std::optional<Befund> zugangsdatenPruefen(const Zugangseingabe& eingabe, const JaNeinFrage& frage);

} // namespace dialoge
