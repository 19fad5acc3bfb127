#include "json.h"

#include "meldungen.h"

namespace cli {

JsonSchreiber& JsonSchreiber::feld(const char* schluessel, QStringView text)
{
    element();
    m_aus.roh('"').roh(schluessel).roh("\": ").json(text);
    return *this;
}

JsonSchreiber& JsonSchreiber::feld(const char* schluessel, long long zahl)
{
    element();
    m_aus.roh('"').roh(schluessel).roh("\": ").zahl(zahl);
    return *this;
}

JsonSchreiber& JsonSchreiber::anfangen(char klammer)
{
    element();
    m_aus.roh(klammer);
    m_leer.push_back(true);
    return *this;
}

JsonSchreiber& JsonSchreiber::beenden(char klammer)
{
    Q_ASSERT(!m_leer.empty());
    const bool leer = m_leer.back();
    m_leer.pop_back();
    if (!leer) {
        m_aus.roh('\n');
        einruecken();
    }
    m_aus.roh(klammer);
    return *this;
}

void JsonSchreiber::element()
{
    if (m_leer.empty())
        return;
    m_aus.roh(m_leer.back() ? "\n" : ",\n");
    m_leer.back() = false;
    einruecken();
}

void JsonSchreiber::einruecken()
{
    for (std::size_t i = 0; i < m_leer.size(); ++i)
        m_aus.roh("    ");
}

void zeileSchreiben(JsonSchreiber& json, int nummer, const std::array<QStringView, passwortdatei::SpaltenAnzahl>& z,
                    bool passwortZeigen, const dialoge::Staerke* staerke)
{
    json.objektAnfangen().feld(jsonschluessel::Nr, nummer);
    for (int i = 0; i < passwortdatei::SpaltenAnzahl; ++i)
        json.feld(jsonschluessel::Spalten[std::size_t(i)], i == nr(passwortdatei::Spalte::Passwort) && !passwortZeigen
                                                               ? QStringView(Geschuetzt)
                                                               : z[std::size_t(i)]);
    if (staerke)
        json.feld(jsonschluessel::Staerke, dialoge::staerkeWort(staerke->stufe))
            .feld(jsonschluessel::Staerkestufe, staerke->stufe);
    json.objektBeenden();
}

} // namespace cli
