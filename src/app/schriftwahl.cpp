/*
 * Reads and stores the display font in the settings. gespeichert builds a Schrift from the stored
 * face, bold, italic and size, falling back to the defaults. waehlen opens the font dialog at that
 * font and writes the chosen values back in one call.
 */
#include "schriftwahl.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {
namespace s = plattform::schluessel;
} // namespace

Schriftwahl::Schriftwahl(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge)
    : m_einstellungen(einstellungen), m_dialoge(dialoge)
{}

plattform::Schrift Schriftwahl::gespeichert() const
{
    plattform::Schrift schrift; // the defaults
    // A face of white space only counts as missing and keeps the default family.
    const QString familie = m_einstellungen.lesen(s::FontName).trimmed();
    if (!familie.isEmpty())
        schrift.familie = familie;
    schrift.fett = m_einstellungen.flag(s::FontBold).value_or(false);
    schrift.kursiv = m_einstellungen.flag(s::FontItalic).value_or(false);
    // A stored 20 becomes 14, a 3 becomes 6, and a missing or unreadable size gives 8.
    schrift.groesse =
        std::clamp(m_einstellungen.ganzzahl(s::FontSize).value_or(VorgabeGroesse), KleinsteGroesse, GroessteGroesse);
    return schrift;
}

bool Schriftwahl::waehlen()
{
    const std::optional<plattform::Schrift> gewaehlt = m_dialoge.schriftWaehlen(gespeichert());
    if (!gewaehlt)
        return false;
    // Sizes below 6 are raised without a message; only sizes above 14 bring one.
    int groesse = std::max(gewaehlt->groesse, KleinsteGroesse);
    if (groesse > GroessteGroesse) {
        m_dialoge.zeigen(plattform::Meldung{u"Die Schriftgröße ist wurde auf 14 gesetzt."_s, u"Schrift zu Groß"_s,
                                            plattform::Symbol::Information});
        groesse = GroessteGroesse;
    }
    // Turns a key's section and name into the string pair that schreibenMehrere takes.
    const auto eintrag = [](plattform::Schluessel k, const QString& wert) {
        return std::pair{std::pair{k.sektion.toString(), k.name.toString()}, wert};
    };
    // One write of the settings file for the four values.
    m_einstellungen.schreibenMehrere({eintrag(s::FontName, gewaehlt->familie),
                                      eintrag(s::FontBold, plattform::Einstellungen::flagText(gewaehlt->fett)),
                                      eintrag(s::FontItalic, plattform::Einstellungen::flagText(gewaehlt->kursiv)),
                                      eintrag(s::FontSize, QString::number(groesse))});
    return true;
}

QString Schriftwahl::menueText(const plattform::Schrift& schrift)
{
    return u"Schriftart ("_s + schrift.familie + u')';
}

} // namespace app
