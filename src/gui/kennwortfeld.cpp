#include "kennwortfeld.h"

#include <QLineEdit>

namespace plattform {

void maskieren(QLineEdit& feld)
{
    feld.setEchoMode(QLineEdit::Password);
    // The style sheet property overrides only the mask character; everything else keeps the
    // application's style.
    feld.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(MaskenZeichen)));
}

} // namespace plattform
