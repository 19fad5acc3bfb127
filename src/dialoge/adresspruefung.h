// The plausibility check of a web address as the user types it (the valid/invalid mark beside
// the entry editor's web-address field). It looks only at the text: an optional scheme, then the
// host, which must be a dotted four-number address or end in one of a fixed list of endings.
#pragma once

#include <QLocale>
#include <QStringView>

namespace dialoge {

// True when the address is plausible. A label counts as a number when the system's locale or the
// C locale reads it whole (so a sign passes, and a decimal comma where the locale uses one).
bool adresseGueltig(QStringView adresse);
// The same with the given locale in place of the system's.
bool adresseGueltig(QStringView adresse, const QLocale& gebietsschema);

} // namespace dialoge
