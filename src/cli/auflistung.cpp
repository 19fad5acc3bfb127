#include "auflistung.h"

#include "anmeldung.h"
#include "meldungen.h"

#include "passwortdatei/optionen.h"

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

namespace {

// The column headers as UTF-8 JSON keys, once.
const std::array<QByteArray, SpaltenAnzahl>& jsonSchluessel()
{
    static const std::array<QByteArray, SpaltenAnzahl> schluessel = [] {
        std::array<QByteArray, SpaltenAnzahl> k;
        for (int i = 0; i < SpaltenAnzahl; ++i)
            k[std::size_t(i)] = spaltenUeberschrift(i).toUtf8();
        return k;
    }();
    return schluessel;
}

} // namespace

void zeileAlsJson(Ausgabe& aus, int nummer, const std::array<QStringView, SpaltenAnzahl>& z, bool passwortZeigen,
                  const char* einzug, const dialoge::Staerke* staerke)
{
    aus.roh(einzug).roh("{\n").roh(einzug).roh("    \"Nr\": ").zahl(nummer);
    for (int i = 0; i < SpaltenAnzahl; ++i) {
        aus.roh(",\n").roh(einzug).roh("    \"").roh(jsonSchluessel()[std::size_t(i)].constData()).roh("\": ");
        aus.json(i == nr(Spalte::Passwort) && !passwortZeigen ? QStringView(Geschuetzt) : z[std::size_t(i)]);
    }
    if (staerke) {
        aus.roh(",\n").roh(einzug).roh("    \"Stärke\": ").json(dialoge::staerkeWort(staerke->stufe));
        aus.roh(",\n").roh(einzug).roh("    \"Stärkestufe\": ").zahl(staerke->stufe);
    }
    aus.roh('\n').roh(einzug).roh('}');
}

std::array<QStringView, SpaltenAnzahl> ansicht(const Zeile& z)
{
    std::array<QStringView, SpaltenAnzahl> a;
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = z[i];
    return a;
}

namespace {

// Writes rows as ls and search list them, as they come: as text (number, label, category, user,
// web address, date) or as one JSON array.
class Auflistung final
{
public:
    explicit Auflistung(const Argumente& a)
        : m_json(a.hat(optionen::Json)), m_zeigen(a.hat(optionen::GeschuetztZeigen)), m_aus(stdout)
    {}
    ~Auflistung()
    {
        if (m_json)
            m_aus.roh(m_anzahl == 0 ? "[]\n" : "\n]\n");
    }

    void zeile(int nummer, const std::array<QStringView, SpaltenAnzahl>& z)
    {
        if (m_json) {
            m_aus.roh(m_anzahl == 0 ? "[\n" : ",\n");
            zeileAlsJson(m_aus, nummer, z, m_zeigen, "    ");
        } else {
            m_aus.zahl(nummer);
            for (Spalte s :
                 {Spalte::Bezeichnung, Spalte::Kategorie, Spalte::Benutzername, Spalte::Webseite, Spalte::Datum})
                m_aus.roh('\t').text(z[std::size_t(nr(s))]);
            m_aus.roh('\n');
        }
        ++m_anzahl;
    }
    int anzahl() const { return m_anzahl; }

private:
    bool m_json;
    bool m_zeigen;
    Ausgabe m_aus;
    int m_anzahl = 0;
};

} // namespace

// ls and search: the rows straight from the file, none kept in memory.
int auflisten(const Argumente& a, Eingabe& eingabe, const std::function<bool(const ZeilenAnsicht&)>& auswahl,
              int& gefunden)
{
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    Durchlauf d;
    {
        Auflistung liste(a);
        int nummer = 0;
        d = eintraegeDurchlaufen(s.pfad, s.kopf.DatenbankID, DatumsFormat(), [&](const ZeilenAnsicht& z) {
            ++nummer;
            if (auswahl(z))
                liste.zeile(nummer, z.zellen);
        });
        gefunden = liste.anzahl();
    }
    if (!d.ergebnis.ok())
        return melden(d.ergebnis.meldung);
    if (!d.fehlerfrei)
        unvollstaendigWarnen();
    return Erfolg;
}

} // namespace cli
