// German texts for the operating system's error numbers, shown in parentheses after the
// program's own message ("(Zugriff verweigert)").
#pragma once

#include <QString>

namespace plattform {

QString systemFehlerText(int fehlernummer);

} // namespace plattform
