// The verbs about passwords themselves: passphrases, and the health check of a file's passwords.
#include "anmeldung.h"
#include "ausgabe.h"
#include "befehle.h"
#include "meldungen.h"
#include "optionswerte.h"
#include "staerkeausgabe.h"

#include "dialoge/passwortbericht.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace cli::befehl {

// Prints one password built from the options. With --strength, it also prints the estimate for
// that password.
int generate(const Argumente& a, Eingabe&)
{
    QString passwort;
    if (const int status = passwortNachOptionen(a, passwort); status != Erfolg)
        return status;
    ausgabe(passwort);
    if (a.hat(optionen::Staerke))
        ausgabe(u"Stärke: "_s + staerkeText(dialoge::staerkeSchaetzen(passwort)));
    return Erfolg;
}

int passphrase(const Argumente& a, Eingabe&)
{
    QString text;
    double bits = 0;
    // No cell to fit into: only the sanity of the word count bounds it.
    if (const int status = passphraseZiehen(a, 100000, text, bits); status != Erfolg)
        return status;
    ausgabe(text);
    if (a.hat(optionen::Staerke))
        ausgabe(u"Entropie: %1 Bit"_s.arg(QLocale().toString(bits, 'f', 1)));
    return Erfolg;
}

int analyze(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    // Findings are judged against today's date.
    const std::vector<dialoge::PasswortBefund> befunde = dialoge::passwoerterPruefen(s.zeilen, QDate::currentDate());
    {
        // This Ausgabe lives only inside the block, so it is gone before the summary is reported.
        Ausgabe aus(stdout);
        for (const dialoge::PasswortBefund& b : befunde)
            aus.text(b.bezeichnung).roh('\t').text(b.text).roh('\t').text(b.seit).roh('\n');
    }
    // Foreign or tampered rows are left out of the entry count for the summary.
    const auto eintraege = std::size_t(
        std::count_if(s.zeilen.begin(), s.zeilen.end(), [](const passwortdatei::Zeile& z) { return !z.istFremd(); }));
    melden(dialoge::befundZusammenfassung(befunde.size(), eintraege), Erfolg);
    // Any finding gives the status Befunde instead of Erfolg.
    return befunde.empty() ? Erfolg : Befunde;
}

} // namespace cli::befehl
