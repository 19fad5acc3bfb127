#include "passwortdatei.h"

#include "format.h"
#include "zeichensatz.h"

#include "plattform/dateizugriff.h"
#include "plattform/systemfehler.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace passwortdatei {

using namespace format;
using plattform::DateiFehler;
using plattform::LeseDatei;

namespace meldung {
QString nichtGefunden(const QString& pfad)
{
    return u"Die Datenbank \"%1\" wurde nicht gefunden.\rWechseln Sie zu einer anderen Datenbank oder erstellen Sie eine neue."_s
        .arg(anzeigePfad(pfad));
}
QString zuKurz()
{
    return u"Datei enthält nicht die benötigten Daten.\rWechseln Sie die Datenbank oder erstellen Sie eine neue."_s;
}
QString nichtLesbar(const QString& systemText)
{
    return u"Wechseln Sie die Datenbank oder erstellen Sie eine neue.\r(%1)"_s.arg(systemText);
}
QString keinePasswortdatei()
{
    return u"Dies ist keine gültige Passwort Datei!"_s;
}
QString altesKennwortFalsch()
{
    return u"Ihr altes Passwort stimmt nicht, Zugangsdaten wurden nicht verändert."_s;
}
QString zugangsdatenUebernommen()
{
    return u"Geänderte Zugangsdaten wurden übernommen."_s;
}
QString neueDatenbankErstellt()
{
    return u"Eine neue Datenbank wurde erstellt."_s;
}
QString nichtErstellt(const QString& systemText)
{
    return u"Datenbank konnte nicht korrekt erstellt werden!\r(%1)"_s.arg(systemText);
}
} // namespace meldung

QString anzeigePfad(const QString& pfad)
{
    return QDir::toNativeSeparators(QFileInfo(pfad).absoluteFilePath());
}

namespace {

struct Geoeffnet
{
    Ergebnis ergebnis;
    std::unique_ptr<LeseDatei> datei;
    QByteArray kopfBytes; // as on disk (filled by mitKopf)
    Kopfsatz kopf;
};

Geoeffnet oeffnen(const QString& pfad)
{
    Geoeffnet g;
    auto datei = std::make_unique<LeseDatei>(pfad);
    if (!datei->existiert() || (datei->offen() && datei->groesse() == 0))
        g.ergebnis = {Status::NichtGefunden, meldung::nichtGefunden(pfad)};
    else if (!datei->offen())
        g.ergebnis = {Status::NichtLesbar, meldung::nichtLesbar(plattform::systemFehlerText(datei->fehler()))};
    else if (datei->groesse() < MindestLaenge)
        g.ergebnis = {Status::ZuKurz, meldung::zuKurz()};
    else
        g.datei = std::move(datei);
    return g;
}

Ergebnis leseFehler(const LeseDatei& datei)
{
    return {Status::NichtLesbar, meldung::nichtLesbar(plattform::systemFehlerText(datei.fehler()))};
}

// Header bytes; a header cut short (822..936 bytes) reads as zeros beyond the end.
bool kopfBytesLesen(LeseDatei& datei, QByteArray& kopf)
{
    kopf = QByteArray(SatzLaenge, '\0');
    return datei.lesen(0, kopf.data(), SatzLaenge) >= 0;
}

enum class Signatur { Egal, Noetig };

// DateiPruefen, then the header; with Signatur::Noetig a file that is no password file is refused
// (nothing is ever written into one).
Geoeffnet mitKopf(const QString& pfad, Signatur signatur)
{
    Geoeffnet g = oeffnen(pfad);
    if (!g.ergebnis.ok())
        return g;
    if (!kopfBytesLesen(*g.datei, g.kopfBytes)) {
        g.ergebnis = leseFehler(*g.datei);
        return g;
    }
    g.kopf = Kopfsatz::lesen(g.kopfBytes.constData());
    if (signatur == Signatur::Noetig && !g.kopf.signaturGueltig())
        g.ergebnis = {Status::KeinePasswortdatei, meldung::keinePasswortdatei()};
    return g;
}

Ergebnis schreibFehler(const DateiFehler& fehler)
{
    return {Status::SchreibFehler, fehler.meldung()};
}

// Texts typed by the user take the form they would have in the file, so that a character the
// code page lacks compares the way it was stored.
QString wieGespeichert(QStringView text)
{
    return cp1252::dekodieren(cp1252::kodieren(text));
}

// Writes a changed header and copies every byte after it unchanged.
Ergebnis kopfErsetzen(const QString& pfad, LeseDatei& alt, const Kopfsatz& kopf)
{
    const QString ziel = plattform::zielAufloesen(pfad);
    const DateiFehler fehler = plattform::dateiErsetzen(
        ziel, QString::fromLatin1(TemporaerName), [&](plattform::Schreiber& schreiber, QString& abbruch) {
            if (!schreiber.schreiben(kopf.bytes()))
                return false;
            QByteArray puffer(1 << 20, Qt::Uninitialized);
            for (qint64 position = SatzLaenge; position < alt.groesse();) {
                const qint64 n = alt.lesen(position, puffer.data(), puffer.size());
                if (n < 0) {
                    abbruch = plattform::systemFehlerText(alt.fehler());
                    return false;
                }
                if (n == 0)
                    break;
                if (!schreiber.schreiben(puffer.constData(), n))
                    return false;
                position += n;
            }
            return true;
        });
    return fehler.ok() ? Ergebnis{} : schreibFehler(fehler);
}

} // namespace

Ergebnis dateiPruefen(const QString& pfad)
{
    return oeffnen(pfad).ergebnis;
}

KopfErgebnis kopfLesen(const QString& pfad)
{
    Geoeffnet g = mitKopf(pfad, Signatur::Egal);
    return {g.ergebnis, g.kopf};
}

bool zugangPruefen(const Kopfsatz& kopf, QStringView name, QStringView kennwort)
{
    const auto gespeicherterName = kopf.benutzer();
    const auto gespeichertesKennwort = kopf.kennwort();
    if (!gespeicherterName || !gespeichertesKennwort)
        return false;
    return blankTrim(wieGespeichert(name)).toUpper() == blankTrim(*gespeicherterName).toUpper() &&
           blankTrim(wieGespeichert(kennwort)) == blankTrim(*gespeichertesKennwort);
}

bool ohneKennwort(const Kopfsatz& kopf)
{
    const auto kennwort = kopf.kennwort();
    return kennwort && blankTrim(*kennwort).isEmpty();
}

Ladung eintraegeLesen(const QString& pfad, std::int16_t datenbankId, const DatumsFormat& format)
{
    Ladung ladung;
    Geoeffnet g = mitKopf(pfad, Signatur::Egal);
    ladung.ergebnis = g.ergebnis;
    if (!g.ergebnis.ok())
        return ladung;
    LeseDatei& datei = *g.datei;
    ladung.kopf = g.kopf;
    ladung.fehlerfrei = true;

    const qint64 groesse = datei.groesse();
    const qint64 volle = groesse >= SlotLaenge + SatzLaenge ? (groesse - SlotLaenge - SatzLaenge) / SlotLaenge + 1 : 0;
    const qint64 rest = groesse - SlotLaenge * (volle + 1); // bytes of a last record cut short
    ladung.zeilen.reserve(std::size_t(volle + (rest > 0 ? 1 : 0)));

    auto zeileAnfuegen = [&](const char* daten) {
        const Datensatz satz = Datensatz::lesen(daten);
        bool fehler = false;
        if (satz.DatenbankID == datenbankId) {
            ladung.zeilen.push_back(zeileAusSatz(satz, format, fehler));
        } else {
            ladung.zeilen.push_back(manipulierteZeile());
            ++ladung.manipuliert;
        }
        if (fehler)
            ladung.fehlerfrei = false;
    };

    constexpr qint64 SlotsProBlock = 1024;
    QByteArray puffer(SlotsProBlock * SlotLaenge, Qt::Uninitialized);
    for (qint64 erster = 0; erster < volle; erster += SlotsProBlock) {
        const qint64 anzahl = std::min(SlotsProBlock, volle - erster);
        const qint64 laenge = (anzahl - 1) * SlotLaenge + SatzLaenge;
        const qint64 n = datei.lesen(SlotLaenge * (erster + 1), puffer.data(), laenge);
        if (n != laenge) {
            ladung.ergebnis = leseFehler(datei);
            ladung.fehlerfrei = false;
            return ladung;
        }
        for (qint64 i = 0; i < anzahl; ++i)
            zeileAnfuegen(puffer.constData() + i * SlotLaenge);
    }

    if (rest > 0) {
        // A record cut short: what is there is kept, the missing positions count as empty.
        ladung.fehlerfrei = false;
        if (rest >= satz::Kategorie) {
            Datensatz leer;
            leer.DatenbankID = datenbankId;
            for (Feld feld : AlleFelder)
                feldKodieren(feld, QStringView(), leer.codes(feld));
            leer.Kategorie.fill(' ');
            QByteArray satzBytes(SatzLaenge, '\0');
            leer.schreiben(satzBytes.data());
            if (datei.lesen(SlotLaenge * (volle + 1), satzBytes.data(), rest) == rest)
                zeileAnfuegen(satzBytes.constData());
        }
    }
    ladung.hatEintraege = !ladung.zeilen.empty();
    return ladung;
}

Ladung dateiLesen(const QString& pfad, const DatumsFormat& format)
{
    const KopfErgebnis kopf = kopfLesen(pfad);
    if (!kopf.ergebnis.ok()) {
        Ladung ladung;
        ladung.ergebnis = kopf.ergebnis;
        return ladung;
    }
    return eintraegeLesen(pfad, kopf.kopf.DatenbankID, format);
}

Ergebnis dateiAnlegen(const QString& pfad, const NeueDatei& daten, bool ueberschreiben)
{
    if (!ueberschreiben && QFileInfo(pfad).exists())
        return {Status::Vorhanden, meldung::nichtErstellt(u"Die Datei ist bereits vorhanden"_s)};
    const auto kopf = neuerKopf(daten.bezeichnung, daten.name, daten.kennwort, daten.erstellt,
                                datenbankIdZiehen(daten.erstellt.time().second()));
    if (!kopf)
        return {Status::Ungueltig, meldung::nichtErstellt(u"Bezeichnung, Benutzername oder Passwort ist zu lang"_s)};
    const QByteArray bytes = kopf->bytes();
    const DateiFehler fehler = plattform::dateiErsetzen(
        plattform::zielAufloesen(pfad), QString::fromLatin1(TemporaerName),
        [&](plattform::Schreiber& schreiber, QString&) { return schreiber.schreiben(bytes); }, 0600u);
    if (!fehler.ok())
        return {Status::SchreibFehler, meldung::nichtErstellt(fehler.meldung())};
    return {Status::Ok, meldung::neueDatenbankErstellt()};
}

Ergebnis eintraegeSpeichern(const QString& pfad, const std::vector<Zeile>& zeilen, const DatumsFormat& format)
{
    Geoeffnet g = mitKopf(pfad, Signatur::Noetig);
    if (!g.ergebnis.ok())
        return g.ergebnis;
    g.datei.reset();
    const QByteArray& kopfBytes = g.kopfBytes;
    const Kopfsatz& kopf = g.kopf;

    Ergebnis ergebnis;
    const DateiFehler fehler = plattform::dateiErsetzen(
        plattform::zielAufloesen(pfad), QString::fromLatin1(TemporaerName),
        [&](plattform::Schreiber& schreiber, QString& abbruch) {
            if (!schreiber.schreiben(kopfBytes))
                return false;
            for (std::size_t i = 0; i < zeilen.size(); ++i) {
                // Filler, then the record encoded in place in the write buffer.
                char* slot = schreiber.platz(SlotLaenge);
                if (!slot)
                    return false;
                std::memset(slot, 0, FuellLaenge);
                const int zuLang = zeileKodieren(zeilen[i], kopf.DatenbankID, format, slot + FuellLaenge);
                if (zuLang >= 0) {
                    ergebnis.status = Status::Ungueltig;
                    abbruch = u"Eintrag %1, Spalte %2: der Text ist länger als %3 Zeichen"_s.arg(i + 1)
                                  .arg(zuLang + 1)
                                  .arg(zellKapazitaet(zuLang));
                    return false;
                }
            }
            return true;
        });
    if (fehler.ok())
        return {};
    if (ergebnis.status == Status::Ungueltig)
        return {Status::Ungueltig, fehler.meldung()};
    return schreibFehler(fehler);
}

Ergebnis einstellungenSpeichern(const QString& pfad, const std::array<bool, 11>& optionen,
                                const QString& autoLogoutText)
{
    Geoeffnet g = mitKopf(pfad, Signatur::Noetig);
    if (!g.ergebnis.ok())
        return g.ergebnis;
    Kopfsatz kopf = g.kopf;
    for (int i = 0; i < OptionenGenutzt; ++i)
        kopf.Optionen[i] = optionen[i] ? 1 : 0;

    QString minutenFehler;
    bool istZahl = false;
    const qlonglong minuten = autoLogoutText.trimmed().toLongLong(&istZahl);
    if (!istZahl)
        minutenFehler = u"Typen unverträglich"_s;
    else if (minuten < -32768 || minuten > 32767)
        minutenFehler = u"Überlauf"_s;
    else
        kopf.AutoLogout = static_cast<std::int16_t>(minuten);

    const Ergebnis geschrieben = kopfErsetzen(pfad, *g.datei, kopf);
    if (!geschrieben.ok())
        return geschrieben;
    if (!minutenFehler.isEmpty())
        return {Status::Teilweise, minutenFehler};
    return {};
}

Ergebnis zugangsdatenAendern(const QString& pfad, const Zugangsdaten& daten)
{
    Geoeffnet g = mitKopf(pfad, Signatur::Noetig);
    if (!g.ergebnis.ok())
        return g.ergebnis;
    Kopfsatz kopf = g.kopf;

    const auto gespeichert = kopf.kennwort();
    if (!gespeichert || blankTrim(*gespeichert) != wieGespeichert(daten.altesKennwort))
        return {Status::AltesKennwortFalsch, meldung::altesKennwortFalsch()};

    const auto neu = neuerKopf(daten.bezeichnung, daten.name, daten.neuesKennwort, QDateTime(), 0);
    if (!neu)
        return {Status::Ungueltig,
                u"Bezeichnung (bis zu 50 Zeichen), Benutzername oder Passwort (je bis zu 30 Zeichen) ist zu lang."_s};
    kopf.Bezeichnung = neu->Bezeichnung;
    kopf.Benutzer = neu->Benutzer;
    kopf.Kennwort = neu->Kennwort;

    const Ergebnis geschrieben = kopfErsetzen(pfad, *g.datei, kopf);
    if (!geschrieben.ok())
        return geschrieben;
    return {Status::Ok, meldung::zugangsdatenUebernommen()};
}

} // namespace passwortdatei
