/*
 * Turns the values of several verbs' options into checked settings: key-derivation cost, generator
 * classes and length, a generated password, and a passphrase. Each function writes its result
 * through a reference and returns an exit status. That status is Erfolg, or the status of a
 * message already written: 2 for a bad number, and 1 for a missing or unreadable word list or a
 * passphrase that cannot fit. passwortNachOptionen builds on generatorKlassen.
 */
#include "optionswerte.h"

#include "meldungen.h"

#include "dialoge/passphrase.h"
#include "plattform/zufall.h"

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

int kdfKostenLesen(const Argumente& a, container::KdfKosten& kosten)
{
    // Starts from the standard cost, so each option replaces only its own part; e.g. --kdf-memory
    // 512 alone gives 524288 KiB with the standard number of passes.
    kosten = container::StandardKosten;
    if (a.hat(optionen::KdfSpeicher)) {
        bool ok = false;
        const qlonglong mib = a.wert(optionen::KdfSpeicher).toLongLong(&ok);
        // The bound is checked in MiB before multiplying, so mib * 1024 never exceeds
        // HoechsterSpeicherKiB. A non-number such as "1G" fails toLongLong and ends with status 2.
        if (!ok || mib < 1 || mib > container::HoechsterSpeicherKiB / 1024)
            return falscherAufruf(
                u"--kdf-memory braucht eine Zahl von 1 bis %1 (MiB)."_s.arg(container::HoechsterSpeicherKiB / 1024));
        kosten.speicherKiB = std::uint32_t(mib * 1024);
    }
    if (a.hat(optionen::KdfDurchgaenge)) {
        bool ok = false;
        const qlonglong n = a.wert(optionen::KdfDurchgaenge).toLongLong(&ok);
        if (!ok || n < 1 || n > container::HoechsteDurchgaenge)
            return falscherAufruf(
                u"--kdf-iterations braucht eine Zahl von 1 bis %1."_s.arg(container::HoechsteDurchgaenge));
        kosten.durchgaenge = std::uint32_t(n);
    }
    return Erfolg;
}

int generatorKlassen(const Argumente& a, dialoge::Zeichenklassen& klassen, int& laenge)
{
    klassen = dialoge::KommandozeileKlassen;
    // Any one class option switches off every class not named: --digits alone draws only digits,
    // not digits on top of the defaults.
    if (a.hat(optionen::Zahlen) || a.hat(optionen::Kleinbuchstaben) || a.hat(optionen::Grossbuchstaben) ||
        a.hat(optionen::AlleZeichen)) {
        klassen.zahlen = a.hat(optionen::Zahlen);
        klassen.kleinbuchstaben = a.hat(optionen::Kleinbuchstaben);
        klassen.grossbuchstaben = a.hat(optionen::Grossbuchstaben);
        klassen.alleZeichen = a.hat(optionen::AlleZeichen);
    }
    // Punctuation follows --symbols alone, whether or not other class options are given.
    klassen.satzzeichen = a.hat(optionen::Symbole);
    laenge = dialoge::KommandozeileLaenge;
    if (a.hat(optionen::Laenge)) {
        bool ok = false;
        laenge = a.wert(optionen::Laenge).toInt(&ok);
        if (!ok || laenge < dialoge::GeneratorMinLaenge || laenge > dialoge::GeneratorMaxLaenge)
            return falscherAufruf(u"Die Länge muss eine Zahl von 1 bis 50 sein."_s);
    }
    // The warning goes out with status Erfolg, so -q hides it and the short length is still
    // accepted.
    if (laenge < dialoge::KommandozeileMindestLaenge)
        melden(u"Warnung: Ein Passwort mit weniger als %1 Zeichen ist leicht zu erraten."_s.arg(
                   dialoge::KommandozeileMindestLaenge),
               Erfolg);
    return Erfolg;
}

int passphraseZiehen(const Argumente& a, int maxLaenge, QString& passphrase, double& bits)
{
    int anzahl = dialoge::PassphraseWoerter;
    if (a.hat(optionen::Woerter)) {
        bool ok = false;
        anzahl = a.wert(optionen::Woerter).toInt(&ok);
        if (!ok || anzahl < 1 || anzahl > 20)
            return falscherAufruf(u"--words erwartet eine Zahl von 1 bis 20."_s);
    }
    const QString trenner = a.hat(optionen::Trenner) ? a.wert(optionen::Trenner) : u"-"_s;
    QString pfad = a.wert(optionen::Wortliste);
    if (!a.hat(optionen::Wortliste)) {
        pfad = dialoge::standardWortlistePfad();
        if (pfad.isEmpty())
            return melden(u"Die deutsche Wortliste des Pakets diceware (wordlist_de.txt) wurde nicht gefunden; "
                          u"installieren Sie diceware oder geben Sie eine Liste mit --wordlist an."_s);
    }
    const dialoge::Wortliste liste = dialoge::wortlisteLesen(pfad);
    if (!liste.ok())
        return melden(liste.fehler);
    plattform::SystemZufall zufall;
    // Longer than fits is drawn again; with the shortest words it always fits, so this ends.
    qsizetype kuerzestes = liste.woerter.front().size();
    for (const QString& w : liste.woerter)
        kuerzestes = std::min(kuerzestes, w.size());
    // Tests the shortest possible phrase first: 6 words of at least 3 characters joined by "-"
    // need 6*3 + 5*1 = 23 characters. If even that exceeds maxLaenge, no draw could fit and the
    // loop below would never end.
    if (anzahl * kuerzestes + (anzahl - 1) * trenner.size() > maxLaenge)
        return melden(u"%1 Wörter passen nicht in %2 Zeichen."_s.arg(anzahl).arg(maxLaenge));
    do
        passphrase = dialoge::passphraseErzeugen(liste.woerter, anzahl, trenner, zufall);
    while (passphrase.size() > maxLaenge);
    bits = dialoge::passphraseBits(liste.woerter.size(), anzahl);
    return Erfolg;
}

int passwortNachOptionen(const Argumente& a, QString& passwort)
{
    dialoge::Zeichenklassen klassen;
    int laenge = dialoge::KommandozeileLaenge;
    // A bad --length returns generatorKlassen's status 2 unchanged.
    if (const int status = generatorKlassen(a, klassen, laenge); status != Erfolg)
        return status;
    if (klassen.keine())
        return melden(dialoge::keineZeichenklasseMeldung());
    plattform::SystemZufall zufall;
    passwort = dialoge::passwortMitJederKlasse(klassen, laenge, zufall);
    return Erfolg;
}

} // namespace cli
