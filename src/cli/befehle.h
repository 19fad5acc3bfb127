// The verbs of tresoria-cli. Each returns the exit status: 0 success, 1 a failure the program
// would report (file test, login, validation), 2 wrong usage.
#pragma once

#include "argumente.h"
#include "eingabe.h"

namespace cli {

int ausfuehren(const Argumente& argumente, Eingabe& eingabe);

} // namespace cli
