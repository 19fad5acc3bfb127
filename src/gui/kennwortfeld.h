// Masked text fields: every field that hides what is typed (the master password of the login,
// and each one to come) shows "*" for every character, whatever the desktop's style would draw
// (Qt's styles draw "●"). The one place that decides how a field is masked.
#pragma once

class QLineEdit;

namespace plattform {

inline constexpr char16_t MaskenZeichen = u'*';

// Hides the field's text behind MaskenZeichen.
void maskieren(QLineEdit& feld);

} // namespace plattform
