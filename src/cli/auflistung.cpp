#include "auflistung.h"

#include "anmeldung.h"
#include "json.h"
#include "meldungen.h"

#include "dialoge/dateimeldungen.h"

#include <optional>

using namespace passwortdatei;

namespace cli {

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
    explicit Auflistung(const Argumente& a) : m_zeigen(a.hat(optionen::GeschuetztZeigen)), m_aus(stdout)
    {
        if (a.hat(optionen::Json))
            ausgabeAnfangen(m_json.emplace(m_aus), true);
    }
    ~Auflistung()
    {
        if (m_json) {
            ausgabeBeenden(*m_json, true);
            m_aus.roh('\n');
        }
    }

    void zeile(int nummer, const std::array<QStringView, SpaltenAnzahl>& z)
    {
        if (m_json) {
            zeileSchreiben(*m_json, nummer, z, m_zeigen);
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
    bool m_zeigen;
    Ausgabe m_aus;
    std::optional<JsonSchreiber> m_json; // with --json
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
        // Dates for people in the locale's form, for programs in ISO form.
        const DatumsFormat format = a.hat(optionen::Json) ? DatumsFormat::iso() : DatumsFormat();
        d = s.datei.eintraegeDurchlaufen(s.kopf.DatenbankID, format, [&](const ZeilenAnsicht& z) {
            ++nummer;
            if (auswahl(z))
                liste.zeile(nummer, z.zellen);
        });
        gefunden = liste.anzahl();
    }
    if (!d.ergebnis.ok())
        return melden(dialoge::meldungText(d.ergebnis));
    if (!d.fehlerfrei)
        unvollstaendigWarnen();
    return Erfolg;
}

} // namespace cli
