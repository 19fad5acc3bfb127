/*
 * Holds the shared steps of the verbs that open a password file. These are the login (header,
 * signature, optional decryption, and the check of user name and master password), reading or
 * streaming the entries, choosing one row by label and --row, writing rows as text or JSON,
 * filling a row from field options, and saving a change. A verb runs kopfAnmelden or anmelden
 * first. The Sitzung they fill (open file, header, rows, name and master password) is then read
 * and changed by zeileWaehlen, felderUebernehmen and aenderungSpeichern. Each function returns an
 * exit status after writing its own message, so a verb can return that status as it stands.
 */
#include "sitzungshilfen.h"

#include "ausgabe.h"

#include "dialoge/eintragspruefung.h"
#include "dialoge/generator.h"
#include "dialoge/passphrase.h"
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

const QString Geschuetzt = u"PROTECTED"_s;

namespace {

// Set by leiseSetzen; it affects only messages whose status is Erfolg.
bool leiseAusgabe = false;

void schreiben(std::FILE* ziel, QString text)
{
    // Carriage returns become line breaks so that no value can move the cursor back over a line; a
    // newline is added only when the text lacks one.
    text.replace(u'\r', u'\n');
    if (!text.endsWith(u'\n'))
        text += u'\n';
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), ziel);
}

} // namespace

void ausgabe(const QString& text)
{
    schreiben(stdout, text);
}

void leiseSetzen(bool leise)
{
    leiseAusgabe = leise;
}

int melden(const QString& text, int status)
{
    // Quiet mode drops only confirmations and notices passed with Erfolg; errors and warnings with
    // any other status are always written. Returning the status lets callers write return
    // melden(...).
    if (leiseAusgabe && status == Erfolg)
        return status;
    schreiben(stderr, u"tresoria-cli: "_s + text);
    return status;
}

int falscherAufruf(const QString& text)
{
    // Puts the pointer to --help on a line of its own and returns 2.
    return melden(text + u"\nHilfe: tresoria-cli --help"_s, FalscherAufruf);
}

void unvollstaendigWarnen()
{
    // Passes the default status Fehler, so -q does not hide this warning; the returned status is
    // dropped and the caller goes on.
    melden(u"Warnung: Die Datei enthält beschädigte Zeichen oder Bytes nach dem letzten vollständigen Eintrag; "
           u"gelesen wurde, was lesbar ist."_s);
}

namespace {

QString hoheKostenMeldung(const container::KdfKosten& kosten)
{
    // The limits named in the hint come from the container's constants, so they follow any change
    // made there.
    return meldung::hoheKosten(kosten) +
           u" Mit --hohe-kosten-erlauben wird der Schlüssel trotzdem abgeleitet (bis %1 MiB "
           u"und %2 Durchgänge)."_s.arg(container::HoechsterSpeicherKiB / 1024)
               .arg(container::HoechsteDurchgaenge);
}

} // namespace

// Test, signature check and login as the program does them.
int kopfAnmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s)
{
    // Needs the file path as the first positional argument; the assignment replaces whatever file
    // the Sitzung held before.
    s.datei = OffeneDatei(a.positionen.at(0));
    KopfErgebnis k = s.datei.kopfLesen();
    // An encrypted file is protected: its header is read after the key was derived.
    const bool verschluesselt = k.ergebnis.status == Status::Verschluesselt;
    // A header that cannot be read is fatal unless the status says the file is encrypted; in that
    // case the signature can only be checked after decryption.
    if (!k.ergebnis.ok() && !verschluesselt)
        return melden(k.ergebnis.meldung);
    if (!verschluesselt && !k.kopf.signaturGueltig())
        return melden(meldung::keinePasswortdatei());
    s.kopf = k.kopf;
    // A plain file counts as protected unless its header says it has no password.
    s.geschuetzt = verschluesselt || !ohneKennwort(s.kopf);
    // Above the default cost nothing is derived without --hohe-kosten-erlauben; asked before the
    // password, so that nobody types it for nothing.
    const container::KdfKosten erlaubt =
        a.hat(u"hohe-kosten-erlauben"_s) ? container::HoechsteKosten : container::StandardKosten;
    if (verschluesselt) {
        // Only the cost record, readable before any key is known, is consulted here. A file that
        // asks for more than the standard cost is refused before any prompt unless
        // --allow-high-cost raised the limit.
        const container::KdfKosten kosten = s.datei.verschluesselungLesen().kopf.kosten;
        if (container::ueber(kosten, erlaubt))
            return melden(hoheKostenMeldung(kosten));
    }
    if (s.geschuetzt) {
        QString name = a.wert(u"user"_s);
        // Without -u the name is asked for only on a terminal, and a failed read leaves it empty;
        // from a pipe the call ends with status 2.
        if (!a.hat(u"user"_s)) {
            if (!eingabe.terminal())
                return falscherAufruf(u"Die Datei ist geschützt: geben Sie den Benutzernamen mit -u NAME an."_s);
            name = eingabe.zeile(u"Benutzername: "_s).value_or(QString());
        }
        const auto kennwort = eingabe.passwort(u"Master-Passwort: "_s);
        if (!kennwort)
            return melden(u"Es wurde kein Master-Passwort eingegeben."_s);
        // Unlocking derives the key under the same cost limit. Only then is the real header
        // readable, so it is read and its signature checked again before the login is checked
        // against it.
        if (verschluesselt) {
            const Ergebnis e = s.datei.entsperren(*kennwort, erlaubt);
            if (e.status == Status::ZugangVerweigert)
                return melden(sitzung::zugangVerweigertMeldung());
            if (e.status == Status::HoheKosten) // raised meanwhile
                return melden(hoheKostenMeldung(s.datei.verschluesselungLesen().kopf.kosten));
            if (!e.ok())
                return melden(e.meldung);
            k = s.datei.kopfLesen();
            if (!k.ergebnis.ok())
                return melden(k.ergebnis.meldung);
            if (!k.kopf.signaturGueltig())
                return melden(meldung::keinePasswortdatei());
            s.kopf = k.kopf;
        }
        // For plain and encrypted files alike, the name and master password are then checked
        // against the header.
        if (!zugangPruefen(s.kopf, name, *kennwort))
            return melden(sitzung::zugangVerweigertMeldung());
        // Kept so that aenderungSpeichern can check the login again when it has to reread the file
        // before writing.
        s.kennwort = *kennwort;
        s.name = name;
    }
    return Erfolg;
}

int kdfKostenLesen(const Argumente& a, container::KdfKosten& kosten)
{
    // Memory and passes each start from the standard and are replaced only when their own option
    // is given; e.g. a memory value of 64 sets 65536 KiB.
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

// The login, then the entries.
int anmelden(const Argumente& a, Eingabe& eingabe, Sitzung& s)
{
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    // Rows are read with the header's DatenbankID. A damaged tail is reported as a warning, and
    // the readable rows are kept.
    Ladung l = s.datei.eintraegeLesen(s.kopf.DatenbankID);
    if (!l.ergebnis.ok())
        return melden(l.ergebnis.meldung);
    if (!l.fehlerfrei)
        unvollstaendigWarnen();
    s.zeilen = std::move(l.zeilen);
    // Remembers the state the rows were read at, which aenderungSpeichern later compares against
    // to tell whether another program has written the file since.
    s.datei.standMerken(l.stand);
    return Erfolg;
}

// The rows whose label equals the given one (blanks at the ends and letter case aside).
std::vector<int> zeilenMitBezeichnung(const Sitzung& s, const QString& bezeichnung)
{
    std::vector<int> treffer;
    // Only the search text is blank-trimmed, and both sides are compared in upper case, so "  bank
    // " finds a row labelled "Bank".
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
    // Row numbers are 1-based as in ls. E.g. a label in rows 2 and 5 has indices 1 and 4: --row 5
    // returns 4, while --row 3 is refused with status 1.
    if (a.hat(u"row"_s)) {
        bool ok = false;
        const qlonglong nr = a.wert(u"row"_s).toLongLong(&ok);
        if (!ok || nr < 1) {
            status = falscherAufruf(u"--row erwartet eine Zeilennummer ab 1."_s);
            return -1;
        }
        // The size test comes first so that a huge number is refused before int(nr - 1) could wrap
        // it.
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
    // Several matches without --row are not guessed: the message lists their row numbers, e.g. "2,
    // 5", and the status is 1.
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

namespace {

// The column headers as UTF-8 JSON keys, once.
const std::array<QByteArray, SpaltenAnzahl>& jsonSchluessel()
{
    // Built on first use; a function-local static is initialized only once, even with concurrent
    // callers.
    static const std::array<QByteArray, SpaltenAnzahl> schluessel = [] {
        std::array<QByteArray, SpaltenAnzahl> k;
        for (int i = 0; i < SpaltenAnzahl; ++i)
            k[std::size_t(i)] = spaltenUeberschrift(i).toUtf8();
        return k;
    }();
    return schluessel;
}

} // namespace

void zeileAlsJson(Ausgabe& aus, int nummer, const std::array<QStringView, SpaltenAnzahl>& z, bool passwortZeigen,
                  const char* einzug, const dialoge::Staerke* staerke)
{
    // The object is written piece by piece with no trailing line break; the caller writes the
    // separators and closing bracket around it. Each line starts with einzug, and the body sits
    // four blanks deeper.
    aus.roh(einzug).roh("{\n").roh(einzug).roh("    \"Nr\": ").zahl(nummer);
    for (int i = 0; i < SpaltenAnzahl; ++i) {
        aus.roh(",\n").roh(einzug).roh("    \"").roh(jsonSchluessel()[std::size_t(i)].constData()).roh("\": ");
        // The password cell is replaced by PROTECTED unless showing it was asked for; every other
        // cell goes through aus.json as it stands.
        aus.json(i == nr(Spalte::Passwort) && !passwortZeigen ? QStringView(Geschuetzt) : z[std::size_t(i)]);
    }
    // With a strength given, two keys follow the columns: its word and its numeric level.
    if (staerke) {
        aus.roh(",\n").roh(einzug).roh("    \"Stärke\": ").json(dialoge::staerkeWort(staerke->stufe));
        aus.roh(",\n").roh(einzug).roh("    \"Stärkestufe\": ").zahl(staerke->stufe);
    }
    aus.roh('\n').roh(einzug).roh('}');
}

std::array<QStringView, SpaltenAnzahl> ansicht(const Zeile& z)
{
    // The views point into z, so the result must not outlive the row or be used after the row
    // changes.
    std::array<QStringView, SpaltenAnzahl> a;
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = z[i];
    return a;
}

namespace {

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
        // Closing in the destructor ends the array on every way out: with no rows it writes "[]",
        // otherwise the last object is closed with a line holding "]".
        if (m_json)
            m_aus.roh(m_anzahl == 0 ? "[]\n" : "\n]\n");
    }

    void zeile(int nummer, const std::array<QStringView, SpaltenAnzahl>& z)
    {
        if (m_json) {
            // The array is opened with the first row, so the count decides whether a comma goes
            // before each later object.
            m_aus.roh(m_anzahl == 0 ? "[\n" : ",\n");
            zeileAlsJson(m_aus, nummer, z, m_zeigen, "    ");
        } else {
            m_aus.zahl(nummer);
            // Text output is one tab-separated line: row number, label, category, user name, web
            // address and date.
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

} // namespace

// ls and search: the rows straight from the file, none kept in memory.
int auflisten(const Argumente& a, Eingabe& eingabe, const std::function<bool(const ZeilenAnsicht&)>& auswahl,
              int& gefunden)
{
    Sitzung s;
    if (const int status = kopfAnmelden(a, eingabe, s); status != Erfolg)
        return status;
    Durchlauf d;
    {
        // The inner block destroys the listing, and with it the JSON closing bracket, before any
        // error or warning about the read is written.
        Auflistung liste(a);
        int nummer = 0;
        d = s.datei.eintraegeDurchlaufen(s.kopf.DatenbankID, DatumsFormat(), [&](const ZeilenAnsicht& z) {
            // Every row is counted, selected or not, so the numbers shown are the file's row
            // numbers, which --row accepts.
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

int feldSpalten(const QStringList& namen, std::vector<int>& spalten)
{
    // Each name, trimmed, is compared with every column header regardless of case. Columns are
    // appended in the order given, so repeats and order stay as the user wrote them. An unknown
    // name stops with status 2 and lists all headers.
    for (const QString& name : namen) {
        int gefunden = -1;
        for (int i = 0; i < SpaltenAnzahl; ++i) {
            if (spaltenUeberschrift(i).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                gefunden = i;
        }
        if (gefunden < 0) {
            QStringList alle;
            for (int i = 0; i < SpaltenAnzahl; ++i)
                alle << spaltenUeberschrift(i);
            return falscherAufruf(u"Unbekanntes Feld „%1“. Felder: %2."_s.arg(sicher(name), alle.join(u", "_s)));
        }
        spalten.push_back(gefunden);
    }
    return Erfolg;
}

// Field options into a row; false with a message when a value does not fit.
namespace {

// Only these seven columns take a value from an option; the password has its own sources, and the
// date column is not set here.
const FeldWert FeldOptionen[] = {
    {u"label"_s, nr(Spalte::Bezeichnung)},     {u"category"_s, nr(Spalte::Kategorie)},
    {u"username"_s, nr(Spalte::Benutzername)}, {u"customer-number"_s, nr(Spalte::Kundennummer)},
    {u"url"_s, nr(Spalte::Webseite)},          {u"email"_s, nr(Spalte::Email)},
    {u"notes"_s, nr(Spalte::Sonstiges)}};

} // namespace

int generatorKlassen(const Argumente& a, dialoge::Zeichenklassen& klassen, int& laenge)
{
    // Any of digits, lower, upper or all switches off the default classes it does not name;
    // punctuation follows its own switch.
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
    // E.g. 20 words of at least 4 characters with a one-character separator need 20*4 + 19 = 99
    // characters; if that exceeds maxLaenge, nothing is drawn.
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

namespace {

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
    // Lines are read until input ends, and blank lines are skipped.
    while (const auto zeile = eingabe.zeile(QString())) {
        if (zeile->trimmed().isEmpty())
            continue;
        // The name is what stands before the first '='; the value is everything after it,
        // untrimmed here, so "notes=a=b" sets notes to "a=b".
        const qsizetype gleich = zeile->indexOf(u'=');
        const QString name = zeile->left(gleich).trimmed();
        // A repeated name is refused before the name is validated, so a second "url=" line is
        // reported as a duplicate.
        if (gleich >= 0 && gelesen.contains(name))
            return falscherAufruf(u"Das Feld „%1“ steht mehrmals in der Standardeingabe."_s.arg(name));
        if (zeile->contains(QChar(u'\0')))
            return falscherAufruf(u"Die Standardeingabe enthält ein Nullzeichen; es wurde nichts gespeichert."_s);
        // For a line without '=', the message quotes at most its first 40 characters.
        if (gleich < 0 || !namen.contains(name))
            return falscherAufruf(
                u"Die Zeile „%1“ der Standardeingabe ist kein Feld; erwartet wird NAME=Wert mit "
                u"NAME aus: %2."_s.arg(sicher(zeile->left(gleich < 0 ? 40 : gleich)), namen.join(u", "_s)));
        // werte started as a copy of the option values, so a line replaces a value given on the
        // command line.
        werte.insert(name, zeile->mid(gleich + 1));
        gelesen << name;
    }
    return Erfolg;
}

} // namespace

// Applies the field options of add/edit to a row, with the editor's checks.
int felderUebernehmen(const Argumente& a, Eingabe& eingabe, Zeile& z)
{
    // Checked before standard input is read, so no input is consumed for a call that is refused
    // anyway.
    if (a.hat(u"felder-von-stdin"_s) && a.hat(u"password"_s))
        return falscherAufruf(u"-p und --felder-von-stdin schließen einander aus; geben Sie das Passwort als "
                              u"Zeile password=… an."_s);
    QHash<QString, QString> werte = a.werte;
    if (const int status = felderVonStdin(a, eingabe, werte); status != Erfolg)
        return status;
    // The category is trimmed of all whitespace; the other fields are trimmed only by blankTrim.
    for (const FeldWert& f : FeldOptionen) {
        if (werte.contains(f.option))
            z[f.spalte] =
                f.spalte == nr(Spalte::Kategorie) ? werte.value(f.option).trimmed() : blankTrim(werte.value(f.option));
    }
    // Counts the password sources, where -p and a password line count as one. E.g. -p together
    // with --generate makes 2 and ends with status 2.
    if (int(a.hat(u"password"_s) || werte.contains(u"password"_s)) + int(a.hat(u"generate"_s)) +
            int(a.hat(u"passphrase"_s)) >
        1)
        return falscherAufruf(u"-p, --generate und --passphrase schließen einander aus."_s);
    if (a.hat(u"felder-von-stdin"_s) && werte.contains(u"password"_s)) {
        z[Spalte::Passwort] = blankTrim(werte.value(u"password"_s));
    } else if (a.hat(u"password"_s)) {
        const auto passwort = eingabe.passwort(u"Passwort des Eintrags: "_s);
        if (!passwort)
            return melden(u"Es wurde kein Passwort für den Eintrag eingegeben."_s);
        z[Spalte::Passwort] = blankTrim(*passwort);
    } else if (a.hat(u"generate"_s)) {
        if (const int status = passwortNachOptionen(a, z[Spalte::Passwort]); status != Erfolg)
            return status;
    } else if (a.hat(u"passphrase"_s)) {
        double bits = 0;
        // The passphrase may be at most as long as the password cell's capacity.
        if (const int status =
                passphraseZiehen(a, format::zellKapazitaet(nr(Spalte::Passwort)), z[Spalte::Passwort], bits);
            status != Erfolg)
            return status;
    }
    // z is filled in place before these checks, so after a failing check it already holds the new
    // values.
    if (const auto fehler = dialoge::eintragPruefen(z[Spalte::Bezeichnung], z[Spalte::Kategorie]))
        return melden(*fehler);
    z[Spalte::Bezeichnung] = blankTrim(z[Spalte::Bezeichnung]);
    // Every column before the date is checked, with its header named in the message; the date
    // column is not checked.
    for (int spalte = 0; spalte < nr(Spalte::Datum); ++spalte) {
        if (const auto fehler = dialoge::zellePruefen(spalte, spaltenUeberschrift(spalte), z[spalte]))
            return melden(*fehler);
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
    QString meldung;
    sitzung::Eintragsliste liste;
    // Runs when the file has changed since it was read. The header and signature are checked
    // again, and so are the stored name and master password unless the file is now without a
    // password. Only a good read replaces s.zeilen.
    const auto neuLaden = [&s] {
        Ladung l;
        const KopfErgebnis k = s.datei.kopfLesen();
        if (!k.ergebnis.ok()) {
            l.ergebnis = k.ergebnis;
        } else if (!k.kopf.signaturGueltig()) {
            l.ergebnis = {Status::KeinePasswortdatei, meldung::keinePasswortdatei()};
        } else if (!ohneKennwort(k.kopf) && !zugangPruefen(k.kopf, s.name, s.kennwort)) {
            l.ergebnis = {Status::Ungueltig, u"Die Zugangsdaten der Datei wurden inzwischen geändert; es wurde nichts "
                                             u"gespeichert."_s};
        } else {
            l = s.datei.eintraegeLesen(k.kopf.DatenbankID);
            if (l.ergebnis.ok())
                s.zeilen = std::move(l.zeilen);
        }
        return l;
    };
    const sitzung::DateiAbgleich::Ausgang ausgang = abgleich.speichern(
        s.datei, neuLaden,
        [&](Ladung*) {
            // A refusal leaves its message in meldung and writes nothing; otherwise the changed
            // rows go into the Eintragsliste, whose order is the order that gets written.
            if (!anwenden(s.zeilen, meldung))
                return false;
            liste.setzen(s.zeilen);
            return true;
        },
        [&liste]() -> const std::vector<Zeile>& { return liste.zeilen(); });
    if (!ausgang.ergebnis.ok())
        return melden(ausgang.ergebnis.meldung);
    // A refused change reports anwenden's message with status 1.
    if (ausgang.verworfen)
        return melden(meldung);
    // The notice and the confirmation go out with Erfolg, so -q leaves only errors on standard
    // error.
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
    // Compares whole rows; among identical rows the first is taken.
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
            // The row is looked up afresh on each attempt, so it is still found after other rows
            // were added or removed before it.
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
    // index is -1 on failure, and status then holds the status of zeileWaehlen's message.
    return index < 0 ? status : Erfolg;
}

// The answers of the access-data questions: asked on a terminal; from a pipe, each goes on
// (an empty label stays empty, an empty master password makes the file unprotected).
dialoge::JaNeinFrage zugangsFrage(Eingabe& eingabe)
{
    return [&eingabe](dialoge::Frage frage, const QString& text) {
        if (eingabe.terminal())
            return eingabe.frage(text);
        // From a pipe, only the question about saving without a password is answered yes; every
        // other question is answered no.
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
    // On a pipe the confirmation stays the trimmed password. On a terminal an empty password is
    // not confirmed, and a failed read of the confirmation leaves it empty.
    if (eingabe.terminal() && !kennwort->isEmpty())
        z.bestaetigung = eingabe.passwort(u"Bestätigung: "_s).value_or(QString());
    return Erfolg;
}

} // namespace cli
