/*
 * Searches for a newer program version and offers the maker's web site. suchen builds the version
 * file's address from the UpdateServer setting, sets m_laeuft and starts an asynchronous fetch
 * through Abruf. The fetch's callback holds only a weak pointer to m_selbst, so it reaches
 * angekommen only while this object still exists. angekommen clears m_laeuft, compares the
 * received version with m_eigene and shows either the answer or the question. Every failure is
 * reported through fehlschlag.
 */
#include "updatepruefung.h"

#include "app/hersteller.h"
#include "dialoge/webadresse.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

using plattform::Antwort;
using plattform::Knoepfe;
using plattform::Symbol;

QString updateFrage(const QString& versionstext)
{
    return u"Die Version "_s + versionstext + u" wurde gefunden und liegt zum Download bereit.\r"_s +
           u"Möchten Sie jetzt die Webseite Besuchen?"_s;
}

QString updateKeineNeue()
{
    return u"Es wurde keine neue Version gefunden, Sie sind auf den neusten Stand."_s;
}

QString updateFehler()
{
    return u"Konnte auf das Internet nicht zugreifen oder Versionsdatei wurde nicht gefunden."_s;
}

QString updateLaeuft(int zeitlimitMs)
{
    // The limit is rounded up to whole seconds: 10000 ms gives 10 s, and 10500 ms gives 11 s.
    return u"Die Suche nach einer neuen Version läuft bereits. Die Antwort erscheint, sobald der "
           u"Update-Server antwortet, spätestens %1 s nach dem Beginn der Suche."_s.arg((zeitlimitMs + 999) / 1000);
}

Updatepruefung::Updatepruefung(plattform::Dialoge& dialoge, plattform::Abruf& abruf, plattform::Oeffner& oeffner,
                               const plattform::Einstellungen& einstellungen, Version eigene, int zeitlimitMs)
    : m_dialoge(dialoge), m_abruf(abruf), m_oeffner(oeffner), m_einstellungen(einstellungen), m_eigene(eigene),
      m_zeitlimitMs(zeitlimitMs), m_selbst(std::make_shared<Updatepruefung*>(this))
{}

// A callback that already holds the shared pointer then finds null and does nothing.
Updatepruefung::~Updatepruefung()
{
    *m_selbst = nullptr;
}

QUrl Updatepruefung::versionsdateiAdresse() const
{
    QString server = m_einstellungen.lesen(UpdateServer, QString()).trimmed();
    if (server.isEmpty())
        server = hersteller::Webadresse.toString();
    while (server.endsWith(u'/'))
        server.chop(1);
    const QUrl adresse(server + u"/update/version_passwort.txt"_s, QUrl::StrictMode);
    const QString schema = adresse.scheme().toLower();
    // An invalid, host-less or non-http(s) address returns an empty QUrl, which suchen reports as
    // a bad server address.
    if (!adresse.isValid() || adresse.host().isEmpty() || (schema != u"http"_s && schema != u"https"_s))
        return {};
    return adresse;
}

void Updatepruefung::suchen()
{
    if (m_laeuft) {
        m_dialoge.zeigen({updateLaeuft(m_zeitlimitMs), {}, Symbol::Information, Knoepfe::Ok, Antwort::Ok});
        return;
    }
    const QUrl adresse = versionsdateiAdresse();
    if (adresse.isEmpty()) {
        // The reason quotes the setting exactly as stored, untrimmed.
        fehlschlag(u"ungültige Adresse des Update-Servers: "_s + m_einstellungen.lesen(UpdateServer, QString()));
        return;
    }
    // The flag is set only once the address is valid, so a bad address never leaves a search
    // marked as running.
    m_laeuft = true;
    std::weak_ptr<Updatepruefung*> selbst = m_selbst;
    m_abruf.abrufen(adresse, m_zeitlimitMs, [selbst](const plattform::AbrufErgebnis& ergebnis) {
        const auto lebt = selbst.lock();
        if (lebt && *lebt)
            (*lebt)->angekommen(ergebnis);
    });
}

void Updatepruefung::angekommen(const plattform::AbrufErgebnis& ergebnis)
{
    // The flag is cleared before any outcome is handled, so after a failure a new search can
    // start.
    m_laeuft = false;
    if (!ergebnis.ok) {
        fehlschlag(ergebnis.fehlerText);
        return;
    }
    const QString s = versionstextDekodieren(ergebnis.daten);
    // The text is trimmed of white space, line ends included: a version file ends with a line end,
    // which would otherwise break the sentence of the question.
    const QString getrimmt = s.trimmed();
    if (getrimmt.isEmpty()) {
        // A blank version file is reported as a failure with no reason line.
        fehlschlag({});
        return;
    }
    if (!istNeuer(versionLesen(s), m_eigene)) {
        m_dialoge.zeigen({updateKeineNeue(), {}, Symbol::Information, Knoepfe::Ok, Antwort::Ok});
        return;
    }
    // The server's text is shown, but only a few short lines of it.
    const Antwort antwort =
        m_dialoge.zeigen({updateFrage(anzeigeText(getrimmt, AnzeigeZeilen, AnzeigeZeichen)), u"Suche erfolgreich"_s,
                          Symbol::Information, Knoepfe::JaNein, Antwort::Ja});
    if (antwort == Antwort::Ja)
        webseiteBesuchen();
}

void Updatepruefung::fehlschlag(const QString& grund)
{
    // The reason follows the program's own text in parentheses on its own line.
    QString text = updateFehler();
    // A reason is cut to one line of at most GrundZeichen characters.
    if (!grund.isEmpty())
        text += u"\r("_s + anzeigeText(grund, 1, GrundZeichen) + u')';
    m_dialoge.zeigen({text, {}, Symbol::Kritisch, Knoepfe::Ok, Antwort::Ok});
}

void Updatepruefung::webseiteBesuchen()
{
    // The opener shows the wait cursor while the desktop starts the browser; whether that works
    // is not examined.
    const dialoge::ZuOeffnen ziel = dialoge::webadresseZumOeffnen(hersteller::Webadresse.toString());
    if (!ziel.ok()) {
        m_dialoge.zeigen({ziel.meldung, {}, Symbol::Ausrufezeichen});
        return;
    }
    m_oeffner.oeffnen(ziel.adresse);
}

} // namespace app
