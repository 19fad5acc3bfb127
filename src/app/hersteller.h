// The maker of the program as the program names it: in the about box, and wherever the maker's
// web site or mail address is offered.
#pragma once

#include <QStringView>

namespace app::hersteller {

inline constexpr QStringView Name = u"Tresoria";
inline constexpr QStringView Webadresse = u"https://tresoria.example";
inline constexpr QStringView Email = u"info@tresoria.example";
// The year of the program's first release, the start of the copyright notice.
inline constexpr int ErstesJahr = 2003;

} // namespace app::hersteller
