/*
 * Writes indented JSON through Ausgabe using the stack m_leer, which holds one flag per open
 * object or array. Every value first passes through element, which writes a comma unless its level
 * is still empty, then a newline, four spaces per open level, and the key. beenden closes a level
 * on a line of its own, or straight after the opening bracket when the level stayed empty. Each
 * anfangen must be matched by a beenden, innermost first; ausgabeAnfangen/ausgabeBeenden and
 * zeileSchreiben build the outer object and the row objects.
 */
#include "json.h"

#include "feldnamen.h"
#include "meldungen.h"

namespace cli {

JsonSchreiber& JsonSchreiber::feld(const char* schluessel, QStringView text)
{
    element(schluessel);
    m_aus.json(text);
    return *this;
}

JsonSchreiber& JsonSchreiber::feld(const char* schluessel, long long zahl)
{
    element(schluessel);
    m_aus.zahl(zahl);
    return *this;
}

JsonSchreiber& JsonSchreiber::jaNein(const char* schluessel, bool wert)
{
    element(schluessel);
    m_aus.roh(wert ? "true" : "false");
    return *this;
}

JsonSchreiber& JsonSchreiber::leer(const char* schluessel)
{
    element(schluessel);
    m_aus.roh("null");
    return *this;
}

JsonSchreiber& JsonSchreiber::anfangen(const char* schluessel, char klammer)
{
    element(schluessel);
    m_aus.roh(klammer);
    // The new level starts out empty, so its first element gets no leading comma.
    m_leer.push_back(true);
    return *this;
}

JsonSchreiber& JsonSchreiber::beenden(char klammer)
{
    Q_ASSERT(!m_leer.empty());
    const bool leer = m_leer.back();
    m_leer.pop_back();
    m_stueck.clear();
    // The level is popped before indenting, so the bracket lines up with its parent: a row object
    // inside entries, with two levels left, closes after 8 spaces. An empty level closes as "[]"
    // or "{}".
    if (!leer) {
        m_stueck += '\n';
        einruecken(m_stueck);
    }
    m_stueck += klammer;
    m_aus.roh(m_stueck);
    return *this;
}

void JsonSchreiber::element(const char* schluessel)
{
    m_stueck.clear();
    if (!m_leer.empty()) {
        // The second member of an object at level 1 gets ",\n" plus 4 spaces; the first gets only
        // "\n" plus 4 spaces.
        m_stueck += m_leer.back() ? "\n" : ",\n";
        m_leer.back() = false;
        einruecken(m_stueck);
    }
    if (schluessel) {
        m_stueck += '"';
        m_stueck += schluessel;
        m_stueck += "\": ";
    }
    m_aus.roh(m_stueck);
}

void JsonSchreiber::einruecken(std::string& ziel) const
{
    ziel.append(4 * m_leer.size(), ' ');
}

void ausgabeAnfangen(JsonSchreiber& json, bool mitEintraegen)
{
    json.objektAnfangen().feld(jsonschluessel::Format, jsonschluessel::Version);
    if (mitEintraegen)
        json.listeAnfangen(jsonschluessel::Eintraege);
}

void ausgabeBeenden(JsonSchreiber& json, bool mitEintraegen)
{
    if (mitEintraegen)
        json.listeBeenden();
    json.objektBeenden();
}

void zeileSchreiben(JsonSchreiber& json, int nummer, const std::array<QStringView, passwortdatei::SpaltenAnzahl>& z,
                    bool passwortZeigen, const dialoge::Staerke* staerke, const std::vector<int>* nur)
{
    using passwortdatei::Spalte;
    json.objektAnfangen().feld(jsonschluessel::Nr, nummer);
    const auto schreiben = [&](int i) {
        const char* schluessel = Feldnamen[std::size_t(i)].json;
        // The password cell is written as Geschuetzt unless passwortZeigen; an empty date becomes
        // null instead of "".
        if (i == nr(Spalte::Passwort) && !passwortZeigen)
            json.feld(schluessel, QStringView(Geschuetzt));
        else if (i == nr(Spalte::Datum) && z[std::size_t(i)].isEmpty())
            json.leer(schluessel);
        else
            json.feld(schluessel, z[std::size_t(i)]);
    };
    // With nur, only those column indices are written, in nur's own order.
    if (nur) {
        for (const int i : *nur)
            schreiben(i);
    } else {
        for (int i = 0; i < passwortdatei::SpaltenAnzahl; ++i)
            schreiben(i);
    }
    if (staerke)
        json.feld(jsonschluessel::Staerke, dialoge::staerkeWort(staerke->stufe))
            .feld(jsonschluessel::Staerkestufe, staerke->stufe);
    json.objektBeenden();
}

} // namespace cli
