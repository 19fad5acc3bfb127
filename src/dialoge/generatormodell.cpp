/*
 * Holds the password generator dialog's state, which the window mirrors, and turns its events into
 * changes of that state. Generating reads the ticked classes and the length label and draws from
 * the injected random source; with no class ticked it shows a message through the dialog port
 * instead. Closing and taking the password only set flags that the caller reads afterwards.
 */
#include "generatormodell.h"

#include "dialoge/generator.h"
#include "passwortdatei/zeichensatz.h"

#include <algorithm>

namespace dialoge {

GeneratorModell::GeneratorModell(plattform::Dialoge& dialoge, plattform::Zufallsquelle& zufall, bool mitUebernehmen)
    : cmd_Okay_sichtbar(mitUebernehmen), m_dialoge(dialoge), m_zufall(zufall)
{}

bool GeneratorModell::checkAktiv(int i) const
{
    // Index AlleZeichen is always active; every other box is active only while AlleZeichen is
    // unticked.
    return i == AlleZeichen || !Check[AlleZeichen];
}

void GeneratorModell::laengeSetzen(int wert)
{
    HScroll = std::clamp(wert, GeneratorMinLaenge, GeneratorMaxLaenge);
    txt_Laenge = QString::number(HScroll);
}

void GeneratorModell::passwortVorgeben(const QString& passwort)
{
    txt_Passwort = passwort;
    // The length is the password's cp1252 character count, capped at the maximum: a 60-character
    // password sets the maximum length.
    if (!passwort.isEmpty())
        laengeSetzen(int(std::min<qsizetype>(passwortdatei::cp1252::zeichenAnzahl(passwort), GeneratorMaxLaenge)));
}

void GeneratorModell::checkGeklickt(int i, bool an)
{
    // Clicks on an index outside Check or on a greyed box are ignored, so a greyed box keeps its
    // tick.
    if (i < 0 || i >= int(Check.size()) || !checkAktiv(i))
        return;
    Check[std::size_t(i)] = an;
}

void GeneratorModell::cmdErzeugen()
{
    // A greyed box still counts with its tick.
    const Zeichenklassen klassen{Check[Zahlen], Check[Kleinbuchstaben], Check[AlleZeichen], Check[Grossbuchstaben]};
    if (klassen.keine()) {
        m_dialoge.zeigen({keineZeichenklasseMeldung(), {}, plattform::Symbol::Ausrufezeichen});
        return;
    }
    txt_Passwort = passwortErzeugen(klassen, txt_Laenge.toInt(), m_zufall);
}

void GeneratorModell::cmdOkay()
{
    if (!cmd_Okay_sichtbar)
        return;
    m_uebernommen = true;
    m_geschlossen = true;
}

} // namespace dialoge
