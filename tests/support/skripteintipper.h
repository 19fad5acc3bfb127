// A scripted desktop for "Eintrag eintippen": which window has the focus (and when it moves), which
// windows are the program's own, which characters the keyboard lacks; it records the keys typed
// ("<TAB>", "<ENTER>" for the two keys), the pauses and whether typing was begun and ended. Waiting
// takes no time.
#pragma once

#include "plattform/eintipper.h"

#include <QString>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace testhilfe {

class SkriptEintipper final : public plattform::Eintipper
{
public:
    static constexpr std::uint64_t Eigenes = 1, Herkunft = 7, Anderes = 99;

    bool moeglichWert = true;
    std::uint64_t letztes = Herkunft; // the window the user came from
    std::uint64_t fokus = Eigenes;    // the focus now
    bool aktivierenWirkt = true;      // aktivieren gives the window the focus
    int fokusWechselNachTasten = -1;  // after this many keys the focus moves to Anderes
    std::set<char32_t> fehlende;      // characters the keyboard cannot type
    std::function<void()> beiTaste;   // runs before each key is recorded
    std::map<std::uint64_t, QString> titel;

    QString getippt;
    std::vector<int> wartezeiten; // every wait, in order
    int begonnen = 0, beendet = 0, tasten = 0;

    bool moeglich() override { return moeglichWert; }
    std::uint64_t letztesFremdesFenster() override { return letztes; }
    void aktivieren(std::uint64_t fenster) override
    {
        if (aktivierenWirkt)
            fokus = fenster;
    }
    std::uint64_t fokusFenster() override { return fokus; }
    bool eigenesFenster(std::uint64_t fenster) override { return fenster == Eigenes; }
    QString fensterTitel(std::uint64_t fenster) override
    {
        return titel.contains(fenster) ? titel[fenster] : QString();
    }
    bool beginnen() override
    {
        ++begonnen;
        return true;
    }
    bool zeichen(char32_t z) override
    {
        if (fehlende.contains(z))
            return false;
        return tippen(QString::fromUcs4(&z, 1));
    }
    bool taste(plattform::Sondertaste t) override
    {
        return tippen(t == plattform::Sondertaste::Tab ? QStringLiteral("<TAB>") : QStringLiteral("<ENTER>"));
    }
    void beenden() override { ++beendet; }
    void warten(int ms) override { wartezeiten.push_back(ms); }

private:
    bool tippen(const QString& text)
    {
        if (beiTaste)
            beiTaste();
        getippt += text;
        if (++tasten == fokusWechselNachTasten)
            fokus = Anderes;
        return true;
    }
};

} // namespace testhilfe
