/*
 * Every change to the open file's entries passes through ausfuehren. The change is a callback that
 * edits the ListenModell, reports the row it touched and leaves a way to undo itself.
 * DateiAbgleich::speichern runs it under the file's lock, reloads into the list first when another
 * program changed the file, and writes the list's rows. If the write fails, the list is put back
 * and a critical box names what was not saved; a change that declines writes nothing and shows no
 * message.
 */
#include "eintragsspeicher.h"

#include "dialoge/dateimeldungen.h"

#include <algorithm>
#include <memory>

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

QString Eintragsspeicher::neuNichtGespeichertText(const QString& bezeichnung)
{
    return u"Der neue Eintrag „%1“ wurde nicht in der Passwortdatei gespeichert."_s.arg(bezeichnung);
}

QString Eintragsspeicher::aenderungNichtGespeichertText(const QString& bezeichnung)
{
    return u"Die Änderung am Eintrag „%1“ wurde nicht in der Passwortdatei gespeichert."_s.arg(bezeichnung);
}

QString Eintragsspeicher::nichtGeloeschtText(const QString& bezeichnung)
{
    return u"Der Eintrag „%1“ wurde nicht aus der Passwortdatei gelöscht."_s.arg(bezeichnung);
}

QString Eintragsspeicher::mehrereNichtGeloeschtText(qsizetype anzahl)
{
    return u"Die %1 markierten Einträge wurden nicht aus der Passwortdatei gelöscht."_s.arg(anzahl);
}

QString Eintragsspeicher::importNichtGespeichertText()
{
    return u"Die importierten Einträge wurden nicht in der Passwortdatei gespeichert."_s;
}

QString Eintragsspeicher::fehlschlagText(const QString& nichtGespeichert, const QString& grund)
{
    // The reason follows in parentheses after a "\r", behind the sentence naming what was not
    // saved.
    return nichtGespeichert + u"\r("_s + grund + u")"_s;
}

namespace {
// The index of the row equal to zeile in every cell, its day and its bytes; -1 when none is.
int gleicheZeile(const ListenModell& liste, const Zeile& zeile)
{
    const auto& zeilen = liste.zeilen();
    // With several equal rows, the first one is taken.
    const auto it = std::find(zeilen.begin(), zeilen.end(), zeile);
    return it == zeilen.end() ? -1 : int(it - zeilen.begin());
}
} // namespace

Eintragsspeicher::Ausgang Eintragsspeicher::ausfuehren(const Aenderung& aenderung, const QString& nichtGespeichert)
{
    Ausgang ausgang;
    // Without an open file the engine answers as for a file that is not there.
    passwortdatei::OffeneDatei keine{QString()};
    passwortdatei::OffeneDatei& datei = m_datei ? *m_datei : keine;
    // A failed reload leaves the list untouched; a successful one replaces all its rows, so the
    // change then works on the file's current content.
    const auto neuLaden = [&] {
        passwortdatei::Ladung l = datei.eintraegeLesen(m_datenbankId, m_liste.liste().datumsFormat());
        if (l.ergebnis.ok())
            m_liste.zeilenSetzen(std::move(l.zeilen));
        return l;
    };
    // How the change is taken back when the file does not take it: the list then shows what it
    // showed right before the change (after a reload: the file as it is now).
    std::function<void()> zuruecknehmen;
    // The Ladung pointer is ignored: after a reload the list already holds the new rows, and every
    // change works on the list itself.
    const DateiAbgleich::Ausgang a = m_abgleich.speichern(
        datei, neuLaden, [&](passwortdatei::Ladung*) { return aenderung(ausgang.zeile, zuruecknehmen); },
        [this]() -> const std::vector<Zeile>& { return m_liste.zeilen(); });
    ausgang.neuGeladen = a.neuGeladen;
    if (!a.ergebnis.ok()) {
        // zuruecknehmen is set only once the change has run; a lock or reload failure leaves it
        // empty and the list as it was.
        if (zuruecknehmen && !a.verworfen)
            zuruecknehmen();
        ausgang.zeile = -1;
        m_dialoge.zeigen(
            {fehlschlagText(nichtGespeichert, dialoge::meldungText(a.ergebnis)), {}, plattform::Symbol::Kritisch});
        return ausgang;
    }
    // gespeichert is false for a declined change even though ergebnis is Ok.
    ausgang.gespeichert = !a.verworfen;
    return ausgang;
}

std::function<void()> Eintragsspeicher::sicherungZuruecknehmen()
{
    // Holding the snapshot in a shared_ptr keeps the lambda copyable, as std::function requires,
    // whatever copying Sicherung allows.
    auto sicherung = std::make_shared<ListenModell::Sicherung>(m_liste.sichern());
    return [this, sicherung] {
        m_liste.zuruecknehmen(std::move(*sicherung));
    };
}

Eintragsspeicher::Ausgang Eintragsspeicher::hinzufuegen(Zeile neu)
{
    // The text is built before the callback moves neu away, since it needs neu's label.
    const QString text = neuNichtGespeichertText(neu[0]);
    return ausfuehren(
        [&](int& zeile, std::function<void()>& zurueck) {
            zeile = m_liste.hinzufuegen(std::move(neu));
            // The undo removes at the index the insertion returned; nothing else changes the list
            // between the change and a failed write.
            zurueck = [this, stelle = zeile] {
                m_liste.entfernen(stelle);
            };
            return true;
        },
        text);
}

Eintragsspeicher::Ausgang Eintragsspeicher::ersetzen(const Zeile& alt, Zeile neu)
{
    const QString text = aenderungNichtGespeichertText(alt[0]);
    return ausfuehren(
        [&](int& zeile, std::function<void()>& zurueck) {
            // alt is looked up by full equality, so a row another program changed in any cell
            // counts as gone.
            if (const int index = gleicheZeile(m_liste, alt); index >= 0) {
                // A copy: alt may be the list's own row, which the change overwrites.
                Zeile vorher = m_liste.zeile(index);
                zeile = m_liste.zeileErsetzen(index, std::move(neu));
                zurueck = [this, vorher = std::move(vorher), jetzt = zeile, index] {
                    m_liste.zeileZuruecksetzen(jetzt, index, vorher);
                };
                return true;
            }
            // A No declines the change: nothing is written, and the list keeps the reloaded rows.
            if (m_dialoge.zeigen({verschwundenFrage(alt[0]),
                                  {},
                                  plattform::Symbol::Frage,
                                  plattform::Knoepfe::JaNein,
                                  Antwort::Ja}) != Antwort::Ja)
                return false;
            zeile = m_liste.hinzufuegen(std::move(neu));
            zurueck = [this, stelle = zeile] {
                m_liste.entfernen(stelle);
            };
            return true;
        },
        text);
}

Eintragsspeicher::Ausgang Eintragsspeicher::entfernen(const std::vector<Zeile>& alte)
{
    const QString text =
        alte.size() == 1 ? nichtGeloeschtText(alte.front()[0]) : mehrereNichtGeloeschtText(qsizetype(alte.size()));
    return ausfuehren(
        [&](int&, std::function<void()>& zurueck) {
            // Rows another program removed meanwhile are gone already.
            std::vector<int> indexe;
            for (const Zeile& z : alte) {
                // Rows not found are skipped; even when none is found, the callback returns true
                // and the write goes ahead.
                if (const int i = gleicheZeile(m_liste, z); i >= 0)
                    indexe.push_back(i);
            }
            // The snapshot is taken before the removal, so a failed write brings back every
            // removed row at its place.
            zurueck = sicherungZuruecknehmen();
            m_liste.zeilenEntfernen(std::move(indexe));
            return true;
        },
        text);
}

Eintragsspeicher::Ausgang Eintragsspeicher::mehrereHinzufuegen(
    const std::function<bool(const std::vector<Zeile>&, std::vector<Zeile>&)>& erzeugen)
{
    return ausfuehren(
        [&](int&, std::function<void()>& zurueck) {
            std::vector<Zeile> neu;
            // erzeugen sees the rows as they are after any reload and can decline the import by
            // returning false.
            if (!erzeugen(m_liste.zeilen(), neu))
                return false;
            zurueck = sicherungZuruecknehmen();
            // One reset of the list instead of a sorted insertion per row.
            std::vector<Zeile> alle = m_liste.zeilen();
            alle.insert(alle.end(), std::make_move_iterator(neu.begin()), std::make_move_iterator(neu.end()));
            m_liste.zeilenSetzen(std::move(alle));
            return true;
        },
        importNichtGespeichertText());
}

Eintragsspeicher::Ausgang
Eintragsspeicher::alleSetzen(const std::function<bool(const std::vector<Zeile>&, std::vector<Zeile>&)>& erzeugen,
                             const QString& nichtGespeichert)
{
    return ausfuehren(
        [&](int&, std::function<void()>& zurueck) {
            std::vector<Zeile> alle;
            // Here erzeugen returns the complete new row set, and the caller supplies the text
            // shown when saving fails.
            if (!erzeugen(m_liste.zeilen(), alle))
                return false;
            zurueck = sicherungZuruecknehmen();
            m_liste.zeilenSetzen(std::move(alle));
            return true;
        },
        nichtGespeichert);
}

} // namespace sitzung
