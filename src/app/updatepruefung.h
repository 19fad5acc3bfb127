// The menu items "Update suchen" (Menü_Update) and "Webseite besuchen" (Menü_WWW) of the main
// window. The update search fetches the version file from the update server through the Abruf
// port (asynchronous, with a time limit, so the window never waits on the network), compares it
// with the program's version (versionspruefung.h) and answers through the Dialoge port; on request
// it opens the maker's web site. Addresses reach the desktop's opener only through
// dialoge::webadresseZumOeffnen.
#pragma once

#include "app/versionspruefung.h"
#include "plattform/abruf.h"
#include "plattform/einstellungen.h"
#include "plattform/ports.h"

#include <QUrl>

#include <memory>

namespace app {

// The update server's address (scheme, host, optionally port and folder); the version file lies
// below it at "/update/version_passwort.txt". Missing or blank: the maker's address.
inline constexpr plattform::Schluessel UpdateServer{u"Setup", u"UpdateServer"};

class Updatepruefung final
{
public:
    static constexpr int StandardZeitlimitMs = 10000;
    // How much of the server's text the question shows (anzeigeText), and of a reason why not.
    static constexpr int AnzeigeZeilen = 3;
    static constexpr int AnzeigeZeichen = 60;
    static constexpr int GrundZeichen = 120;

    Updatepruefung(plattform::Dialoge& dialoge, plattform::Abruf& abruf, plattform::Oeffner& oeffner,
                   const plattform::Einstellungen& einstellungen, Version eigene = eigeneVersion(),
                   int zeitlimitMs = StandardZeitlimitMs);
    ~Updatepruefung();
    Updatepruefung(const Updatepruefung&) = delete;
    Updatepruefung& operator=(const Updatepruefung&) = delete;

    // Menü_Update: starts the search and returns at once; the answer is shown when the version
    // file has arrived or the fetch has failed. While a search runs, another request starts no
    // second one but says that the first still runs and how long it may take.
    void suchen();
    // Menü_WWW: opens the maker's web site.
    void webseiteBesuchen();

    // Whether a search is waiting for the server (the window may disable the menu item meanwhile).
    bool laeuft() const { return m_laeuft; }

    // The address of the version file from the setting UpdateServer; empty when the setting is not
    // an http or https address.
    QUrl versionsdateiAdresse() const;

private:
    void angekommen(const plattform::AbrufErgebnis& ergebnis);
    void fehlschlag(const QString& grund);

    plattform::Dialoge& m_dialoge;
    plattform::Abruf& m_abruf;
    plattform::Oeffner& m_oeffner;
    const plattform::Einstellungen& m_einstellungen;
    Version m_eigene;
    int m_zeitlimitMs;
    bool m_laeuft = false;
    // Shared with the pending fetch's callback, which does nothing once this flow is gone.
    std::shared_ptr<Updatepruefung*> m_selbst;
};

// The texts of the three answers, and of a request while a search runs (zeitlimitMs: its limit).
QString updateFrage(const QString& versionstext);
QString updateKeineNeue();
QString updateFehler();
QString updateLaeuft(int zeitlimitMs);

} // namespace app
