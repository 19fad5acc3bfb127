// Model of the dialog KennwortAendern: the file's label and user name (filled by the caller from
// the header), the old master password and the new one twice. Its checks run on "Übernehmen";
// the old password is tested afterwards by Zugangsaenderung against the file. The window mirrors
// the model and forwards every input.
#pragma once

#include "dialoge/zugangsdialog.h"

namespace dialoge {

class ZugangModell final : public Zugangsfelder
{
public:
    enum class Fokus { Bezeichnung, Name, KennwortAlt, Kennwort0, Kennwort1, Okay };

    explicit ZugangModell(plattform::Dialoge& dialoge) : Zugangsfelder(dialoge) {}

    QString txt_KennwortAlt;
    // Label and name come filled in; the old password is what every change needs first.
    Fokus fokus = Fokus::KennwortAlt;

    void kennwortAltSetzen(const QString& text) { txt_KennwortAlt = aufLaenge(text, ZugangLaenge); }

    // Enter in a field moves on in the order of the fields, after the confirmation to cmd_Okay.
    void enter(Fokus in);
    // "Übernehmen": the checks in their order; when all pass the dialog closes accepted.
    void cmdOkay();
};

} // namespace dialoge
