#include "zugangsdialog.h"

namespace dialoge {

std::optional<Befund> zugangPruefenMitDialogen(plattform::Dialoge& dialoge, Zugangspruefung pruefung,
                                               const Zugangseingabe& eingabe)
{
    const auto frage = [&dialoge](Frage, const QString& text) {
        return dialoge.zeigen(
                   {text, {}, plattform::Symbol::Frage, plattform::Knoepfe::JaNein, plattform::Antwort::Ja}) ==
               plattform::Antwort::Ja;
    };
    const std::optional<Befund> befund = pruefung(eingabe, frage);
    if (befund && !befund->meldung.isEmpty())
        dialoge.zeigen({befund->meldung, {}, befund->symbol});
    return befund;
}

QString aufLaenge(const QString& text, qsizetype grenze)
{
    if (text.size() <= grenze)
        return text;
    if (grenze > 0 && text.at(grenze - 1).isHighSurrogate())
        --grenze;
    return text.left(grenze);
}

} // namespace dialoge
