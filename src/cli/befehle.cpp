#include "befehle.h"

#include "ausgabe.h"

#include "dialoge/eintragspruefung.h"
#include "dialoge/generator.h"
#include "dialoge/zugangspruefung.h"
#include "passwortdatei/format.h"
#include "passwortdatei/kodierung.h"
#include "passwortdatei/optionen.h"
#include "passwortdatei/passwortdatei.h"
#include "passwortdatei/zeichensatz.h"
#include "plattform/zufall.h"
#include "sitzung/anmeldung.h"
#include "sitzung/dateiabgleich.h"
#include "sitzung/eintragsliste.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace cli {

namespace {

const QString Geschuetzt = u"PROTECTED"_s;

void schreiben(std::FILE* ziel, QString text)
{
    text.replace(u'\r', u'\n');
    if (!text.endsWith(u'\n'))
        text += u'\n';
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), ziel);
}

void ausgabe(const QString& text)
{
    schreiben(stdout, text);
}

int melden(const QString& text, int status = Fehler)
{
    schreiben(stderr, u"tresoria-cli: "_s + text);
    return status;
}

int falscherAufruf(const QString& text)
{
    return melden(text + u"\nHilfe: tresoria-cli --help"_s, FalscherAufruf);
}

// The open file after the login, with its rows in file order and the state they were read from.
struct Sitzung
{
    QString pfad;
    Dateistand stand;
    QString name; // as typed
    Kopfsatz kopf;
    std::vector<Zeile> zeilen;
    bool geschuetzt = false;
    QString kennwort; // as typed, for passwd
};

void unvollstaendigWarnen()
{
    melden(u"Warnung: Die Datei enthält beschädigte Zeichen oder Bytes nach dem letzten vollständigen Eintrag; "
           u"gelesen wurde, was lesbar ist."_s);
}

// Test, signature check and login as the program does them.
int kopfAnmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s)
{
    s.pfad = a.positionen.at(0);
    const KopfErgebnis k = kopfLesen(s.pfad);
    if (!k.ergebnis.ok())
        return melden(k.ergebnis.meldung);
    if (!k.kopf.signaturGueltig())
        return melden(meldung::keinePasswortdatei());
    s.kopf = k.kopf;
    s.geschuetzt = !ohneKennwort(s.kopf);
    if (s.geschuetzt) {
        QString name = a.wert(u"user"_s);
        if (!a.hat(u"user"_s)) {
            if (!eingabe.terminal())
                return falscherAufruf(u"Die Datei ist geschützt: geben Sie den Benutzernamen mit -u NAME an."_s);
            name = eingabe.zeile(u"Benutzername: "_s).value_or(QString());
        }
        const auto kennwort = eingabe.passwort(u"Master-Passwort: "_s);
        if (!kennwort)
            return melden(u"Es wurde kein Master-Passwort eingegeben."_s);
        if (!zugangPruefen(s.kopf, name, *kennwort))
            return melden(sitzung::zugangVerweigertMeldung());
        s.kennwort = *kennwort;
        s.name = name;
    }
    return Erfolg;
}

// The login, then the entries.
int anmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s)
{
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    Ladung l = eintraegeLesen(s.pfad, s.kopf.DatenbankID);
    if (!l.ergebnis.ok())
        return melden(l.ergebnis.meldung);
    if (!l.fehlerfrei)
        unvollstaendigWarnen();
    s.zeilen = std::move(l.zeilen);
    s.stand = l.stand;
    return Erfolg;
}

// The rows whose label equals the given one (blanks at the ends and letter case aside).
std::vector<int> zeilenMitBezeichnung(const Sitzung& s, const QString& bezeichnung)
{
    std::vector<int> treffer;
    const QString gesucht = blankTrim(bezeichnung).toUpper();
    for (std::size_t i = 0; i < s.zeilen.size(); ++i) {
        if (s.zeilen[i][Spalte::Bezeichnung].toUpper() == gesucht)
            treffer.push_back(int(i));
    }
    return treffer;
}

// Chooses one row by label and --row; index or -1 after a message in status.
int zeileWaehlen(const Argumente& a, const Sitzung& s, int& status)
{
    const QString bezeichnung = a.positionen.at(1);
    const std::vector<int> treffer = zeilenMitBezeichnung(s, bezeichnung);
    if (a.hat(u"row"_s)) {
        bool ok = false;
        const qlonglong nr = a.wert(u"row"_s).toLongLong(&ok);
        if (!ok || nr < 1) {
            status = falscherAufruf(u"--row erwartet eine Zeilennummer ab 1."_s);
            return -1;
        }
        if (nr > qlonglong(s.zeilen.size()) ||
            std::find(treffer.begin(), treffer.end(), int(nr - 1)) == treffer.end()) {
            status =
                melden(u"In Zeile %1 steht kein Eintrag mit der Bezeichnung „%2“."_s.arg(nr).arg(sicher(bezeichnung)));
            return -1;
        }
        return int(nr - 1);
    }
    if (treffer.empty()) {
        status = melden(u"Es gibt keinen Eintrag mit der Bezeichnung „%1“."_s.arg(sicher(bezeichnung)));
        return -1;
    }
    if (treffer.size() > 1) {
        QStringList nummern;
        for (int t : treffer)
            nummern << QString::number(t + 1);
        status = melden(u"Die Bezeichnung „%1“ steht in mehreren Zeilen (%2); wählen Sie eine mit --row N."_s.arg(
            sicher(bezeichnung), nummern.join(u", "_s)));
        return -1;
    }
    return treffer.front();
}

// The column headers as UTF-8 JSON keys, once.
const std::array<QByteArray, SpaltenAnzahl>& jsonSchluessel()
{
    static const std::array<QByteArray, SpaltenAnzahl> schluessel = [] {
        std::array<QByteArray, SpaltenAnzahl> k;
        for (int i = 0; i < SpaltenAnzahl; ++i)
            k[std::size_t(i)] = spaltenUeberschrift(i).toUtf8();
        return k;
    }();
    return schluessel;
}

void zeileAlsJson(Ausgabe& aus, int nummer, const std::array<QStringView, SpaltenAnzahl>& z, bool passwortZeigen,
                  const char* einzug)
{
    aus.roh(einzug).roh("{\n").roh(einzug).roh("    \"Nr\": ").zahl(nummer);
    for (int i = 0; i < SpaltenAnzahl; ++i) {
        aus.roh(",\n").roh(einzug).roh("    \"").roh(jsonSchluessel()[std::size_t(i)].constData()).roh("\": ");
        aus.json(i == nr(Spalte::Passwort) && !passwortZeigen ? QStringView(Geschuetzt) : z[std::size_t(i)]);
    }
    aus.roh('\n').roh(einzug).roh('}');
}

std::array<QStringView, SpaltenAnzahl> ansicht(const Zeile& z)
{
    std::array<QStringView, SpaltenAnzahl> a;
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = z[i];
    return a;
}

// Writes rows as ls and search list them, as they come: as text (number, label, category, user,
// web address, date) or as one JSON array.
class Auflistung final
{
public:
    explicit Auflistung(const Argumente& a)
        : m_json(a.hat(u"json"_s)), m_zeigen(a.hat(u"show-protected"_s)), m_aus(stdout)
    {}
    ~Auflistung()
    {
        if (m_json)
            m_aus.roh(m_anzahl == 0 ? "[]\n" : "\n]\n");
    }

    void zeile(int nummer, const std::array<QStringView, SpaltenAnzahl>& z)
    {
        if (m_json) {
            m_aus.roh(m_anzahl == 0 ? "[\n" : ",\n");
            zeileAlsJson(m_aus, nummer, z, m_zeigen, "    ");
        } else {
            m_aus.zahl(nummer);
            for (Spalte s :
                 {Spalte::Bezeichnung, Spalte::Kategorie, Spalte::Benutzername, Spalte::Webseite, Spalte::Datum})
                m_aus.roh('\t').text(z[std::size_t(nr(s))]);
            m_aus.roh('\n');
        }
        ++m_anzahl;
    }
    int anzahl() const { return m_anzahl; }

private:
    bool m_json;
    bool m_zeigen;
    Ausgabe m_aus;
    int m_anzahl = 0;
};

// ls and search: the rows straight from the file, none kept in memory.
int auflisten(const Argumente& a, Eingabe& eingabe, const std::function<bool(const ZeilenAnsicht&)>& auswahl,
              int& gefunden)
{
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    Durchlauf d;
    {
        Auflistung liste(a);
        int nummer = 0;
        d = eintraegeDurchlaufen(s.pfad, s.kopf.DatenbankID, DatumsFormat(), [&](const ZeilenAnsicht& z) {
            ++nummer;
            if (auswahl(z))
                liste.zeile(nummer, z.zellen);
        });
        gefunden = liste.anzahl();
    }
    if (!d.ergebnis.ok())
        return melden(d.ergebnis.meldung);
    if (!d.fehlerfrei)
        unvollstaendigWarnen();
    return Erfolg;
}

// Field options into a row; false with a message when a value does not fit.
struct FeldWert
{
    QString option;
    int spalte;
};
const FeldWert FeldOptionen[] = {
    {u"label"_s, nr(Spalte::Bezeichnung)},     {u"category"_s, nr(Spalte::Kategorie)},
    {u"username"_s, nr(Spalte::Benutzername)}, {u"customer-number"_s, nr(Spalte::Kundennummer)},
    {u"url"_s, nr(Spalte::Webseite)},          {u"email"_s, nr(Spalte::Email)},
    {u"notes"_s, nr(Spalte::Sonstiges)}};

int generatorKlassen(const Argumente& a, dialoge::Zeichenklassen& klassen, int& laenge)
{
    if (a.hat(u"digits"_s) || a.hat(u"lower"_s) || a.hat(u"upper"_s) || a.hat(u"all"_s)) {
        klassen.zahlen = a.hat(u"digits"_s);
        klassen.kleinbuchstaben = a.hat(u"lower"_s);
        klassen.grossbuchstaben = a.hat(u"upper"_s);
        klassen.alleZeichen = a.hat(u"all"_s);
    }
    laenge = 4;
    if (a.hat(u"length"_s)) {
        bool ok = false;
        laenge = a.wert(u"length"_s).toInt(&ok);
        if (!ok || laenge < dialoge::GeneratorMinLaenge || laenge > dialoge::GeneratorMaxLaenge)
            return falscherAufruf(u"Die Länge muss eine Zahl von 1 bis 50 sein."_s);
    }
    return Erfolg;
}

// With --felder-von-stdin: "NAME=value" lines after the master password, so that no value
// stands in the process list. NAME is a field option's name or "password".
int felderVonStdin(const Argumente& a, Eingabe& eingabe, QHash<QString, QString>& werte)
{
    if (!a.hat(u"felder-von-stdin"_s))
        return Erfolg;
    QStringList namen;
    for (const FeldWert& f : FeldOptionen)
        namen << f.option;
    namen << u"password"_s;
    QStringList gelesen;
    while (const auto zeile = eingabe.zeile(QString())) {
        if (zeile->trimmed().isEmpty())
            continue;
        const qsizetype gleich = zeile->indexOf(u'=');
        const QString name = zeile->left(gleich).trimmed();
        if (gleich >= 0 && gelesen.contains(name))
            return falscherAufruf(u"Das Feld „%1“ steht mehrmals in der Standardeingabe."_s.arg(name));
        if (zeile->contains(QChar(u'\0')))
            return falscherAufruf(u"Die Standardeingabe enthält ein Nullzeichen; es wurde nichts gespeichert."_s);
        if (gleich < 0 || !namen.contains(name))
            return falscherAufruf(
                u"Die Zeile „%1“ der Standardeingabe ist kein Feld; erwartet wird NAME=Wert mit "
                u"NAME aus: %2."_s.arg(sicher(zeile->left(gleich < 0 ? 40 : gleich)), namen.join(u", "_s)));
        werte.insert(name, zeile->mid(gleich + 1));
        gelesen << name;
    }
    return Erfolg;
}

// Applies the field options of add/edit to a row, with the editor's checks.
int felderUebernehmen(const Argumente& a, Eingabe& eingabe, Zeile& z)
{
    if (a.hat(u"felder-von-stdin"_s) && a.hat(u"password"_s))
        return falscherAufruf(u"-p und --felder-von-stdin schließen einander aus; geben Sie das Passwort als "
                              u"Zeile password=… an."_s);
    QHash<QString, QString> werte = a.werte;
    if (const int status = felderVonStdin(a, eingabe, werte); status != Erfolg)
        return status;
    for (const FeldWert& f : FeldOptionen) {
        if (werte.contains(f.option))
            z[f.spalte] =
                f.spalte == nr(Spalte::Kategorie) ? werte.value(f.option).trimmed() : blankTrim(werte.value(f.option));
    }
    if ((a.hat(u"password"_s) || werte.contains(u"password"_s)) && a.hat(u"generate"_s))
        return falscherAufruf(u"-p und --generate schließen einander aus."_s);
    if (a.hat(u"felder-von-stdin"_s) && werte.contains(u"password"_s)) {
        z[Spalte::Passwort] = blankTrim(werte.value(u"password"_s));
    } else if (a.hat(u"password"_s)) {
        const auto passwort = eingabe.passwort(u"Passwort des Eintrags: "_s);
        if (!passwort)
            return melden(u"Es wurde kein Passwort für den Eintrag eingegeben."_s);
        z[Spalte::Passwort] = blankTrim(*passwort);
    } else if (a.hat(u"generate"_s)) {
        dialoge::Zeichenklassen klassen;
        int laenge = 4;
        if (const int status = generatorKlassen(a, klassen, laenge); status != Erfolg)
            return status;
        if (klassen.keine())
            return melden(dialoge::keineZeichenklasseMeldung());
        plattform::SystemZufall zufall;
        z[Spalte::Passwort] = dialoge::passwortErzeugen(klassen, laenge, zufall);
    }
    if (const auto fehler = dialoge::eintragPruefen(z[Spalte::Bezeichnung], z[Spalte::Kategorie]))
        return melden(*fehler);
    for (int spalte = 0; spalte < nr(Spalte::Datum); ++spalte) {
        if (const auto fehler = dialoge::zeichenPruefen(spaltenUeberschrift(spalte), z[spalte]))
            return melden(*fehler);
    }
    z[Spalte::Bezeichnung] = blankTrim(z[Spalte::Bezeichnung]);
    for (int spalte = 0; spalte < nr(Spalte::Datum); ++spalte) {
        if (spalte == nr(Spalte::Kategorie)) // checked with the editor's own message above
            continue;
        const qsizetype laenge = cp1252::zeichenAnzahl(z[spalte]);
        const int kapazitaet = format::zellKapazitaet(spalte);
        if (laenge > kapazitaet)
            return melden(
                u"„%1“ ist %2 Zeichen lang; höchstens %3 Zeichen sind möglich."_s.arg(spaltenUeberschrift(spalte))
                    .arg(laenge)
                    .arg(kapazitaet));
    }
    return Erfolg;
}

// Writes a change to the rows: under the file's lock, in the list's order, as the program writes
// them, then the confirmation. No lock is held while the user types: when another program changed
// the file since it was read, the file is read again (the login checked against its header once
// more) and the change applied to what it holds now. anwenden returns false with a message when
// the change no longer applies; nothing is written then.
int aenderungSpeichern(Sitzung& s, const std::function<bool(std::vector<Zeile>&, QString& meldung)>& anwenden,
                       const QString& bestaetigung)
{
    sitzung::DateiAbgleich abgleich;
    abgleich.merken(s.stand);
    QString meldung;
    sitzung::Eintragsliste liste;
    const auto neuLaden = [&s] {
        Ladung l;
        const KopfErgebnis k = kopfLesen(s.pfad);
        if (!k.ergebnis.ok()) {
            l.ergebnis = k.ergebnis;
        } else if (!k.kopf.signaturGueltig()) {
            l.ergebnis = {Status::KeinePasswortdatei, meldung::keinePasswortdatei()};
        } else if (!ohneKennwort(k.kopf) && !zugangPruefen(k.kopf, s.name, s.kennwort)) {
            l.ergebnis = {Status::Ungueltig, u"Die Zugangsdaten der Datei wurden inzwischen geändert; es wurde nichts "
                                             u"gespeichert."_s};
        } else {
            l = eintraegeLesen(s.pfad, k.kopf.DatenbankID);
            if (l.ergebnis.ok())
                s.zeilen = std::move(l.zeilen);
        }
        return l;
    };
    const sitzung::DateiAbgleich::Ausgang ausgang = abgleich.speichern(
        s.pfad, neuLaden,
        [&](Ladung*) {
            if (!anwenden(s.zeilen, meldung))
                return false;
            liste.setzen(s.zeilen);
            return true;
        },
        [&liste]() -> const std::vector<Zeile>& { return liste.zeilen(); });
    if (!ausgang.ergebnis.ok())
        return melden(ausgang.ergebnis.meldung);
    if (ausgang.verworfen)
        return melden(meldung);
    if (ausgang.neuGeladen)
        melden(u"Die Datei wurde inzwischen von einem anderen Programm geändert; die Änderung wurde auf ihren "
               u"aktuellen Stand angewandt."_s,
               Erfolg);
    melden(bestaetigung, Erfolg);
    return Erfolg;
}

// The index of the row equal to zeile in every cell and byte; -1 when another program changed
// or removed it meanwhile.
int gleicheZeile(const std::vector<Zeile>& zeilen, const Zeile& zeile)
{
    const auto it = std::find(zeilen.begin(), zeilen.end(), zeile);
    return it == zeilen.end() ? -1 : int(it - zeilen.begin());
}

// A change of the row the user chose, applied to wherever that row stands in the file when it is
// written; refused when another program changed or removed the row meanwhile. alt is a copy:
// reading the file again replaces the rows it came from.
int zeileAendern(Sitzung& s, const Zeile alt, const std::function<void(std::vector<Zeile>&, int)>& aendern,
                 const QString& bestaetigung)
{
    return aenderungSpeichern(
        s,
        [&](std::vector<Zeile>& zeilen, QString& meldung) {
            const int i = gleicheZeile(zeilen, alt);
            if (i < 0) {
                meldung = u"Der Eintrag „%1“ wurde inzwischen von einem anderen Programm geändert oder gelöscht; es "
                          u"wurde nichts gespeichert."_s.arg(sicher(alt[Spalte::Bezeichnung]));
                return false;
            }
            aendern(zeilen, i);
            return true;
        },
        bestaetigung);
}

// Login, then the one row that LABEL (and --row) name.
int anmeldenUndWaehlen(const Argumente& a, Eingabe& eingabe, Sitzung& s, int& index)
{
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    int status = Erfolg;
    index = zeileWaehlen(a, s, status);
    return index < 0 ? status : Erfolg;
}

// The answers of the access-data questions: asked on a terminal; from a pipe, each goes on
// (an empty label stays empty, an empty master password makes the file unprotected).
dialoge::JaNeinFrage zugangsFrage(Eingabe& eingabe)
{
    return [&eingabe](dialoge::Frage frage, const QString& text) {
        if (eingabe.terminal())
            return eingabe.frage(text);
        return frage == dialoge::Frage::OhneKennwort;
    };
}

// The new master password, and on a terminal its confirmation; from a pipe the confirmation is
// the password itself.
int neuesKennwortLesen(Eingabe& eingabe, const QString& aufforderung, dialoge::Zugangseingabe& z)
{
    const auto kennwort = eingabe.passwort(aufforderung);
    if (!kennwort)
        return melden(u"Es wurde kein Master-Passwort eingegeben."_s);
    z.kennwort = *kennwort;
    z.bestaetigung = kennwort->trimmed();
    if (eingabe.terminal() && !kennwort->isEmpty())
        z.bestaetigung = eingabe.passwort(u"Bestätigung: "_s).value_or(QString());
    return Erfolg;
}

} // namespace

// ---- verbs -------------------------------------------------------------------------------

namespace befehl {

int dbCreate(const Argumente& a, Eingabe& eingabe)
{
    const QString pfad = a.positionen.at(0);
    if (!a.hat(u"user"_s))
        return falscherAufruf(u"Geben Sie den Benutzernamen mit -u NAME an."_s);
    // A courtesy before asking for the password; the creation itself never replaces a file.
    if (QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink())
        return melden(u"Die Datei „%1“ ist bereits vorhanden; sie wird nicht überschrieben."_s.arg(anzeigePfad(pfad)));

    dialoge::Zugangseingabe z;
    z.bezeichnung =
        a.hat(u"label"_s) ? a.wert(u"label"_s) : u"Passwörter "_s + DatumsFormat().kurz(QDate::currentDate());
    z.name = a.wert(u"user"_s);
    if (const int status = neuesKennwortLesen(eingabe, u"Master-Passwort: "_s, z); status != Erfolg)
        return status;
    if (const auto befund = dialoge::neueDateiPruefen(z, zugangsFrage(eingabe)))
        return melden(befund->meldung.isEmpty() ? u"Es wurde keine Datei angelegt."_s : befund->meldung);

    plattform::SystemZufall zufall;
    const Ergebnis e = dateiAnlegen(pfad, {z.bezeichnung, z.name, z.kennwort, QDateTime::currentDateTime()}, false,
                                    std::int16_t(zufall.ziehen(32000)));
    if (!e.ok())
        return melden(e.meldung);
    melden(e.meldung, Erfolg);
    return Erfolg;
}

int dbInfo(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    int anzahl = 0;
    const Durchlauf d =
        eintraegeDurchlaufen(s.pfad, s.kopf.DatenbankID, DatumsFormat(), [&anzahl](const ZeilenAnsicht&) { ++anzahl; });
    if (!d.ergebnis.ok())
        return melden(d.ergebnis.meldung);
    if (!d.fehlerfrei)
        unvollstaendigWarnen();
    const QLocale locale;
    QString erstellt;
    if (const auto zeitpunkt = zeitpunktAusWert(s.kopf.Erstellt))
        erstellt = locale.toString(zeitpunkt->date(), QLocale::LongFormat) + u", "_s +
                   zeitpunkt->time().toString(u"hh:mm"_s) + u" Uhr"_s;
    QString text;
    text += u"Bezeichnung:               %1\n"_s.arg(sicher(s.kopf.bezeichnung()));
    text += u"Datei wurde erstellt am:   %1\n"_s.arg(erstellt);
    text += u"Datenbank ID:              %1\n"_s.arg(s.kopf.DatenbankID);
    text += u"Anzahl Einträge:           %1\n"_s.arg(anzahl);
    text += u"Geschützt:                 %1\n"_s.arg(s.geschuetzt ? u"ja"_s : u"nein (ungeschützt)"_s);
    text += u"Automatische Abmeldung:    nach %1 Minuten\n"_s.arg(s.kopf.AutoLogout);
    text += u"Optionen:\n"_s;
    for (int i = 0; i < OptionenAnzahl; ++i)
        text +=
            u"  [%1] %2 %3\n"_s.arg(s.kopf.Optionen[i] != 0 ? u"x"_s : u" "_s).arg(i, 2).arg(optionsBeschriftung(i));
    ausgabe(text);
    return Erfolg;
}

int ls(const Argumente& a, Eingabe& eingabe)
{
    int gefunden = 0;
    return auflisten(
        a, eingabe, [](const ZeilenAnsicht&) { return true; }, gefunden);
}

int show(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    const Zeile& z = s.zeilen[index];
    const bool zeigen = a.hat(u"show-protected"_s);
    Ausgabe aus(stdout);
    if (a.hat(u"json"_s)) {
        zeileAlsJson(aus, index + 1, ansicht(z), zeigen, "");
        aus.roh('\n');
        return Erfolg;
    }
    for (int i = 0; i < SpaltenAnzahl; ++i) {
        aus.text(QString(spaltenUeberschrift(i) + u':').leftJustified(18)).roh(' ');
        aus.text(i == nr(Spalte::Passwort) && !zeigen ? QStringView(Geschuetzt) : QStringView(z[std::size_t(i)]));
        aus.roh('\n');
    }
    return Erfolg;
}

int add(const Argumente& a, Eingabe& eingabe)
{
    if (!a.hat(u"label"_s))
        return falscherAufruf(u"Geben Sie die Bezeichnung mit --label an."_s);
    Sitzung s;
    if (const int status = anmelden(a, eingabe, s); status != Erfolg)
        return status;
    Zeile z;
    if (const int status = felderUebernehmen(a, eingabe, z); status != Erfolg)
        return status;
    if (dialoge::bezeichnungVorhanden(s.zeilen, z[Spalte::Bezeichnung]) && !a.hat(u"force"_s)) {
        const QString frage = dialoge::doppelteBezeichnungFrage(sicher(z[Spalte::Bezeichnung]));
        if (!eingabe.terminal())
            return melden(frage.section(u'\r', 0, 0) + u" Mit --force wird der Eintrag trotzdem hinzugefügt."_s);
        if (!eingabe.frage(frage.section(u'\r', 0, 0) + u'\n' + frage.section(u'\r', 1)))
            return melden(u"Es wurde nichts hinzugefügt."_s);
    }
    z.datumSetzen(QDate::currentDate(), DatumsFormat().kurz(QDate::currentDate()));
    // Appended last, the stable sort places it after every row that sorts equal, as the list does.
    return aenderungSpeichern(
        s,
        [&z](std::vector<Zeile>& zeilen, QString&) {
            zeilen.push_back(z);
            return true;
        },
        u"Eintrag „%1“ hinzugefügt."_s.arg(sicher(z[Spalte::Bezeichnung])));
}

int edit(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    Zeile z = s.zeilen[index];
    if (z.istFremd())
        return melden(
            u"Zeile %1 ist ein manipulierter oder fremder Datensatz; er kann nur gelöscht werden."_s.arg(index + 1));
    if (const int status = felderUebernehmen(a, eingabe, z); status != Erfolg)
        return status;
    z.datumSetzen(QDate::currentDate(), DatumsFormat().zelle(QDate::currentDate()));
    return zeileAendern(
        s, s.zeilen[index], [&z](std::vector<Zeile>& zeilen, int i) { zeilen[std::size_t(i)] = z; },
        u"Eintrag „%1“ geändert."_s.arg(sicher(z[Spalte::Bezeichnung])));
}

int rm(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    int index = -1;
    if (const int status = anmeldenUndWaehlen(a, eingabe, s, index); status != Erfolg)
        return status;
    return zeileAendern(
        s, s.zeilen[index], [](std::vector<Zeile>& zeilen, int i) { zeilen.erase(zeilen.begin() + i); },
        u"Eintrag „%1“ gelöscht."_s.arg(sicher(s.zeilen[index][Spalte::Bezeichnung])));
}

int search(const Argumente& a, Eingabe& eingabe)
{
    int spalte = 0;
    if (a.hat(u"column"_s)) {
        bool ok = false;
        spalte = a.wert(u"column"_s).toInt(&ok);
        if (!ok || spalte < 0 || spalte > 8)
            return falscherAufruf(u"--column erwartet eine Spalte von 0 bis 8."_s);
    }
    // The list's find rule, applied to every row.
    const sitzung::Suchbegriff begriff(a.positionen.at(1));
    int gefunden = 0;
    const int status = auflisten(
        a, eingabe, [&](const ZeilenAnsicht& z) { return sitzung::Eintragsliste::passt(z.zellen, begriff, spalte); },
        gefunden);
    if (status != Erfolg)
        return status;
    if (gefunden == 0 && !a.hat(u"json"_s))
        return melden(u"Konnte den gesuchten Begriff nicht finden."_s);
    return gefunden == 0 ? Fehler : Erfolg;
}

int passwd(const Argumente& a, Eingabe& eingabe)
{
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    dialoge::Zugangseingabe z;
    z.bezeichnung = a.hat(u"label"_s) ? a.wert(u"label"_s) : s.kopf.bezeichnung();
    z.name = a.hat(u"new-user"_s) ? a.wert(u"new-user"_s) : blankTrim(s.kopf.benutzer().value_or(QString()));
    if (const int status = neuesKennwortLesen(eingabe, u"neues Passwort: "_s, z); status != Erfolg)
        return status;
    if (const auto befund = dialoge::zugangsdatenPruefen(z, zugangsFrage(eingabe)))
        return melden(befund->meldung.isEmpty() ? u"Zugangsdaten wurden nicht verändert."_s : befund->meldung);
    const Ergebnis e = zugangsdatenAendern(s.pfad, {z.bezeichnung, z.name, s.kennwort, z.kennwort});
    if (!e.ok())
        return melden(e.meldung);
    melden(e.meldung, Erfolg);
    return Erfolg;
}

int generate(const Argumente& a, Eingabe&)
{
    dialoge::Zeichenklassen klassen;
    int laenge = 4;
    if (const int status = generatorKlassen(a, klassen, laenge); status != Erfolg)
        return status;
    if (klassen.keine())
        return melden(dialoge::keineZeichenklasseMeldung());
    plattform::SystemZufall zufall;
    ausgabe(dialoge::passwortErzeugen(klassen, laenge, zufall));
    return Erfolg;
}

} // namespace befehl

int ausfuehren(const Argumente& a, Eingabe& eingabe)
{
    if (a.hilfe) {
        if (const VerbBeschreibung* verb = verbFinden(a.verb)) {
            ausgabe(hilfeText(*verb));
            return Erfolg;
        }
        ausgabe(hilfeText());
        return a.verb.isEmpty() ? Erfolg : FalscherAufruf;
    }
    if (!a.fehler.isEmpty())
        return falscherAufruf(a.fehler);
    // A file name that is not valid UTF-8 arrives with replacement characters: it would name
    // another file than the one meant.
    if (a.verb != u"generate"_s && !a.positionen.isEmpty() &&
        a.positionen.front().contains(QChar::ReplacementCharacter))
        return melden(
            u"Der Dateiname „%1“ ist kein gültiges UTF-8; diese Datei kann nicht sicher geöffnet werden."_s.arg(
                sicher(a.positionen.front())));

    const VerbBeschreibung* verb = verbFinden(a.verb);
    Q_ASSERT(verb && verb->ausfuehren); // parsen accepts only verbs of the table
    return verb->ausfuehren(a, eingabe);
}

} // namespace cli
