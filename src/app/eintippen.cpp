/*
 * Types the fields of one row into the window the user came from, following the sequence stored
 * for the file. eintippen checks that typing is possible, reads the sequence, hides the main
 * window, gives the focus back to the previous foreign window and polls until it arrives.
 * schritteTippen then runs the steps and checks before every key that the focus has not moved. The
 * result is a status text, and the main window is shown again.
 */
#include "eintippen.h"

#include "passwortdatei/spalte.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;

namespace app {

QString Eintippen::nichtMoeglichMeldung()
{
    return u"Auf diesem Desktop kann Tresoria nicht in andere Fenster tippen; es wurde nichts eingetippt."_s;
}

QString Eintippen::eingetipptText(const QString& bezeichnung)
{
    return u"„%1“ eingetippt."_s.arg(bezeichnung);
}

QString Eintippen::eigenesFensterText()
{
    return u"Nichts eingetippt: den Fokus hat ein Fenster von Tresoria selbst."_s;
}

QString Eintippen::keinFokusText()
{
    return u"Nichts eingetippt: das Fenster, aus dem Sie kamen, hat den Fokus nicht zurückbekommen."_s;
}

QString Eintippen::fokusGewechseltText()
{
    return u"Eintippen abgebrochen: ein anderes Fenster hat den Fokus bekommen."_s;
}

QString Eintippen::zeichenFehltText()
{
    return u"Eintippen abgebrochen: ein Zeichen lässt sich auf dieser Tastatur nicht eintippen."_s;
}

QString Eintippen::keinTrefferText(const QString& titel)
{
    // The title is cut to 80 UTF-16 units and control or format characters become spaces; a
    // 100-unit title shows 80 units plus "…".
    QString gezeigt = titel.left(80);
    for (QChar& z : gezeigt)
        if (z.category() == QChar::Other_Control || z.category() == QChar::Other_Format)
            z = u' ';
    if (titel.size() > 80)
        gezeigt += u"…"_s;
    return u"Kein Eintrag passt zum Fenster „%1“; nichts eingetippt."_s.arg(gezeigt);
}

QString Eintippen::eintippen(plattform::Eintipper* eintipper, const sitzung::Zeile& zeile, const QString& dateipfad,
                             plattform::Fenster* hauptfenster)
{
    // No typer, or one that cannot type here: a dialog, and an empty status.
    if (!eintipper || !eintipper->moeglich()) {
        m_dialoge.zeigen({nichtMoeglichMeldung(), {}, plattform::Symbol::Ausrufezeichen});
        return {};
    }
    const dialoge::Eintippfolge folge =
        dialoge::eintippfolgeLesen(dialoge::eintippfolgeGespeichert(m_einstellungen, dateipfad));
    if (!folge.ok()) {
        m_dialoge.zeigen({folge.fehler + u"\rDie Folge steht in den Einstellungen unter Setup/"_s +
                              dialoge::eintippfolgeSchluessel(dateipfad) + u"; es wurde nichts eingetippt."_s,
                          {},
                          plattform::Symbol::Ausrufezeichen});
        return {};
    }

    // The window the user came from gets the focus back; the program's own window steps aside.
    const std::uint64_t ziel = eintipper->letztesFremdesFenster();
    if (hauptfenster)
        hauptfenster->verstecken();
    if (ziel)
        eintipper->aktivieren(ziel);
    std::uint64_t fokus = 0;
    // The focus is checked before each wait, so even a zero wait checks once; the last check falls
    // at or just past FokusWarteMs.
    for (int gewartet = 0;; gewartet += FokusSchrittMs) {
        fokus = eintipper->fokusFenster();
        if (fokus && !eintipper->eigenesFenster(fokus) && (!ziel || fokus == ziel))
            break;
        if (gewartet >= FokusWarteMs)
            break;
        eintipper->warten(FokusSchrittMs);
    }

    QString status;
    // The order decides the message: no focus gives keinFokusText, our own window gives
    // eigenesFensterText, a window other than the target gives keinFokusText.
    if (!fokus || eintipper->eigenesFenster(fokus))
        status = fokus ? eigenesFensterText() : keinFokusText();
    else if (ziel && fokus != ziel)
        status = keinFokusText();
    else if (!eintipper->beginnen())
        status = zeichenFehltText();
    else {
        const Ausgang ausgang = schritteTippen(*eintipper, folge.schritte, zeile, fokus);
        // Every typing outcome ends the session that beginnen opened.
        eintipper->beenden();
        status = ausgang == Ausgang::Getippt           ? eingetipptText(zeile[Spalte::Bezeichnung])
                 : ausgang == Ausgang::FokusGewechselt ? fokusGewechseltText()
                                                       : zeichenFehltText();
    }
    // The main window comes back on every path that hid it.
    if (hauptfenster)
        hauptfenster->zeigen();
    return status;
}

Eintippen::Ausgang Eintippen::schritteTippen(plattform::Eintipper& eintipper,
                                             const std::vector<dialoge::Eintippschritt>& schritte,
                                             const sitzung::Zeile& zeile, std::uint64_t ziel)
{
    using Art = dialoge::Eintippschritt::Art;
    const int verzoegerung = dialoge::tastenVerzoegerung(m_einstellungen);
    // No delay before the first key, the configured delay before each later one.
    bool ersteTaste = true;
    // Before every key: the focus is still where typing began.
    auto vorDerTaste = [&]() {
        if (!ersteTaste && verzoegerung > 0)
            eintipper.warten(verzoegerung);
        ersteTaste = false;
        // The focus is compared with the window where typing began; any change stops all remaining
        // steps.
        return eintipper.fokusFenster() == ziel;
    };
    // The text is walked in place, code point by code point: no copy of the secret is made.
    auto textTippen = [&](const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t zeichen = text.at(i).unicode();
            // A surrogate pair becomes one code point, e.g. D83D DE00 gives 0x1F600; a lone
            // surrogate is passed on as it is.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                zeichen = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            if (!vorDerTaste())
                return Ausgang::FokusGewechselt;
            if (!eintipper.zeichen(zeichen))
                return Ausgang::ZeichenFehlt;
        }
        return Ausgang::Getippt;
    };
    for (const dialoge::Eintippschritt& schritt : schritte) {
        Ausgang ausgang = Ausgang::Getippt;
        switch (schritt.art) {
        case Art::Text:
            ausgang = textTippen(schritt.text);
            break;
        case Art::Benutzer:
            ausgang = textTippen(zeile[Spalte::Benutzername]);
            break;
        case Art::Passwort:
            ausgang = textTippen(zeile[Spalte::Passwort]);
            break;
        case Art::Tab:
        case Art::Enter:
            if (!vorDerTaste())
                return Ausgang::FokusGewechselt;
            if (!eintipper.taste(schritt.art == Art::Tab ? plattform::Sondertaste::Tab : plattform::Sondertaste::Enter))
                return Ausgang::ZeichenFehlt;
            break;
        case Art::Pause:
            // In small steps: a focus change during a long pause stops at once.
            for (int rest = schritt.millisekunden; rest > 0; rest -= PauseSchrittMs) {
                eintipper.warten(std::min(rest, PauseSchrittMs));
                if (eintipper.fokusFenster() != ziel)
                    return Ausgang::FokusGewechselt;
            }
            break;
        }
        // The first step that fails stops the sequence, and its outcome is returned.
        if (ausgang != Ausgang::Getippt)
            return ausgang;
    }
    return Ausgang::Getippt;
}

} // namespace app
