/*
 * Recognises exported password lists and maps them onto entries. einlesen takes bytes in memory.
 * alsXml picks XML by the given source or by a leading "<", and such data goes to keepassXmlLesen.
 * Otherwise the CSV is parsed, its source is recognised from the header when none was given, and
 * csvAbbilden maps each record onto the columns of an entry. dateiEinlesen does the same for a
 * file through a Quellstrom, choosing the size limit by whether the source is read as XML. The
 * name table, Spalten and Spaltenwahl are shared by recognition, error texts and mapping.
 */
#include "quellen.h"

#include "keepassxml.h"
#include "quelldatei.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;

namespace umzug {

namespace {

// name is matched without letter case by quelleAusName; bezeichnung is the label used in the error
// texts.
struct QuellenName
{
    Quelle quelle;
    QString name;
    QString bezeichnung;
};

// Built once. Its order fixes the order of quellenNamen and so of the list in the "format unknown"
// text.
const QList<QuellenName>& namensliste()
{
    static const QList<QuellenName> liste = {
        {Quelle::KeePassXC, u"keepassxc"_s, u"KeePassXC-CSV"_s},
        {Quelle::Bitwarden, u"bitwarden"_s, u"Bitwarden-CSV"_s},
        {Quelle::Firefox, u"firefox"_s, u"Firefox-CSV"_s},
        {Quelle::Chrome, u"chrome"_s, u"Chrome-CSV"_s},
        {Quelle::KeePassXml, u"xml"_s, u"KeePass-XML"_s},
    };
    return liste;
}

// The columns of a source by their header names (compared without letter case and blanks).
class Spalten final
{
public:
    // Only outer blanks are removed and letters lowercased, so " Login_URI " is found as
    // "login_uri", while "last modified" keeps its inner blank. With a repeated header name, the
    // later column wins, because insert replaces.
    explicit Spalten(const QStringList& kopf)
    {
        for (qsizetype i = 0; i < kopf.size(); ++i)
            m_index.insert(kopf.at(i).trimmed().toLower(), int(i));
    }
    bool hat(const QString& name) const { return m_index.contains(name); }
    // A header without the column gives -1, which wert turns into an empty value.
    int index(const QString& name) const { return m_index.value(name, -1); }
    // The names of pflicht that the header lacks.
    QStringList fehlende(const QStringList& pflicht) const
    {
        QStringList f;
        for (const QString& n : pflicht) {
            if (!hat(n))
                f << n;
        }
        return f;
    }

private:
    QHash<QString, int> m_index;
};

// The columns a source must have, and those that hold no value of an entry (identifiers, icons,
// marks, times other than the last change). Every other column that no field takes travels as a
// line of the notes.
struct Spaltenwahl
{
    QStringList pflicht;
    // Lowercased names of columns that are neither mapped nor put into the notes.
    QSet<QString> verwaltung;
};

// Any source without a CSV mapping (KeePass XML, unknown) gets the empty choice: no required
// columns and nothing to skip.
const Spaltenwahl& spaltenwahl(Quelle q)
{
    static const Spaltenwahl keepassxc{{u"group"_s, u"title"_s, u"username"_s, u"password"_s, u"url"_s, u"notes"_s},
                                       {u"icon"_s, u"created"_s}};
    static const Spaltenwahl bitwarden{
        {u"folder"_s, u"type"_s, u"name"_s, u"notes"_s, u"login_uri"_s, u"login_username"_s, u"login_password"_s},
        {u"favorite"_s, u"reprompt"_s}};
    static const Spaltenwahl firefox{{u"url"_s, u"username"_s, u"password"_s},
                                     {u"formactionorigin"_s, u"guid"_s, u"timecreated"_s, u"timelastused"_s}};
    // Chrome skips no column, so every column a field does not take becomes a line of the notes.
    static const Spaltenwahl chrome{{u"name"_s, u"url"_s, u"username"_s, u"password"_s}, {}};
    static const Spaltenwahl keine;
    switch (q) {
    case Quelle::KeePassXC:
        return keepassxc;
    case Quelle::Bitwarden:
        return bitwarden;
    case Quelle::Firefox:
        return firefox;
    case Quelle::Chrome:
        return chrome;
    default:
        return keine;
    }
}

// The innermost group of a KeePassXC group path; the first segment is the root group.
QString innersteGruppe(QStringView pfad)
{
    // "Root/Web/Mail" gives "Mail". "Root" alone, or an empty path, gives one part and so an empty
    // category.
    const QList<QStringView> teile = pfad.split(u'/');
    return teile.size() < 2 ? QString() : teile.last().toString();
}

} // namespace

std::optional<Quelle> quelleAusName(QStringView name)
{
    // The first name in the table that matches wins; an unknown name gives no value.
    for (const QuellenName& n : namensliste()) {
        if (name.compare(n.name, Qt::CaseInsensitive) == 0)
            return n.quelle;
    }
    return std::nullopt;
}

QStringList quellenNamen()
{
    QStringList namen;
    for (const QuellenName& n : namensliste())
        namen << n.name;
    return namen;
}

QString quellenBezeichnung(Quelle quelle)
{
    for (const QuellenName& n : namensliste()) {
        if (n.quelle == quelle)
            return n.bezeichnung;
    }
    return u"unbekannte Quelle"_s;
}

// The order matters. Firefox's required columns are all in a Chrome header too, so Firefox also
// needs "guid" or "httprealm"; without that check a Chrome export would be taken as Firefox.
Quelle csvQuelleErkennen(const QStringList& kopf)
{
    const Spalten s(kopf);
    if (s.fehlende(spaltenwahl(Quelle::KeePassXC).pflicht).isEmpty())
        return Quelle::KeePassXC;
    if (s.fehlende(spaltenwahl(Quelle::Bitwarden).pflicht).isEmpty())
        return Quelle::Bitwarden;
    if (s.fehlende(spaltenwahl(Quelle::Firefox).pflicht).isEmpty() && (s.hat(u"guid"_s) || s.hat(u"httprealm"_s)))
        return Quelle::Firefox;
    if (s.fehlende(spaltenwahl(Quelle::Chrome).pflicht).isEmpty())
        return Quelle::Chrome;
    return Quelle::Unbekannt;
}

Einlesung csvAbbilden(const CsvDaten& csv, Quelle quelle)
{
    Einlesung ein;
    ein.quelle = quelle;
    const Spalten s(csv.kopf);
    const QStringList fehlend = s.fehlende(spaltenwahl(quelle).pflicht);
    // These two have no CSV mapping; the text then uses their label, e.g. "Die Datei ist keine
    // KeePass-XML."
    if (quelle == Quelle::Unbekannt || quelle == Quelle::KeePassXml) {
        ein.fehler = u"Die Datei ist keine %1."_s.arg(quellenBezeichnung(quelle));
        return ein;
    }
    if (!fehlend.isEmpty()) {
        // Several missing columns are joined, e.g. "es fehlt die Spalte „url“, „notes“".
        ein.fehler = u"Die Datei ist keine %1: es fehlt die Spalte „%2“."_s.arg(quellenBezeichnung(quelle),
                                                                                fehlend.join(u"“, „"_s));
        return ein;
    }
    // The columns a mapping takes; the others of a record go into the notes.
    QSet<int> genommen;
    // Each column looked up is marked as taken, so restAnhaengen does not repeat it in the notes.
    // An absent optional column adds -1, which matches no record index.
    const auto spalte = [&s, &genommen](const char16_t* name) {
        const int i = s.index(QString::fromUtf16(name));
        genommen.insert(i);
        return i;
    };
    const auto wert = [](const QStringList& satz, int i) {
        return i < 0 ? QString() : satz.at(i);
    };
    // The line is labelled with the header name as written, only trimmed. The check against
    // verwaltung uses its lowercased form.
    const auto restAnhaengen = [&](Eintrag& e, const QStringList& satz) {
        const QSet<QString>& verwaltung = spaltenwahl(quelle).verwaltung;
        for (int i = 0; i < int(satz.size()); ++i) {
            const QString name = csv.kopf.at(i).trimmed();
            if (!genommen.contains(i) && !verwaltung.contains(name.toLower()))
                notizAnhaengen(e, name, satz.at(i));
        }
    };
    // Bitwarden skips records that are not logins, so the entries may end up fewer than reserved.
    ein.eintraege.reserve(csv.saetze.size());
    switch (quelle) {
    case Quelle::KeePassXC: {
        const int gruppe = spalte(u"group"), titel = spalte(u"title"), nutzer = spalte(u"username"),
                  kennwort = spalte(u"password"), adresse = spalte(u"url"), notizen = spalte(u"notes"),
                  totp = spalte(u"totp"), geaendert = spalte(u"last modified");
        for (const QStringList& z : csv.saetze) {
            Eintrag e;
            e[Spalte::Bezeichnung] = wert(z, titel);
            e[Spalte::Kategorie] = innersteGruppe(wert(z, gruppe));
            e[Spalte::Benutzername] = wert(z, nutzer);
            e[Spalte::Passwort] = wert(z, kennwort);
            e[Spalte::Webseite] = wert(z, adresse);
            e[Spalte::Sonstiges] = wert(z, notizen);
            // Runs on the notes from the export before any line is appended below.
            zusatzAusNotizen(e);
            notizAnhaengen(e, u"TOTP"_s, wert(z, totp));
            restAnhaengen(e, z);
            e.geaendert = isoTag(wert(z, geaendert));
            ein.eintraege.push_back(std::move(e));
        }
        break;
    }
    case Quelle::Bitwarden: {
        const int ordner = spalte(u"folder"), art = spalte(u"type"), name = spalte(u"name"), notizen = spalte(u"notes"),
                  felder = spalte(u"fields"), adresse = spalte(u"login_uri"), nutzer = spalte(u"login_username"),
                  kennwort = spalte(u"login_password"), totp = spalte(u"login_totp");
        // Several addresses stand one per line or after a comma, each with its scheme.
        static const QRegularExpression adressTrenner(u"\\r?\\n|,(?=[A-Za-z][A-Za-z0-9+.-]*://)"_s);
        for (const QStringList& z : csv.saetze) {
            // Any type other than "login" (blanks and letter case ignored) is only counted in
            // andereArt and not mapped.
            if (wert(z, art).trimmed().compare(u"login"_s, Qt::CaseInsensitive) != 0) {
                ++ein.andereArt;
                continue;
            }
            Eintrag e;
            e[Spalte::Bezeichnung] = wert(z, name);
            // Nested folders are written as "Eltern/Kind".
            e[Spalte::Kategorie] = wert(z, ordner).section(u'/', -1);
            e[Spalte::Benutzername] = wert(z, nutzer);
            e[Spalte::Passwort] = wert(z, kennwort);
            const QStringList adressen = wert(z, adresse).split(adressTrenner);
            e[Spalte::Webseite] = adressen.front();
            e[Spalte::Sonstiges] = wert(z, notizen);
            // Set after Webseite, so an entry without a name takes the host of its first address.
            if (e[Spalte::Bezeichnung].isEmpty())
                e[Spalte::Bezeichnung] = hostAusAdresse(e[Spalte::Webseite]);
            zusatzAusNotizen(e);
            for (qsizetype i = 1; i < adressen.size(); ++i)
                notizAnhaengen(e, u"Webseite"_s, adressen.at(i));
            notizAnhaengen(e, u"Felder"_s, wert(z, felder));
            notizAnhaengen(e, u"TOTP"_s, wert(z, totp));
            restAnhaengen(e, z);
            ein.eintraege.push_back(std::move(e));
        }
        break;
    }
    // A column the header lacks (Firefox has no "name", and "note" is optional) gives empty
    // values, so the title then comes from the host.
    case Quelle::Firefox:
    case Quelle::Chrome: {
        const int name = spalte(u"name"), adresse = spalte(u"url"), nutzer = spalte(u"username"),
                  kennwort = spalte(u"password"), notiz = spalte(u"note"), geaendert = spalte(u"timepasswordchanged");
        for (const QStringList& z : csv.saetze) {
            Eintrag e;
            e[Spalte::Webseite] = wert(z, adresse);
            e[Spalte::Bezeichnung] = wert(z, name);
            if (e[Spalte::Bezeichnung].isEmpty())
                e[Spalte::Bezeichnung] = hostAusAdresse(e[Spalte::Webseite]);
            e[Spalte::Benutzername] = wert(z, nutzer);
            e[Spalte::Passwort] = wert(z, kennwort);
            e[Spalte::Sonstiges] = wert(z, notiz);
            zusatzAusNotizen(e);
            restAnhaengen(e, z);
            e.geaendert = millisekundenTag(wert(z, geaendert));
            ein.eintraege.push_back(std::move(e));
        }
        break;
    }
    default:
        break;
    }
    return ein;
}

namespace {

// Whether a source with this beginning is read as KeePass XML: named so, or starting with "<"
// (after a byte order mark and blanks).
bool alsXml(QByteArrayView anfang, Quelle vorgabe)
{
    QByteArrayView rest = anfang;
    // The UTF-8 byte order mark.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    while (!rest.isEmpty() &&
           (rest.front() == ' ' || rest.front() == '\n' || rest.front() == '\r' || rest.front() == '\t'))
        rest = rest.sliced(1);
    // A given XML source is always read as XML. A given CSV source is never read as XML, even if
    // it starts with "<". Only an unknown source is judged by its first byte.
    return vorgabe == Quelle::KeePassXml || (vorgabe == Quelle::Unbekannt && rest.startsWith('<'));
}

} // namespace

Einlesung einlesen(QByteArrayView daten, Quelle vorgabe)
{
    if (alsXml(daten, vorgabe))
        return keepassXmlLesen(daten);
    const CsvDaten csv = csvLesen(daten);
    if (!csv.ok()) {
        Einlesung ein;
        ein.fehler = csv.fehler;
        return ein;
    }
    Quelle quelle = vorgabe;
    // Without a given source, the header decides, in the order of csvQuelleErkennen.
    if (quelle == Quelle::Unbekannt) {
        quelle = csvQuelleErkennen(csv.kopf);
        if (quelle == Quelle::Unbekannt) {
            Einlesung ein;
            // The text lists the names from the table: "keepassxc, bitwarden, firefox, chrome,
            // xml".
            ein.fehler = u"Das Format der Datei ist unbekannt: die Kopfzeile passt zu keiner Quelle (%1)."_s.arg(
                quellenNamen().join(u", "_s));
            return ein;
        }
    }
    return csvAbbilden(csv, quelle);
}

Dateieinlesung dateiEinlesen(const QString& pfad, Quelle vorgabe)
{
    Dateieinlesung d;
    // The constructor already refuses a path that cannot be opened or is not a regular file.
    Quellstrom strom(pfad);
    if (!strom.fehler().isEmpty()) {
        d.dateiFehler = strom.fehler();
        return d;
    }
    // The beginning decides, as for bytes in memory; a file that starts with more blanks than
    // that is read whole, and einlesen then decides.
    const bool xml = alsXml(strom.peek(4096), vorgabe);
    const qint64 grenze = xml ? HoechsteXmlGroesse : HoechsteDateiGroesse;
    // The size found at opening is checked first, so a file over the limit is refused without
    // reading.
    if (strom.groesse() > grenze) {
        d.dateiFehler = quelleZuGrossText(pfad, grenze);
        return d;
    }
    // Replaces the size found at opening as the limit. A file that grows while it is read is still
    // read up to grenze; beyond that the stream sets its refusal.
    strom.begrenzen(grenze);
    if (xml) {
        d.ein = keepassXmlLesen(strom);
    } else {
        QByteArray daten = strom.readAll();
        if (strom.fehler().isEmpty())
            d.ein = einlesen(daten, vorgabe);
        // Overwrites the raw bytes, which hold the passwords in plain text, before the buffer is
        // released.
        daten.fill('\0');
    }
    // A stream error, even one found after parsing, replaces the whole result: the entries are
    // dropped and only the error is kept.
    if (!strom.fehler().isEmpty())
        d = {strom.fehler(), {}};
    return d;
}

} // namespace umzug
