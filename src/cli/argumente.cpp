#include "argumente.h"

#include "version.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace cli {

namespace {

OptionsBeschreibung benutzerOption()
{
    return {u"user"_s, u'u', u"NAME"_s, u"Benutzername der Passwortdatei (bei geschützten Dateien nötig)"_s};
}

OptionsBeschreibung woerterOption()
{
    return {u"woerter"_s, QChar(), u"N"_s, u"Anzahl der Wörter der Passphrase (Vorgabe 6)"_s};
}

OptionsBeschreibung trennerOption()
{
    return {u"trenner"_s, QChar(), u"TEXT"_s, u"Trennzeichen zwischen den Wörtern (Vorgabe -)"_s};
}

OptionsBeschreibung wortlisteOption()
{
    return {u"wortliste"_s, QChar(), u"DATEI"_s,
            u"eigene Wortliste, ein Wort je Zeile, mindestens 1000 verschiedene (Vorgabe: die deutsche Liste "
            u"des Pakets diceware)"_s};
}

QList<OptionsBeschreibung> feldOptionen(bool mitBezeichnung)
{
    QList<OptionsBeschreibung> o;
    if (mitBezeichnung)
        o << OptionsBeschreibung{u"label"_s, QChar(), u"TEXT"_s, u"Bezeichnung (bis zu 50 Zeichen)"_s};
    o << OptionsBeschreibung{u"category"_s, QChar(), u"TEXT"_s, u"Kategorie (bis zu 15 Zeichen)"_s}
      << OptionsBeschreibung{u"username"_s, QChar(), u"TEXT"_s, u"Benutzername des Eintrags"_s}
      << OptionsBeschreibung{u"password"_s, u'p', QString(),
                             u"Passwort des Eintrags abfragen (ohne Echo) oder aus der nächsten Zeile der Standardeingabe lesen"_s}
      << OptionsBeschreibung{u"generate"_s, QChar(), QString(), u"Passwort mit dem Passwort-Generator erzeugen"_s}
      << OptionsBeschreibung{u"length"_s, QChar(), u"N"_s, u"Länge des erzeugten Passworts, 1 bis 50 (Vorgabe 20)"_s}
      << OptionsBeschreibung{u"digits"_s, QChar(), QString(), u"Erzeugen mit Zahlen"_s}
      << OptionsBeschreibung{u"lower"_s, QChar(), QString(), u"Erzeugen mit Kleinbuchstaben"_s}
      << OptionsBeschreibung{u"upper"_s, QChar(), QString(), u"Erzeugen mit Großbuchstaben"_s}
      << OptionsBeschreibung{u"all"_s, QChar(), QString(), u"Erzeugen mit allen Zeichen (Codes 32 bis 191)"_s}
      << OptionsBeschreibung{u"symbole"_s, QChar(), QString(),
                             u"Erzeugen auch mit Satzzeichen (!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~)"_s}
      << OptionsBeschreibung{u"passphrase"_s, QChar(), QString(),
                             u"als Passwort eine Passphrase aus Wörtern der Wortliste speichern"_s}
      << woerterOption() << trennerOption() << wortlisteOption()
      << OptionsBeschreibung{u"customer-number"_s, QChar(), u"TEXT"_s, u"Kundennummer"_s}
      << OptionsBeschreibung{u"url"_s, QChar(), u"TEXT"_s, u"Webseite"_s}
      << OptionsBeschreibung{u"email"_s, QChar(), u"TEXT"_s, u"hinterlegte Email"_s}
      << OptionsBeschreibung{u"notes"_s, QChar(), u"TEXT"_s, u"sonstiges (bis zu 150 Zeichen)"_s}
      << OptionsBeschreibung{u"felder-von-stdin"_s, QChar(), QString(),
                             u"Feldwerte als Zeilen NAME=Wert aus der Standardeingabe lesen, nach dem Master-Passwort "
                             u"(NAME: label, category, username, password, customer-number, url, email, notes); "
                             u"so stehen sie nicht in der Prozessliste"_s};
    return o;
}

OptionsBeschreibung zeilenOption()
{
    return {u"row"_s, QChar(), u"N"_s, u"Zeilennummer (wie bei ls), wenn die Bezeichnung mehrfach vorkommt"_s};
}

OptionsBeschreibung jsonOption()
{
    return {u"json"_s, QChar(), QString(), u"Ausgabe als JSON"_s};
}

OptionsBeschreibung staerkeOption()
{
    return {u"staerke"_s, QChar(), QString(), u"geschätzte Stärke des Passworts ausgeben"_s};
}

OptionsBeschreibung zeigenOption()
{
    return {u"show-protected"_s, QChar(), QString(), u"Passwort im Klartext ausgeben statt PROTECTED"_s};
}

QList<OptionsBeschreibung> generatorOptionen()
{
    QList<OptionsBeschreibung> o;
    for (const OptionsBeschreibung& b : feldOptionen(false)) {
        if (b.lang == u"length"_s || b.lang == u"digits"_s || b.lang == u"lower"_s || b.lang == u"upper"_s ||
            b.lang == u"all"_s || b.lang == u"symbole"_s)
            o << b;
    }
    return o;
}

// The cost of the key derivation of an encrypted file.
QList<OptionsBeschreibung> kdfOptionen()
{
    return {{u"kdf-speicher"_s, QChar(), u"MiB"_s,
             u"Speicher der Schlüsselableitung (Argon2id) in MiB, 1 bis 1024 (Vorgabe 256)"_s},
            {u"kdf-durchgaenge"_s, QChar(), u"N"_s, u"Durchgänge der Schlüsselableitung, 1 bis 10 (Vorgabe 3)"_s}};
}

// Every verb that logs in to an existing file: a derivation above the default cost only with it.
OptionsBeschreibung hoheKostenOption()
{
    return {u"hohe-kosten-erlauben"_s, QChar(), QString(),
            u"den Schlüssel einer verschlüsselten Datei auch ableiten, wenn sie mehr Speicher oder Durchgänge als "
            u"die Vorgabe verlangt (bis 1024 MiB und 10 Durchgänge)"_s};
}

} // namespace

const QList<VerbBeschreibung>& verben()
{
    static const QList<VerbBeschreibung> liste = [] {
        QList<VerbBeschreibung> verben = {
            {u"db-create"_s,
             u"db-create DATEI [--label TEXT] -u NAME [--verschluesseln [--kdf-speicher MiB] [--kdf-durchgaenge N]]"_s,
             u"Legt eine neue, leere Passwortdatei an. Das Master-Passwort wird am Terminal zweimal abgefragt, "
             u"sonst aus der ersten Zeile der Standardeingabe gelesen; ein leeres Master-Passwort ergibt eine "
             u"ungeschützte Datei. Eine vorhandene Datei wird nie überschrieben. Mit --verschluesseln wird die Datei "
             u"mit einem aus dem Master-Passwort abgeleiteten Schlüssel verschlüsselt."_s,
             1, 1,
             QList<OptionsBeschreibung>{
                 {u"label"_s, QChar(), u"TEXT"_s, u"Bezeichnung der Datei (bis zu 50 Zeichen)"_s},
                 benutzerOption(),
                 {u"verschluesseln"_s, QChar(), QString(), u"Datei verschlüsseln (empfohlen)"_s}} +
                 kdfOptionen(),
             &befehl::dbCreate},
            {u"db-info"_s,
             u"db-info DATEI [-u NAME]"_s,
             u"Zeigt nach der Anmeldung Bezeichnung, Erstellungsdatum, Datenbank ID, Anzahl der Einträge, Schutz, "
             u"automatische Abmeldung und die elf Optionen der Datei. Bei einer verschlüsselten Datei steht davor "
             u"ihr Verfahren mit den Kosten der Schlüsselableitung; ohne -u und ohne Terminal nur dieses."_s,
             1,
             1,
             {benutzerOption()},
             &befehl::dbInfo},
            {u"ls"_s,
             u"ls DATEI [-u NAME] [--kategorie K] [--json] [--show-protected]"_s,
             u"Listet alle Einträge in der Reihenfolge der Datei: Zeilennummer, Bezeichnung, Kategorie, "
             u"Benutzername, Webseite und letzte Änderung; mit --json alle neun Spalten."_s,
             1,
             1,
             {benutzerOption(),
              {u"kategorie"_s, QChar(), u"K"_s,
               u"nur Einträge dieser Kategorie (ohne Rücksicht auf Groß-/Kleinschreibung)"_s},
              jsonOption(),
              zeigenOption()},
             &befehl::ls},
            {u"show"_s,
             u"show DATEI BEZEICHNUNG [-u NAME] [--row N] [--show-protected] [--json] [-a FELD]... [--staerke]"_s,
             u"Zeigt einen Eintrag mit allen neun Feldern. Mit -a nur die genannten Felder, jedes für sich in "
             u"einer Zeile und unverdeckt, etwa für PW=$(tresoria-cli show DATEI Bank -a Passwort)."_s,
             2,
             2,
             {benutzerOption(),
              zeilenOption(),
              zeigenOption(),
              jsonOption(),
              {u"feld"_s, u'a', u"FELD"_s,
               u"nur dieses Feld ausgeben (mehrfach möglich); Namen wie die Spalten: Bezeichnung, Kategorie, "
               u"Benutzername, Passwort, Kundennummer, Webseite, \"hinterlegte Email\", sonstiges, \"letzte Änderung\""_s},
              staerkeOption()},
             &befehl::show},
            {u"add"_s, u"add DATEI --label TEXT|--felder-von-stdin [-u NAME] [Feldoptionen] [--force]"_s,
             u"Fügt einen Eintrag mit dem heutigen Datum hinzu. Die Bezeichnung kommt aus --label oder, mit "
             u"--felder-von-stdin, aus der Zeile label=… der Standardeingabe."_s,
             1, 1,
             QList<OptionsBeschreibung>{benutzerOption()} + feldOptionen(true) +
                 QList<OptionsBeschreibung>{
                     {u"force"_s, QChar(), QString(), u"auch hinzufügen, wenn die Bezeichnung schon vorhanden ist"_s}},
             &befehl::add},
            {u"edit"_s, u"edit DATEI BEZEICHNUNG [-u NAME] [--row N] [Feldoptionen]"_s,
             u"Ändert die angegebenen Felder eines Eintrags; das Datum wird heute. Mit --label erhält der Eintrag "
             u"eine neue Bezeichnung."_s,
             2, 2, QList<OptionsBeschreibung>{benutzerOption(), zeilenOption()} + feldOptionen(true), &befehl::edit},
            {u"rm"_s,
             u"rm DATEI BEZEICHNUNG [-u NAME] [--row N]"_s,
             u"Löscht einen Eintrag."_s,
             2,
             2,
             {benutzerOption(), zeilenOption()},
             &befehl::rm},
            {u"search"_s,
             u"search DATEI BEGRIFF [-u NAME] [--column 0..8] [--json] [--show-protected]"_s,
             u"Listet die Einträge, in denen der Begriff vorkommt (ohne Rücksicht auf Groß-/Kleinschreibung): in "
             u"allen Spalten (0) oder in einer Spalte: 1 Bezeichnung, 2 Kategorie, 3 Benutzername, 4 Passwort, "
             u"5 Kundennummer, 6 Webseite, 7 Email, 8 sonstiges."_s,
             2,
             2,
             {benutzerOption(),
              {u"column"_s, QChar(), u"N"_s, u"zu durchsuchende Spalte, 0 bis 8 (Vorgabe 0)"_s},
              jsonOption(),
              zeigenOption()},
             &befehl::search},
            {u"passwd"_s,
             u"passwd DATEI [-u NAME] [--label TEXT] [--new-user NAME]"_s,
             u"Ändert die Zugangsdaten: erst das alte Master-Passwort, dann das neue (am Terminal zweimal). Ein "
             u"leeres neues Master-Passwort macht die Datei ungeschützt."_s,
             1,
             1,
             {benutzerOption(),
              {u"label"_s, QChar(), u"TEXT"_s, u"neue Bezeichnung der Datei"_s},
              {u"new-user"_s, QChar(), u"NAME"_s, u"neuer Benutzername"_s}},
             &befehl::passwd},
            {u"generate"_s, u"generate [--length N] [--digits] [--lower] [--upper] [--all] [--symbole] [--staerke]"_s,
             u"Erzeugt ein Passwort, in dem jede gewählte Zeichenklasse vorkommt. Ohne Angabe von Zeichenklassen: "
             u"Klein- und Großbuchstaben und Zahlen, Länge 20; --symbole nimmt die Satzzeichen hinzu. Unter 12 "
             u"Zeichen gibt es eine Warnung."_s,
             0, 0, generatorOptionen() << staerkeOption(), &befehl::generate},
            {u"passphrase"_s,
             u"passphrase [--woerter N] [--trenner TEXT] [--wortliste DATEI] [--staerke]"_s,
             u"Erzeugt eine Passphrase aus zufällig gezogenen Wörtern (Vorgabe: sechs Wörter der deutschen "
             u"Diceware-Liste, getrennt durch -)."_s,
             0,
             0,
             {woerterOption(),
              trennerOption(),
              wortlisteOption(),
              {u"staerke"_s, QChar(), QString(), u"zusätzlich die Entropie in Bit ausgeben"_s}},
             &befehl::passphrase},
            {u"pruefen"_s,
             u"pruefen DATEI [-u NAME]"_s,
             u"Prüft die Passwörter: leer, schwach (geschätzt mit zxcvbn), in mehreren Einträgen verwendet oder "
             u"seit über einem Jahr nicht geändert. Gibt je Befund Bezeichnung, Befund und Datum der letzten "
             u"Änderung aus, die schwersten zuerst, nie ein Passwort. Rückgabewert 1, wenn etwas gefunden wurde."_s,
             1,
             1,
             {benutzerOption()},
             &befehl::pruefen},
            {u"clip"_s,
             u"clip DATEI BEZEICHNUNG [-u NAME] [--row N] [--field NAME] [--sekunden N]"_s,
             u"Legt ein Feld des Eintrags (Vorgabe: das Passwort) in die Zwischenablage, wartet und leert sie wieder, "
             u"wenn sie es dann noch enthält. Braucht eine grafische Sitzung, aber nicht das Programm."_s,
             2,
             2,
             {benutzerOption(),
              zeilenOption(),
              {u"field"_s, QChar(), u"NAME"_s,
               u"label, category, username, password, customer-number, url, email oder notes"_s},
              {u"sekunden"_s, QChar(), u"N"_s,
               u"so lange bleibt es in der Zwischenablage, 0: bis etwas anderes kopiert wird "
               u"(Vorgabe: Einstellung des Programms, sonst 30)"_s}},
             &befehl::clip},
            {u"import"_s,
             u"import DATEI QUELLE [-u NAME] [--format F] [--kuerzen | --ueberspringen]"_s,
             u"Übernimmt die Einträge eines Exports von KeePassXC (CSV), Bitwarden (CSV), Firefox (CSV), Chrome oder "
             u"Chromium (CSV) oder KeePass 2 (XML) in die Datei, alle in einem Schritt. Das Format wird an der "
             u"Kopfzeile erkannt. Werte ohne eigene Spalte (weitere Felder und Webseiten) kommen als Zeilen in die "
             u"Notiz. Einträge, die nicht unverändert passen (zu lange Felder, Zeichen, die die Datei nicht "
             u"speichern kann, Leerzeichen am Rand, Anhänge, Doppel vorhandener Einträge), werden vorher "
             u"aufgelistet; ohne --kuerzen oder --ueberspringen wird dann nichts importiert. Gelesen werden nur "
             u"gewöhnliche Dateien bis 64 MiB."_s,
             2,
             2,
             {benutzerOption(),
              {u"format"_s, QChar(), u"F"_s, u"Format der Quelle: keepassxc, bitwarden, firefox, chrome oder xml"_s},
              {u"kuerzen"_s, QChar(), QString(),
               u"solche Einträge gekürzt und mit „?“ für fremde Zeichen übernehmen"_s},
              {u"ueberspringen"_s, QChar(), QString(), u"solche Einträge auslassen"_s}},
             &befehl::importieren},
            {u"export"_s,
             u"export DATEI ZIEL --format csv|xml [-u NAME] [--ersetzen]"_s,
             u"Schreibt alle Einträge als CSV im Format von KeePassXC oder als KeePass-2-XML (eine Gruppe je "
             u"Kategorie) als neue Datei ZIEL, nur für den eigenen Benutzer lesbar. Die Exportdatei enthält alle "
             u"Passwörter im Klartext. Ein symbolischer Verweis als ZIEL, die Datei eines anderen Benutzers, eine "
             u"Passwortdatei und eine Sperrdatei werden nie überschrieben."_s,
             2,
             2,
             {benutzerOption(),
              {u"format"_s, QChar(), u"F"_s, u"csv oder xml"_s},
              {u"ersetzen"_s, QChar(), QString(), u"eine vorhandene eigene Datei ZIEL durch eine neue ersetzen"_s}},
             &befehl::exportieren},
            {u"convert"_s,
             u"convert DATEI --verschluesseln|--entschluesseln [-u NAME] [--ja] [--kdf-speicher MiB] "
             u"[--kdf-durchgaenge N]"_s,
             u"Verschlüsselt eine Passwortdatei (oder verschlüsselt sie mit neuem Schlüssel und neuen Kosten) oder "
             u"speichert sie wieder unverschlüsselt. Die Einträge bleiben Byte für Byte erhalten. Das Entschlüsseln "
             u"fragt am Terminal nach; ohne Terminal braucht es --ja."_s,
             1, 1,
             QList<OptionsBeschreibung>{benutzerOption(),
                                        {u"verschluesseln"_s, QChar(), QString(), u"Datei verschlüsseln"_s},
                                        {u"entschluesseln"_s, QChar(), QString(), u"Datei unverschlüsselt speichern"_s},
                                        {u"ja"_s, QChar(), QString(), u"ohne Rückfrage entschlüsseln"_s}} +
                 kdfOptionen(),
             &befehl::convert},
        };
        for (VerbBeschreibung& v : verben) {
            const bool anmeldung = std::any_of(v.optionen.cbegin(), v.optionen.cend(),
                                               [](const OptionsBeschreibung& o) { return o.lang == u"user"_s; });
            if (anmeldung && v.name != u"db-create"_s)
                v.optionen << hoheKostenOption();
        }
        return verben;
    }();
    return liste;
}

const VerbBeschreibung* verbFinden(const QString& name)
{
    for (const VerbBeschreibung& v : verben()) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

Argumente parsen(const QStringList& argumente)
{
    Argumente a;
    if (argumente.isEmpty()) {
        a.fehler = u"Es fehlt ein Befehl."_s;
        return a;
    }
    if (argumente.first() == u"--help"_s || argumente.first() == u"-h"_s || argumente.first() == u"help"_s) {
        a.hilfe = true;
        if (argumente.size() > 1)
            a.verb = argumente.at(1);
        return a;
    }
    if (argumente.first() == u"--version"_s || argumente.first() == u"-V"_s) {
        a.version = true;
        return a;
    }
    a.verb = argumente.first();
    const VerbBeschreibung* verb = verbFinden(a.verb);
    if (!verb) {
        a.fehler = u"Unbekannter Befehl „%1“."_s.arg(a.verb);
        return a;
    }
    bool nurPositionen = false;
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString& arg = argumente.at(i);
        if (nurPositionen || arg == u"-"_s || !arg.startsWith(u'-')) {
            a.positionen << arg;
            continue;
        }
        if (arg == u"--"_s) {
            nurPositionen = true;
            continue;
        }
        if (arg == u"--help"_s || arg == u"-h"_s) {
            a.hilfe = true;
            continue;
        }
        if (arg == u"--quiet"_s || arg == u"-q"_s) {
            a.leise = true;
            continue;
        }
        QString name;
        QString wert;
        bool wertDabei = false;
        const OptionsBeschreibung* option = nullptr;
        if (arg.startsWith(u"--"_s)) {
            name = arg.mid(2);
            const qsizetype gleich = name.indexOf(u'=');
            if (gleich >= 0) {
                wert = name.mid(gleich + 1);
                name.truncate(gleich);
                wertDabei = true;
            }
            for (const OptionsBeschreibung& o : verb->optionen) {
                if (o.lang == name)
                    option = &o;
            }
        } else {
            for (const OptionsBeschreibung& o : verb->optionen) {
                if (!o.kurz.isNull() && arg.size() >= 2 && o.kurz == arg.at(1))
                    option = &o;
            }
            if (option && arg.size() > 2) {
                wert = arg.mid(2);
                wertDabei = true;
            }
        }
        if (!option) {
            a.fehler = u"Unbekannte Option „%1“ für %2."_s.arg(arg, verb->name);
            return a;
        }
        if (option->wertName.isEmpty()) {
            if (wertDabei) {
                a.fehler = u"Die Option --%1 nimmt keinen Wert."_s.arg(option->lang);
                return a;
            }
        } else if (!wertDabei) {
            if (i + 1 >= argumente.size()) {
                a.fehler = u"Der Option --%1 fehlt ihr Wert %2."_s.arg(option->lang, option->wertName);
                return a;
            }
            wert = argumente.at(++i);
        }
        a.werte.insert(option->lang, wert);
        a.alleWerte[option->lang] << wert;
    }
    if (!a.hilfe && (a.positionen.size() < verb->minPositionen || a.positionen.size() > verb->maxPositionen))
        a.fehler = u"Aufruf: tresoria-cli %1"_s.arg(verb->aufruf);
    return a;
}

QString hilfeText()
{
    QString t = u"Tresoria auf der Kommandozeile: Passwortdateien (.passwort) anlegen, lesen und ändern.\n\n"
                u"Aufruf: tresoria-cli BEFEHL [ARGUMENTE] [OPTIONEN]\n\nBefehle:\n"_s;
    for (const VerbBeschreibung& v : verben())
        t += u"  %1\n"_s.arg(v.aufruf);
    t += u"\nDas Master-Passwort wird am Terminal ohne Echo abgefragt; ist die Standardeingabe kein Terminal, "
         u"steht es in ihrer ersten Zeile. Daten erscheinen auf der Standardausgabe, Meldungen auf der "
         u"Standardfehlerausgabe.\n"
         u"Rückgabewert: 0 bei Erfolg, 1 bei einem Fehler (Datei, Anmeldung, Prüfung), 2 bei falschem Aufruf.\n\n"
         u"Hilfe zu einem Befehl: tresoria-cli BEFEHL --help\n"
         u"Version: tresoria-cli --version\n"_s;
    return t;
}

QString hilfeText(const VerbBeschreibung& verb)
{
    QString t = u"Aufruf: tresoria-cli %1\n\n%2\n"_s.arg(verb.aufruf, verb.beschreibung);
    if (!verb.optionen.isEmpty()) {
        t += u"\nOptionen:\n"_s;
        for (const OptionsBeschreibung& o : verb.optionen) {
            QString links = o.kurz.isNull() ? u"    --%1"_s.arg(o.lang) : u"-%1, --%2"_s.arg(o.kurz).arg(o.lang);
            if (!o.wertName.isEmpty())
                links += u' ' + o.wertName;
            t += u"  %1  %2\n"_s.arg(links.leftJustified(26), o.hilfe);
        }
    }
    t += u"  %1  keine Hinweise auf der Standardfehlerausgabe, nur Fehler\n"_s.arg(u"-q, --quiet"_s.leftJustified(26));
    t += u"  %1  diese Hilfe\n"_s.arg(u"-h, --help"_s.leftJustified(26));
    return t;
}

QString versionText()
{
    return u"tresoria-cli "_s + QLatin1StringView(tresoria::VersionText) + u'\n';
}

} // namespace cli
