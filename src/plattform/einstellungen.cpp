/*
 * Keeps settings in a hash keyed by case-folded section and key, each value carrying the sequence
 * number of its first insertion, and mirrors them to a percent-encoded INI-like file. The
 * constructor loads the file through dateiLesen and parsen, and reads fall back to the table of
 * einstellungsVorgabe. Each write marks its key as written by this run, then either waits for
 * sammelnBeenden or calls sichern. sichern merges the current file with this run's own values,
 * groups them by section, serialises them and replaces the file.
 */
#include "einstellungen.h"

#include "dateizugriff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace plattform {

namespace {

// Checked in dateiLesen after opening: a larger file is treated like an unreadable one.
constexpr qint64 GroessteDatei = 16 << 20; // a larger file is not ours

// Percent-encodes what would end a line or be read as syntax.
QString kodiert(QStringView text, bool istName)
{
    // Every encoded character is below 0x80, so its code has exactly two hex digits, the width
    // dekodiert reads back. For example, the name " a=b" becomes "%20a%3Db" and the value "x%"
    // becomes "x%25".
    QString aus;
    aus.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar z = text[i];
        // A leading ';' or '#' in a name must be encoded because parsen skips such a line as a
        // comment. '=', '[' and ']' are encoded only in names, since parsen splits at the first
        // '=' and a value may keep them.
        const bool rand = i == 0 || i == text.size() - 1;
        const bool kodieren =
            z == u'%' || z.unicode() < 0x20 || z.unicode() == 0x7F ||
            (istName && (z == u'=' || z == u'[' || z == u']' || (rand && (z == u' ' || z == u';' || z == u'#')))) ||
            (!istName && rand && z == u' ');
        if (kodieren)
            aus += u'%' + QString::number(z.unicode(), 16).rightJustified(2, u'0').toUpper();
        else
            aus += z;
    }
    return aus;
}

QString dekodiert(QStringView text)
{
    QString aus;
    aus.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '%' counts as an escape only when the two characters after it parse as hex; otherwise
        // it is kept, so "50%" and "%zz" come back unchanged.
        if (text[i] == u'%' && i + 2 < text.size()) {
            bool ok = false;
            const ushort code = text.sliced(i + 1, 2).toUShort(&ok, 16);
            if (ok) {
                aus += QChar(code);
                i += 2;
                continue;
            }
        }
        aus += text[i];
    }
    return aus;
}

const QString& aktuellesVerzeichnisSchluessel()
{
    static const QString s = u"initdir"_s;
    return s;
}

} // namespace

QString Einstellungen::standardPfad()
{
    // A variable that is set but empty counts as unset. Without a writable config location the
    // path falls back to ~/.config.
    const QString umgebung = qEnvironmentVariable("TRESORIA_EINSTELLUNGEN");
    if (!umgebung.isEmpty())
        return umgebung;
    QString basis = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (basis.isEmpty())
        basis = QDir::homePath() + u"/.config"_s;
    return basis + u"/Tresoria/Tresoria.ini"_s;
}

Einstellungen::Einstellungen(const QString& pfad) : m_pfad(pfad)
{
    // Values loaded here go through setzen, not schreibwertSetzen, so a later save takes them from
    // the file again. For a key repeated in the file, the last value wins but keeps the first
    // one's sequence number.
    if (const auto eintraege = dateiLesen()) {
        for (const Eintrag& e : *eintraege)
            setzen(e.sektion, e.schluessel, e.wert);
    }
}

std::optional<std::vector<Einstellungen::Eintrag>> Einstellungen::dateiLesen() const
{
    QFile datei(m_pfad);
    if (!datei.open(QIODevice::ReadOnly) || datei.size() > GroessteDatei)
        return std::nullopt;
    return parsen(datei.readAll());
}

void Einstellungen::dateiUebernehmen()
{
    // An unreadable file leaves the held values untouched.
    const auto eintraege = dateiLesen();
    if (!eintraege)
        return;
    // This run's values are kept in their old relative order, and the hash is rebuilt from the
    // file with a fresh counter. Example: the file now holds x=9 and y=2, and this run wrote y=5
    // and z=3. The result is x=9 (0), y=5 (1), z=3 (2). A key that is gone from the file and was
    // never written here disappears.
    std::vector<Wert> eigene;
    for (const Wert& w : std::as_const(m_werte)) {
        if (m_geschrieben.contains(index(w.sektion, w.schluessel)))
            eigene.push_back(w);
    }
    std::sort(eigene.begin(), eigene.end(), [](const Wert& a, const Wert& b) { return a.reihenfolge < b.reihenfolge; });
    m_werte.clear();
    m_zaehler = 0;
    for (const Eintrag& e : *eintraege)
        setzen(e.sektion, e.schluessel, e.wert);
    for (const Wert& w : eigene)
        setzen(w.sektion, w.schluessel, w.wert);
}

QString Einstellungen::index(QStringView sektion, QStringView schluessel)
{
    // The NUL keeps ("ab","c") apart from ("a","bc").
    return sektion.toString().toCaseFolded() + QChar(0) + schluessel.toString().toCaseFolded();
}

void Einstellungen::schreibwertSetzen(QStringView sektion, QStringView schluessel, const QString& wert)
{
    m_geschrieben.insert(index(sektion, schluessel));
    setzen(sektion, schluessel, wert);
}

void Einstellungen::setzen(QStringView sektion, QStringView schluessel, const QString& wert)
{
    const QString i = index(sektion, schluessel);
    // An existing entry keeps its first spelling and sequence number; only the text changes.
    auto it = m_werte.find(i);
    if (it != m_werte.end())
        it->wert = wert;
    else
        m_werte.insert(i, {sektion.toString(), schluessel.toString(), wert, m_zaehler++});
}

QString Einstellungen::lesen(QStringView sektion, QStringView schluessel, const QString& vorgabe) const
{
    const auto it = m_werte.constFind(index(sektion, schluessel));
    return it == m_werte.cend() ? vorgabe : it->wert;
}

QString Einstellungen::lesen(QStringView sektion, QStringView schluessel) const
{
    const auto it = m_werte.constFind(index(sektion, schluessel));
    return it == m_werte.cend() ? einstellungsVorgabe(sektion, schluessel) : it->wert;
}

bool Einstellungen::enthaelt(QStringView sektion, QStringView schluessel) const
{
    return m_werte.contains(index(sektion, schluessel));
}

std::optional<bool> Einstellungen::flag(QStringView sektion, QStringView schluessel) const
{
    // This uses the table-default lesen, so an unset known key is judged by its default. "1" and
    // "-1" count as true; any other text, empty included, gives std::nullopt.
    const QString text = lesen(sektion, schluessel).trimmed();
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0 || text == u"1"_s || text == u"-1"_s)
        return true;
    if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0 || text == u"0"_s)
        return false;
    return std::nullopt;
}

std::optional<int> Einstellungen::ganzzahl(QStringView sektion, QStringView schluessel) const
{
    bool ok = false;
    // " 30 " gives 30, while "3.5" or an empty text give std::nullopt.
    const int wert = lesen(sektion, schluessel).trimmed().toInt(&ok);
    return ok ? std::optional<int>(wert) : std::nullopt;
}

std::optional<double> Einstellungen::zahl(QStringView sektion, QStringView schluessel) const
{
    QString text = lesen(sektion, schluessel).trimmed();
    // "1,5" becomes "1.5" and so 1.5. Infinities and NaN are refused.
    text.replace(u',', u'.');
    bool ok = false;
    const double wert = text.toDouble(&ok);
    return ok && std::isfinite(wert) ? std::optional<double>(wert) : std::nullopt;
}

QString Einstellungen::groesseText(float wert)
{
    // Example: 12.3f is 12.3000001907… as a double and is written "12.3".
    return QString::number(double(wert), 'g', 7);
}

bool Einstellungen::schreiben(QStringView sektion, QStringView schluessel, const QString& wert)
{
    schreibwertSetzen(sektion, schluessel, wert);
    return sichernOderSammeln();
}

bool Einstellungen::schreibenFlag(QStringView sektion, QStringView schluessel, bool wert)
{
    return schreiben(sektion, schluessel, flagText(wert));
}

bool Einstellungen::schreibenZahl(QStringView sektion, QStringView schluessel, int wert)
{
    return schreiben(sektion, schluessel, QString::number(wert));
}

bool Einstellungen::schreibenGroesse(QStringView sektion, QStringView schluessel, float wert)
{
    return schreiben(sektion, schluessel, groesseText(wert));
}

bool Einstellungen::schreibenMehrere(const std::vector<std::pair<std::pair<QString, QString>, QString>>& werte)
{
    for (const auto& [ort, wert] : werte)
        schreibwertSetzen(ort.first, ort.second, wert);
    return sichernOderSammeln();
}

bool Einstellungen::sichernOderSammeln()
{
    // While collecting, only the pending flag is set and success is reported.
    if (m_sammeln) {
        m_gesammelt = true;
        return true;
    }
    return sichern();
}

bool Einstellungen::sammelnBeenden()
{
    m_sammeln = false;
    if (!m_gesammelt)
        return true;
    // The flag is cleared before saving, so a second call does not repeat a failed save.
    m_gesammelt = false;
    return sichern();
}

bool Einstellungen::sichern()
{
    // The file may have been edited since it was read: what this program has not written comes
    // from the file as it is now.
    dateiUebernehmen();
    std::vector<const Wert*> sortiert;
    sortiert.reserve(m_werte.size());
    for (const Wert& w : m_werte)
        sortiert.push_back(&w);
    // Sections in the order they first appeared, keys likewise.
    QHash<QString, qsizetype> sektionsRang;
    // A section's rank is the smallest sequence number among its keys, compared case-folded.
    // Example: A.x (0), B.y (1) and A.z (2) are ordered A.x, A.z, B.y.
    for (const Wert* w : sortiert) {
        const QString s = w->sektion.toCaseFolded();
        auto it = sektionsRang.find(s);
        if (it == sektionsRang.end() || *it > w->reihenfolge)
            sektionsRang[s] = w->reihenfolge;
    }
    std::sort(sortiert.begin(), sortiert.end(), [&](const Wert* a, const Wert* b) {
        const qsizetype ra = sektionsRang.value(a->sektion.toCaseFolded());
        const qsizetype rb = sektionsRang.value(b->sektion.toCaseFolded());
        return ra != rb ? ra < rb : a->reihenfolge < b->reihenfolge;
    });
    std::vector<Eintrag> eintraege;
    eintraege.reserve(sortiert.size());
    for (const Wert* w : sortiert)
        eintraege.push_back({w->sektion, w->schluessel, w->wert});
    const QByteArray inhalt = serialisieren(eintraege);

    const QString ordner = QFileInfo(m_pfad).absolutePath();
    // If the folder cannot be made, the file stays as it was and the message is kept for fehler().
    if (!QDir().mkpath(ordner)) {
        m_fehler = u"Der Ordner „%1“ kann nicht angelegt werden."_s.arg(QDir::toNativeSeparators(ordner));
        return false;
    }
    const QString ziel = zielAufloesen(m_pfad);
    const DateiFehler f =
        dateiErsetzen(ziel, [&](Schreiber& s, QString&) { return s.schreiben(inhalt); }, {.modus = 0600u});
    m_fehler = f.ok() ? QString() : f.meldung();
    return f.ok();
}

std::vector<Einstellungen::Eintrag> Einstellungen::parsen(QByteArrayView inhalt)
{
    std::vector<Eintrag> ergebnis;
    const QString text = QString::fromUtf8(inhalt);
    QString sektion;
    for (QStringView zeile : QStringView(text).split(u'\n')) {
        if (zeile.endsWith(u'\r'))
            zeile.chop(1);
        // Nothing is trimmed, so "a = b" yields the key "a " and the value " b".
        if (zeile.isEmpty() || zeile.front() == u';' || zeile.front() == u'#')
            continue;
        if (zeile.front() == u'[') {
            // "[]" or a line without ']' keeps the previous section; text after the last ']' is
            // ignored.
            const qsizetype ende = zeile.lastIndexOf(u']');
            if (ende > 1)
                sektion = dekodiert(zeile.sliced(1, ende - 1));
            continue;
        }
        const qsizetype gleich = zeile.indexOf(u'=');
        // Lines before the first section, lines without '=' and lines starting with '=' are
        // skipped.
        if (gleich <= 0 || sektion.isEmpty())
            continue;
        ergebnis.push_back({sektion, dekodiert(zeile.first(gleich)), dekodiert(zeile.sliced(gleich + 1))});
    }
    return ergebnis;
}

QByteArray Einstellungen::serialisieren(const std::vector<Eintrag>& eintraege)
{
    QString text = u"; Einstellungen von Tresoria. Schlüssel ohne Rücksicht auf Groß-/Kleinschreibung.\n"_s;
    QString sektion;
    for (const Eintrag& e : eintraege) {
        // A header follows each change of section, so entries must come grouped, as sichern sorts
        // them, to get one header per section.
        if (e.sektion.compare(sektion, Qt::CaseInsensitive) != 0 || sektion.isEmpty()) {
            sektion = e.sektion;
            text += u"\n["_s + kodiert(sektion, true) + u"]\n"_s;
        }
        text += kodiert(e.schluessel, true) + u'=' + kodiert(e.wert, false) + u'\n';
    }
    return text.toUtf8();
}

const std::vector<EinstellungsVorgabe>& einstellungsTabelle()
{
    // Keys ending in '_' are prefixes; the table is built once.
    static const std::vector<EinstellungsVorgabe> tabelle = {
        {u"Setup", u"Autosize", u"True"},
        {u"Setup", u"Check_AutoLogin", u"0"},
        {u"Setup", u"Form_Focus", u"True"},
        {u"Setup", u"RoList_Doppelklick", u"0"},
        {u"Setup", u"Menü_Hover", u"False"},
        {u"Setup", u"View", u"0"},
        {u"Setup", u"Vordergrund", u"False"},
        {u"Setup", u"Menü_Animation", u"False"},
        {u"Setup", u"Menü_Minimize", u"False"},
        {u"Setup", u"Check_New", u"0"},
        {u"Setup", u"Check_Passwort", u"0"},
        {u"Setup", u"Zwischenablage_Sekunden", u"30"},
        {u"Setup", u"Sperre_Abmelden", u"True"},
        {u"Setup", u"Eintippfolge_", u"{BENUTZER}{TAB}{PASSWORT}{ENTER}"},
        {u"Setup", u"Eintippen_Verzoegerung", u"10"},
        {u"Setup", u"Eintippen_Hotkey", u"Ctrl+Alt+A"},
        {u"Setup", u"Eintippen_Hotkey_An", u"True"},
        {u"Width", u"Width", u"7380"},
        {u"Width", u"Height", u"7380"},
        {u"Width", u"WindowState", u"0"},
        {u"Width", u"roWidth_", u"1000"},
        {u"Pfad", u"InitDir", u""},
        {u"Pfad", u"File", u"kennwort.passwort"},
        {u"Pfad", u"Check_LastName", u"0"},
        {u"Pfad", u"UserLogin_", u""},
        {u"Font", u"FontName", u"MS Sans Serif"},
        {u"Font", u"FontBold", u"False"},
        {u"Font", u"FontItalic", u"False"},
        {u"Font", u"FontSize", u"8"},
    };
    return tabelle;
}

QString einstellungsVorgabe(QStringView sektion, QStringView schluessel)
{
    // InitDir is answered before the table, so its empty table entry is never used.
    if (sektion.compare(u"Pfad", Qt::CaseInsensitive) == 0 &&
        schluessel.compare(aktuellesVerzeichnisSchluessel(), Qt::CaseInsensitive) == 0)
        return QDir::toNativeSeparators(QDir::currentPath());
    for (const EinstellungsVorgabe& v : einstellungsTabelle()) {
        if (sektion.compare(v.sektion, Qt::CaseInsensitive) != 0)
            continue;
        // A prefix needs at least one character after it: "roWidth_3" gets "1000", while a bare
        // "roWidth_" gets an empty text. The first match in table order wins.
        const bool praefix = v.schluessel.endsWith(u'_');
        if (praefix
                ? schluessel.startsWith(v.schluessel, Qt::CaseInsensitive) && schluessel.size() > v.schluessel.size()
                : schluessel.compare(v.schluessel, Qt::CaseInsensitive) == 0)
            return v.vorgabe.toString();
    }
    return {};
}

} // namespace plattform
