// Scripted answers for the Dialoge port: a queue of expected messages with their answers, the
// files the open dialog "chooses", and a queue of scripts that act in dialogs, each for one
// model type. Every message shown is recorded; an unexpected message or dialog is noted in fehler.
// When a SkriptDialoge ends or is replaced, anything expected and not used or anything unexpected
// fails the running test, unless erledigt() has already reported that very state.
#pragma once

#include "plattform/beschaeftigung.h"
#include "plattform/ports.h"
#include "sitzung/anmeldung.h"

#include <QStringList>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace testhilfe {

class SkriptAblauf : public plattform::Dialoge
{
public:
    struct Erwartung
    {
        QString textTeil;
        plattform::Antwort antwort;
        std::function<void()> dabei;
    };

    // dabei: what happens while the message is open (a timer, the screen lock), before the answer.
    void erwarten(const QString& textTeil, plattform::Antwort antwort = plattform::Antwort::Ok,
                  std::function<void()> dabei = {})
    {
        m_erwartet.push_back({textTeil, antwort, std::move(dabei)});
    }
    void dateiWaehlen(const std::optional<QString>& pfad, std::function<void()> dabei = {})
    {
        m_dateien.push_back({pfad.has_value(), pfad.value_or(QString()), QString(), std::move(dabei)});
    }
    // The place the save dialog "chooses" (std::nullopt: cancelled) and the file type chosen there
    // (empty: the filter's first entry, which the dialog starts with).
    void speicherortWaehlen(const std::optional<QString>& pfad, const QString& filter = {},
                            std::function<void()> dabei = {})
    {
        m_speicherorte.push_back({pfad.has_value(), pfad.value_or(QString()), filter, std::move(dabei)});
    }
    // The font the font dialog "chooses" (std::nullopt: cancelled).
    void schriftWaehlen(const std::optional<plattform::Schrift>& schrift)
    {
        m_schriften.push_back({schrift.has_value(), schrift.value_or(plattform::Schrift{})});
    }
    // The next dialog shown must be one of Modell; the script acts in it.
    template <class Modell> void skript(std::function<void(Modell&)> skript)
    {
        m_skripte.push_back({std::type_index(typeid(Modell)), [skript](plattform::DialogModell& m) {
                                 skript(static_cast<Modell&>(m));
                             }});
    }
    void anmelden(std::function<void(sitzung::AnmeldungModell&)> s) { skript<sitzung::AnmeldungModell>(std::move(s)); }
    // Types a name and a password and presses "Login".
    void anmelden(const QString& name, const QString& kennwort)
    {
        anmelden([name, kennwort](sitzung::AnmeldungModell& m) {
            m.nameSetzen(name);
            m.kennwortSetzen(kennwort);
            m.cmdOkay();
        });
    }

    plattform::Antwort zeigen(const plattform::Meldung& meldung) override
    {
        gezeigt.push_back(meldung);
        if (m_erwartet.empty()) {
            fehler << QStringLiteral("unerwartete Meldung: ") + meldung.text;
            return plattform::Antwort::Ok;
        }
        const Erwartung e = m_erwartet.front();
        m_erwartet.pop_front();
        if (!meldung.text.contains(e.textTeil))
            fehler << QStringLiteral("erwartet „%1“, gezeigt „%2“").arg(e.textTeil, meldung.text);
        if (e.dabei)
            e.dabei();
        return e.antwort;
    }

    std::optional<QString> dateiOeffnen(const QString& titel, const QString&, const QString&) override
    {
        letzterDateiTitel = titel;
        if (m_dateien.empty()) {
            fehler << QStringLiteral("unerwarteter Dateidialog");
            return std::nullopt;
        }
        const Wahl wahl = m_dateien.front();
        m_dateien.pop_front();
        if (wahl.dabei)
            wahl.dabei();
        if (!wahl.gewaehlt)
            return std::nullopt;
        return wahl.pfad;
    }

    std::optional<QString> dateiSpeichern(const QString& titel, const QString& filter, const QString&,
                                          bool vorhandeneFragen, QString* gewaehlterFilter) override
    {
        letzterDateiTitel = titel;
        letztesVorhandeneFragen = vorhandeneFragen;
        letzterFilter = filter;
        if (m_speicherorte.empty()) {
            fehler << QStringLiteral("unerwarteter Speichern-Dialog");
            return std::nullopt;
        }
        const Wahl wahl = m_speicherorte.front();
        m_speicherorte.pop_front();
        if (wahl.dabei)
            wahl.dabei();
        if (!wahl.gewaehlt)
            return std::nullopt;
        if (gewaehlterFilter)
            *gewaehlterFilter = wahl.filter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : wahl.filter;
        return wahl.pfad;
    }

    std::optional<plattform::Schrift> schriftWaehlen(const plattform::Schrift& start) override
    {
        letzteStartSchrift = start;
        if (m_schriften.empty()) {
            fehler << QStringLiteral("unerwarteter Schriftdialog");
            return std::nullopt;
        }
        const SchriftWahl wahl = m_schriften.front();
        m_schriften.pop_front();
        if (!wahl.gewaehlt)
            return std::nullopt;
        return wahl.schrift;
    }

    void zeigen(plattform::DialogModell& modell) override
    {
        if (const auto* anmeldung = dynamic_cast<const sitzung::AnmeldungModell*>(&modell)) {
            ++anmeldungenGezeigt;
            letzteAnmeldung = {anmeldung->Text_LogInName, anmeldung->Check_LastName, anmeldung->fokus};
        }
        if (m_skripte.empty() || m_skripte.front().typ != std::type_index(typeid(modell))) {
            fehler << QStringLiteral("unerwarteter Dialog: ") + QString::fromLatin1(typeid(modell).name());
        } else {
            const auto skript = m_skripte.front().lauf;
            m_skripte.pop_front();
            skript(modell);
        }
        modell.fensterGeschlossen();
    }

    // A dialog shown without waiting stays open: the test acts in it through nebenher.
    void nebenherZeigen(std::shared_ptr<plattform::DialogModell> modell) override
    {
        const plattform::DialogModell& neu = *modell;
        for (const auto& offen : nebenher) {
            const plattform::DialogModell& vorhanden = *offen;
            if (typeid(vorhanden) == typeid(neu))
                return;
        }
        nebenher.push_back(std::move(modell));
    }

    void alleSchliessen() override
    {
        ++geschlossenAufruf;
        for (const auto& offen : nebenher)
            offen->fensterGeschlossen();
        nebenher.clear();
    }

    // Work that a window would wait for on another thread runs here at once, marked as under way
    // (timers wait), and its line is recorded.
    void beschaeftigt(const QString& zeile, const std::function<void()>& arbeit) override
    {
        beschaeftigtZeilen << zeile;
        plattform::beschaeftigung::Sperre sperre;
        arbeit();
    }

    // Everything expected was shown and nothing else. A false answer counts as reported: the end
    // of this object does not report the same state again.
    bool erledigt() const
    {
        const bool fertig = ohneRest();
        if (!fertig)
            m_gemeldet = bericht();
        return fertig;
    }
    QString bericht() const
    {
        QStringList b = fehler;
        for (const Erwartung& e : m_erwartet)
            b << QStringLiteral("nicht gezeigt: ") + e.textTeil;
        if (!m_skripte.empty())
            b << QStringLiteral("%1 Dialog(e) nicht gezeigt").arg(m_skripte.size());
        if (!m_dateien.empty())
            b << QStringLiteral("%1 Dateiwahl(en) nicht gebraucht").arg(m_dateien.size());
        if (!m_speicherorte.empty())
            b << QStringLiteral("%1 Speicherort(e) nicht gebraucht").arg(m_speicherorte.size());
        if (!m_schriften.empty())
            b << QStringLiteral("%1 Schriftwahl(en) nicht gebraucht").arg(m_schriften.size());
        return b.join(u'\n');
    }

    struct AnmeldungsStart
    {
        QString name;
        bool nameMerken = false;
        sitzung::AnmeldungModell::Fokus fokus = sitzung::AnmeldungModell::Fokus::Name;
    };
    std::vector<plattform::Meldung> gezeigt;
    QStringList beschaeftigtZeilen;
    std::vector<std::shared_ptr<plattform::DialogModell>> nebenher;
    QStringList fehler;
    int anmeldungenGezeigt = 0;
    int geschlossenAufruf = 0; // calls of alleSchliessen
    AnmeldungsStart letzteAnmeldung;
    QString letzterDateiTitel;
    QString letzterFilter;
    // Whether the last save dialog was to ask before an existing file is chosen.
    bool letztesVorhandeneFragen = true;
    plattform::Schrift letzteStartSchrift;

protected:
    // Fails the running test when something is left that erledigt() has not reported. A test that
    // has already failed is left alone: what it left behind follows from its first failure.
    // ersetzt: the object is reset for the next test, so what is left may come from an earlier one
    // (a fixture kept across tests checks erledigt() in its cleanup()).
    void endpruefung(bool ersetzt = false) const
    {
        if (ohneRest() || bericht() == m_gemeldet)
            return;
        const QString kopf = ersetzt ? QStringLiteral("Skriptdialoge beim Zurücksetzen nicht erledigt (ohne Prüfung in "
                                                      "cleanup() von einem früheren Test übrig):\n")
                                     : QStringLiteral("Skriptdialoge nicht erledigt:\n");
        const QByteArray text = (kopf + bericht()).toLocal8Bit();
        if (!QTest::currentTestFunction()) {
            // No test is running any more: the only way left to fail is the exit status.
            std::fprintf(stderr, "FAIL!  : %s\n", text.constData());
            std::_Exit(EXIT_FAILURE);
        }
        if (!QTest::currentTestFailed())
            QTest::qFail(text.constData(), __FILE__, __LINE__);
        m_gemeldet = bericht();
    }

private:
    bool ohneRest() const
    {
        return fehler.isEmpty() && m_erwartet.empty() && m_dateien.empty() && m_skripte.empty() &&
               m_speicherorte.empty() && m_schriften.empty();
    }

    mutable QString m_gemeldet; // the state last reported as not done
    std::deque<Erwartung> m_erwartet;
    // A chosen file or a cancelled dialog. Not kept as std::optional<QString>: copying one out of the
    // queue makes GCC 12 at -O3 report its string as maybe uninitialized.
    struct Wahl
    {
        bool gewaehlt = false;
        QString pfad;
        QString filter;              // the file type chosen in a save dialog
        std::function<void()> dabei; // what happens while the dialog is open
    };
    std::deque<Wahl> m_dateien;
    std::deque<Wahl> m_speicherorte;
    struct SchriftWahl
    {
        bool gewaehlt = false;
        plattform::Schrift schrift;
    };
    std::deque<SchriftWahl> m_schriften;
    struct Skript
    {
        std::type_index typ;
        std::function<void(plattform::DialogModell&)> lauf;
    };
    std::deque<Skript> m_skripte;
};

// The scripted dialogs of one test: whatever is left unused or came unexpected when the object ends
// or is replaced (`dialoge = {}` between tests) fails the running test.
class SkriptDialoge final : public SkriptAblauf
{
public:
    SkriptDialoge() = default;
    SkriptDialoge(const SkriptDialoge&) = delete;
    SkriptDialoge& operator=(const SkriptDialoge&) = delete;
    SkriptDialoge& operator=(SkriptDialoge&& neu)
    {
        endpruefung(true);
        SkriptAblauf::operator=(std::move(neu));
        neu.SkriptAblauf::operator=(SkriptAblauf());
        return *this;
    }
    ~SkriptDialoge() override { endpruefung(); }
};

class MerkendeZwischenablage final : public plattform::Zwischenablage
{
public:
    void setzen(const QString& text) override { texte << text; }
    void eigenesLeeren() override { ++leerungen; }
    QStringList texte;
    int leerungen = 0; // calls of eigenesLeeren
};

class MerkenderOeffner final : public plattform::Oeffner
{
public:
    void oeffnen(const QUrl& adresse) override { adressen.push_back(adresse); }
    std::vector<QUrl> adressen;
};

// The main window as a port: whether it is shown.
class MerkendesFenster final : public plattform::Fenster
{
public:
    void aktivieren() override {}
    void obenHalten(bool) override {}
    void verstecken() override { sichtbar = false; }
    void zeigen() override { sichtbar = true; }
    bool sichtbar = true;
};

class FesteUhr final : public plattform::Uhr
{
public:
    QDateTime zeit = QDateTime(QDate(2026, 12, 12), QTime(9, 5));
    QDateTime jetzt() const override { return zeit; }
};

} // namespace testhilfe
