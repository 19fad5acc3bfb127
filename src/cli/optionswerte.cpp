#include "optionswerte.h"

#include "meldungen.h"

#include "dialoge/passphrase.h"
#include "plattform/zufall.h"

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

int kdfKostenLesen(const Argumente& a, container::KdfKosten& kosten)
{
    kosten = container::StandardKosten;
    if (a.hat(u"kdf-speicher"_s)) {
        bool ok = false;
        const qlonglong mib = a.wert(u"kdf-speicher"_s).toLongLong(&ok);
        if (!ok || mib < 1 || mib > container::HoechsterSpeicherKiB / 1024)
            return falscherAufruf(
                u"--kdf-speicher braucht eine Zahl von 1 bis %1 (MiB)."_s.arg(container::HoechsterSpeicherKiB / 1024));
        kosten.speicherKiB = std::uint32_t(mib * 1024);
    }
    if (a.hat(u"kdf-durchgaenge"_s)) {
        bool ok = false;
        const qlonglong n = a.wert(u"kdf-durchgaenge"_s).toLongLong(&ok);
        if (!ok || n < 1 || n > container::HoechsteDurchgaenge)
            return falscherAufruf(
                u"--kdf-durchgaenge braucht eine Zahl von 1 bis %1."_s.arg(container::HoechsteDurchgaenge));
        kosten.durchgaenge = std::uint32_t(n);
    }
    return Erfolg;
}

int generatorKlassen(const Argumente& a, dialoge::Zeichenklassen& klassen, int& laenge)
{
    klassen = dialoge::KommandozeileKlassen;
    if (a.hat(u"digits"_s) || a.hat(u"lower"_s) || a.hat(u"upper"_s) || a.hat(u"all"_s)) {
        klassen.zahlen = a.hat(u"digits"_s);
        klassen.kleinbuchstaben = a.hat(u"lower"_s);
        klassen.grossbuchstaben = a.hat(u"upper"_s);
        klassen.alleZeichen = a.hat(u"all"_s);
    }
    klassen.satzzeichen = a.hat(u"symbole"_s);
    laenge = dialoge::KommandozeileLaenge;
    if (a.hat(u"length"_s)) {
        bool ok = false;
        laenge = a.wert(u"length"_s).toInt(&ok);
        if (!ok || laenge < dialoge::GeneratorMinLaenge || laenge > dialoge::GeneratorMaxLaenge)
            return falscherAufruf(u"Die Länge muss eine Zahl von 1 bis 50 sein."_s);
    }
    if (laenge < dialoge::KommandozeileMindestLaenge)
        melden(u"Warnung: Ein Passwort mit weniger als %1 Zeichen ist leicht zu erraten."_s.arg(
                   dialoge::KommandozeileMindestLaenge),
               Erfolg);
    return Erfolg;
}

int passphraseZiehen(const Argumente& a, int maxLaenge, QString& passphrase, double& bits)
{
    int anzahl = dialoge::PassphraseWoerter;
    if (a.hat(u"woerter"_s)) {
        bool ok = false;
        anzahl = a.wert(u"woerter"_s).toInt(&ok);
        if (!ok || anzahl < 1 || anzahl > 20)
            return falscherAufruf(u"--woerter erwartet eine Zahl von 1 bis 20."_s);
    }
    const QString trenner = a.hat(u"trenner"_s) ? a.wert(u"trenner"_s) : u"-"_s;
    QString pfad = a.wert(u"wortliste"_s);
    if (!a.hat(u"wortliste"_s)) {
        pfad = dialoge::standardWortlistePfad();
        if (pfad.isEmpty())
            return melden(u"Die deutsche Wortliste des Pakets diceware (wordlist_de.txt) wurde nicht gefunden; "
                          u"installieren Sie diceware oder geben Sie eine Liste mit --wortliste an."_s);
    }
    const dialoge::Wortliste liste = dialoge::wortlisteLesen(pfad);
    if (!liste.ok())
        return melden(liste.fehler);
    plattform::SystemZufall zufall;
    // Longer than fits is drawn again; with the shortest words it always fits, so this ends.
    qsizetype kuerzestes = liste.woerter.front().size();
    for (const QString& w : liste.woerter)
        kuerzestes = std::min(kuerzestes, w.size());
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
    if (const int status = generatorKlassen(a, klassen, laenge); status != Erfolg)
        return status;
    if (klassen.keine())
        return melden(dialoge::keineZeichenklasseMeldung());
    plattform::SystemZufall zufall;
    passwort = dialoge::passwortMitJederKlasse(klassen, laenge, zufall);
    return Erfolg;
}

} // namespace cli
