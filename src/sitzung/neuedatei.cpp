#include "neuedatei.h"

#include "dialoge/dateimeldungen.h"
#include "dialoge/neuedateimodell.h"

using namespace Qt::Literals::StringLiterals;
using plattform::Symbol;

namespace sitzung {

bool NeueDateiAblauf::ausfuehren(bool obenHalten)
{
    dialoge::NeueDateiModell modell(m_einstellungen, m_dialoge, m_uhr);
    modell.obenHalten = obenHalten;
    m_dialoge.zeigen(modell);
    if (!modell.angenommen())
        return false;
    return dateiAnlegen(modell);
}

bool NeueDateiAblauf::dateiAnlegen(const dialoge::NeueDateiModell& modell)
{
    passwortdatei::NeueDatei neu;
    neu.bezeichnung = modell.txt_Bezeichnung;
    neu.name = modell.txt_Name;
    neu.kennwort = modell.txt_Kennwort[0];
    neu.erstellt = m_uhr.jetzt();
    if (modell.verschluesseln())
        neu.verschluesseln = kdfKosten;
    // The database number from a real random source, not from the clock's second.
    plattform::SystemZufall systemZufall;
    const auto datenbankId = std::int16_t((m_zufall ? *m_zufall : systemZufall).ziehen(32000));
    // The engine writes the whole file into a temporary file beside the target and renames it
    // over an existing one: until then the old file stays as it was.
    auto datei = std::make_unique<passwortdatei::OffeneDatei>(modell.pfad());
    passwortdatei::Ergebnis e;
    m_dialoge.beschaeftigtWenn(neu.verschluesseln.has_value(), dialoge::meldung::schluesselAbleiten(),
                               [&] { e = datei->anlegen(neu, modell.ersetzen(), datenbankId); });
    if (!e.ok()) {
        m_dialoge.zeigen({dialoge::meldungText(e), u"Fehler"_s, Symbol::Kritisch});
        return false;
    }
    // Only a file that exists becomes the current file.
    m_angelegt = std::move(datei);
    m_einstellungen.schreibenMehrere(
        {{{u"Pfad"_s, u"InitDir"_s}, modell.txt_DateiPfad}, {{u"Pfad"_s, u"File"_s}, modell.txt_DateiName}});
    m_dialoge.zeigen({dialoge::meldungText(e), {}, Symbol::Information});
    return true;
}

} // namespace sitzung
