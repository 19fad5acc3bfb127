#include "eintragsspeicher.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace sitzung {

using plattform::Antwort;

QString Eintragsspeicher::neuGeladenText()
{
    return u"Die Passwortdatei wurde inzwischen von einem anderen Programm geändert; ihr aktueller Stand wurde "
           u"geladen und Ihre Änderung darin gespeichert."_s;
}

QString Eintragsspeicher::verschwundenFrage(const QString& bezeichnung)
{
    return u"Der Eintrag „%1“ wurde inzwischen von einem anderen Programm geändert oder gelöscht.\rSoll Ihre "
           u"Fassung als neuer Eintrag gespeichert werden?"_s.arg(bezeichnung);
}

namespace {
// The index of the row equal to zeile in every cell, its day and its bytes; -1 when none is.
int gleicheZeile(const ListenModell& liste, const Zeile& zeile)
{
    const auto& zeilen = liste.zeilen();
    const auto it = std::find(zeilen.begin(), zeilen.end(), zeile);
    return it == zeilen.end() ? -1 : int(it - zeilen.begin());
}
} // namespace

Eintragsspeicher::Ausgang Eintragsspeicher::ausfuehren(const std::function<bool(int& zeile)>& aenderung)
{
    Ausgang ausgang;
    const auto neuLaden = [this] {
        passwortdatei::Ladung l = passwortdatei::eintraegeLesen(m_pfad, m_datenbankId, m_liste.liste().datumsFormat());
        if (l.ergebnis.ok())
            m_liste.zeilenSetzen(std::move(l.zeilen));
        return l;
    };
    const DateiAbgleich::Ausgang a = m_abgleich.speichern(
        m_pfad, neuLaden, [&](passwortdatei::Ladung*) { return aenderung(ausgang.zeile); },
        [this]() -> const std::vector<Zeile>& { return m_liste.zeilen(); });
    ausgang.neuGeladen = a.neuGeladen;
    if (!a.ergebnis.ok()) {
        // The system's text, and what it means for the change: the list shows it, the file not.
        m_dialoge.zeigen({a.ergebnis.meldung + u"\r\rDie Änderung wurde nicht in der Passwortdatei gespeichert."_s,
                          {},
                          plattform::Symbol::Kritisch});
        return ausgang;
    }
    ausgang.gespeichert = !a.verworfen;
    return ausgang;
}

Eintragsspeicher::Ausgang Eintragsspeicher::hinzufuegen(Zeile neu)
{
    return ausfuehren([&](int& zeile) {
        zeile = m_liste.hinzufuegen(std::move(neu));
        return true;
    });
}

Eintragsspeicher::Ausgang Eintragsspeicher::ersetzen(const Zeile& alt, Zeile neu)
{
    return ausfuehren([&](int& zeile) {
        const int index = gleicheZeile(m_liste, alt);
        if (index >= 0) {
            zeile = m_liste.zeileErsetzen(index, std::move(neu));
            return true;
        }
        if (m_dialoge.zeigen(
                {verschwundenFrage(alt[0]), {}, plattform::Symbol::Frage, plattform::Knoepfe::JaNein, Antwort::Ja}) !=
            Antwort::Ja)
            return false;
        zeile = m_liste.hinzufuegen(std::move(neu));
        return true;
    });
}

Eintragsspeicher::Ausgang Eintragsspeicher::entfernen(const std::vector<Zeile>& alte)
{
    return ausfuehren([&](int&) {
        // Rows another program removed meanwhile are gone already.
        std::vector<int> indexe;
        for (const Zeile& z : alte) {
            if (const int i = gleicheZeile(m_liste, z); i >= 0)
                indexe.push_back(i);
        }
        m_liste.zeilenEntfernen(std::move(indexe));
        return true;
    });
}

Eintragsspeicher::Ausgang Eintragsspeicher::mehrereHinzufuegen(
    const std::function<bool(const std::vector<Zeile>&, std::vector<Zeile>&)>& erzeugen)
{
    return ausfuehren([&](int&) {
        std::vector<Zeile> neu;
        if (!erzeugen(m_liste.zeilen(), neu))
            return false;
        // One reset of the list instead of a sorted insertion per row.
        std::vector<Zeile> alle = m_liste.zeilen();
        alle.insert(alle.end(), std::make_move_iterator(neu.begin()), std::make_move_iterator(neu.end()));
        m_liste.zeilenSetzen(std::move(alle));
        return true;
    });
}

} // namespace sitzung
