/*
 * Carries out the viewer's two actions that reach outside the model, copying a field and opening
 * the web address, through the ports handed to the constructor and kept as references, so those
 * objects must outlive the model. cmdWeb refuses a blank address itself, then lets
 * webadresseZumOeffnen decide, and shows that function's message when it refuses.
 */
#include "betrachtermodell.h"

#include "webadresse.h"

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

QString keineInternetseiteMeldung()
{
    return u"Es wurde keine Internetseite eingegeben."_s;
}

BetrachterModell::BetrachterModell(plattform::Dialoge& dialoge, plattform::Zwischenablage& zwischenablage,
                                   plattform::Oeffner& oeffner)
    : m_dialoge(dialoge), m_zwischenablage(zwischenablage), m_oeffner(oeffner)
{}

void BetrachterModell::kopieren(int i)
{
    // Bezeichnung and Kategorie (0 and 1), and any index out of range, are ignored without a
    // message.
    if (i < ErstesKopierbares || i > LetztesKopierbares)
        return;
    m_zwischenablage.setzen(Info[std::size_t(i)]);
}

void BetrachterModell::cmdWeb()
{
    const QString& adresse = Info[WebadresseFeld];
    // Blanks alone count as no address: there is nothing to open and nothing to name.
    if (adresse.trimmed().isEmpty()) {
        m_dialoge.zeigen(plattform::Meldung{keineInternetseiteMeldung(), QString(), plattform::Symbol::Information});
        return;
    }
    const ZuOeffnen ziel = webadresseZumOeffnen(adresse);
    if (!ziel.ok()) {
        m_dialoge.zeigen(plattform::Meldung{ziel.meldung, QString(), plattform::Symbol::Ausrufezeichen});
        return;
    }
    m_oeffner.oeffnen(ziel.adresse);
}

} // namespace dialoge
