#include "keepassxml.h"

#include "quelldatei.h"

#include "passwortdatei/datum.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;
using passwortdatei::Zeile;

namespace umzug {

namespace {

// KDBX 4 writes times as base64 of the seconds since 0001-01-01 (little-endian, 8 bytes).
std::optional<QDate> keepassTag(const QString& text)
{
    if (const auto tag = isoTag(text))
        return tag;
    const QByteArray roh = QByteArray::fromBase64(text.trimmed().toLatin1());
    if (roh.size() != 8)
        return std::nullopt;
    qint64 sekunden = 0;
    for (int i = 7; i >= 0; --i)
        sekunden = (sekunden << 8) | quint8(roh[i]);
    const QDate anfang(1, 1, 1);
    return anfang.addDays(sekunden / 86400);
}

// Groups nested deeper than this are refused: no password manager nests that deep, and the
// reader descends once per level.
constexpr int HoechsteGruppenTiefe = 200;

// The reader's error in German, with where it was found (Qt's own texts are English).
QString xmlFehlerText(const QXmlStreamReader& xml)
{
    if (xml.error() == QXmlStreamReader::CustomError)
        return xml.errorString(); // the reader's own German text
    QString art;
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        art = u"sie endet mitten im Dokument"_s;
        break;
    case QXmlStreamReader::UnexpectedElementError:
        art = u"ein Element steht an einer Stelle, an der es nicht stehen darf"_s;
        break;
    default:
        art = u"sie ist kein wohlgeformtes XML"_s;
        break;
    }
    return u"Zeile %1, Spalte %2: Die XML-Datei ist fehlerhaft (%3)."_s.arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(art);
}

struct Leser
{
    QXmlStreamReader xml;
    Einlesung ein;
    QString papierkorb;        // UUID of the recycle bin group
    bool innererStrom = false; // the document was taken out of a KDBX file (its Meta has a HeaderHash)

    // Read piece by piece: only a few kilobytes of the document are held as text at a time.
    explicit Leser(QIODevice* quelle) : xml(quelle) {}

    QString text()
    {
        const qint64 zeile = xml.lineNumber();
        QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (t.size() > HoechsteFeldLaenge) {
            xml.raiseError(feldZuLangText(zeile));
            return {};
        }
        return t;
    }

    void meta()
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"RecycleBinUUID"_s)
                papierkorb = text().trimmed();
            else if (xml.name() == u"HeaderHash"_s)
                innererStrom = true;
            if (xml.isStartElement())
                xml.skipCurrentElement();
        }
    }

    // A value with Protected="True": base64 of the UTF-8 bytes when the document has no inner
    // stream. Bytes encrypted with a KDBX file's inner stream (whose key the document lacks) are
    // no UTF-8 text almost always; they are not taken.
    std::optional<QString> geschuetzt(const QString& text) const
    {
        if (innererStrom)
            return std::nullopt;
        const auto bytes =
            QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return std::nullopt;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString wert = utf8.decode(*bytes);
        if (utf8.hasError())
            return std::nullopt;
        return wert;
    }

    void eintrag(const QString& kategorie)
    {
        Eintrag e;
        QString totp;
        QString tags;
        std::optional<QString> email;
        std::optional<QString> kunde;
        QList<std::pair<QString, QString>> weitere; // strings without a column, in file order
        QSet<QString> belegt;                       // keys whose value already has its place
        while (xml.readNextStartElement()) {
            if (xml.name() == u"String"_s) {
                QString schluessel;
                std::optional<QString> wert = QString();
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"Key"_s) {
                        schluessel = text();
                    } else if (xml.name() == u"Value"_s) {
                        const bool verschluesselt =
                            xml.attributes().value(u"Protected"_s).compare(u"True"_s, Qt::CaseInsensitive) == 0;
                        wert = text();
                        if (verschluesselt && !wert->isEmpty())
                            wert = geschuetzt(*wert);
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                if (!wert) {
                    e.verluste.push_back({Verlust::Art::Unlesbar, schluessel});
                    continue;
                }
                // A key given twice (or both keys of the one-time password): the second value
                // travels as a line of the notes instead of replacing the first.
                const bool einmalkennwort = schluessel == u"otp"_s || schluessel == u"TOTP Seed"_s;
                if (const QString platz = einmalkennwort ? u"TOTP"_s : schluessel; belegt.contains(platz)) {
                    weitere.append({schluessel, *wert});
                    continue;
                } else {
                    belegt.insert(platz);
                }
                if (schluessel == u"Title"_s)
                    e[Spalte::Bezeichnung] = *wert;
                else if (schluessel == u"UserName"_s)
                    e[Spalte::Benutzername] = *wert;
                else if (schluessel == u"Password"_s)
                    e[Spalte::Passwort] = *wert;
                else if (schluessel == u"URL"_s)
                    e[Spalte::Webseite] = *wert;
                else if (schluessel == u"Notes"_s)
                    e[Spalte::Sonstiges] = *wert;
                else if (schluessel == u"E-Mail"_s)
                    email = *wert;
                else if (schluessel == u"Kundennummer"_s)
                    kunde = *wert;
                else if (schluessel == u"otp"_s || schluessel == u"TOTP Seed"_s)
                    totp = *wert;
                else
                    weitere.append({schluessel, *wert});
            } else if (xml.name() == u"Binary"_s) {
                QString name;
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"Key"_s)
                        name = text();
                    else
                        xml.skipCurrentElement();
                }
                e.verluste.push_back({Verlust::Art::Anhang, name});
            } else if (xml.name() == u"Tags"_s) {
                tags = text();
            } else if (xml.name() == u"Times"_s) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"LastModificationTime"_s)
                        e.geaendert = keepassTag(text());
                    else
                        xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement(); // History, AutoType, icons, colours, CustomData …
            }
        }
        const QString notizen = e[Spalte::Sonstiges];
        zusatzAusNotizen(e);
        // Named fields win over what the user name and the notes suggest. Where a line of the notes
        // holds another value than the named field, the notes stay as they were, that line included.
        const QString nutzerEmail = siehtWieEmailAus(e[Spalte::Benutzername]) ? e[Spalte::Benutzername] : QString();
        const bool emailStreit = email && e[Spalte::Email] != nutzerEmail && e[Spalte::Email] != *email;
        const bool kundeStreit = kunde && !e[Spalte::Kundennummer].isEmpty() && e[Spalte::Kundennummer] != *kunde;
        if (emailStreit || kundeStreit) {
            e[Spalte::Sonstiges] = notizen;
            e[Spalte::Email] = nutzerEmail;
            e[Spalte::Kundennummer].clear();
        }
        if (email)
            e[Spalte::Email] = *email;
        if (kunde && !kunde->isEmpty())
            e[Spalte::Kundennummer] = *kunde;
        e[Spalte::Kategorie] = kategorie;
        notizAnhaengen(e, u"TOTP"_s, totp);
        for (const auto& [name, wert] : std::as_const(weitere))
            notizAnhaengen(e, name, wert);
        notizAnhaengen(e, u"Tags"_s, tags);
        ein.eintraege.push_back(std::move(e));
    }

    // oben: the top group, whose entries have no category.
    void gruppe(bool oben, int tiefe)
    {
        if (tiefe > HoechsteGruppenTiefe) {
            xml.raiseError(u"Zeile %1: Die Gruppen der XML-Datei sind tiefer als %2 Ebenen verschachtelt; so tief "
                           u"verschachtelt keine Passwortverwaltung."_s.arg(xml.lineNumber())
                               .arg(HoechsteGruppenTiefe));
            return;
        }
        QString name;
        QString uuid;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"Name"_s) {
                name = text();
            } else if (xml.name() == u"UUID"_s) {
                uuid = text().trimmed();
            } else if (xml.name() == u"Entry"_s) {
                if (!papierkorb.isEmpty() && uuid == papierkorb)
                    xml.skipCurrentElement();
                else
                    eintrag(oben ? QString() : name);
            } else if (xml.name() == u"Group"_s) {
                if (!papierkorb.isEmpty() && uuid == papierkorb)
                    xml.skipCurrentElement();
                else
                    gruppe(false, tiefe + 1);
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    void lesen()
    {
        ein.quelle = Quelle::KeePassXml;
        if (!xml.readNextStartElement() || xml.name() != u"KeePassFile"_s) {
            if (!xml.hasError()) {
                ein.fehler = u"Die Datei ist keine KeePass-XML-Datei (das Wurzelelement ist nicht „KeePassFile“)."_s;
                return;
            }
        } else {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"Meta"_s) {
                    meta();
                } else if (xml.name() == u"Root"_s) {
                    while (xml.readNextStartElement()) {
                        if (xml.name() == u"Group"_s)
                            gruppe(true, 1);
                        else
                            xml.skipCurrentElement();
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
        }
        if (xml.hasError()) {
            ein.eintraege.clear();
            ein.fehler = xmlFehlerText(xml);
        }
    }
};

// A fixed identifier per group and per row, so that the same file exports the same document.
QString uuid(const QByteArray& saat)
{
    return QString::fromLatin1(QCryptographicHash::hash(saat, QCryptographicHash::Md5).toBase64());
}

// "VHJlc29yaWE" ("Tresoria") and the row number, as base64 of 16 bytes, straight into the text.
void eintragsUuidAnhaengen(QString& ziel, int nummer)
{
    static constexpr char16_t Zeichen[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    quint8 roh[18] = {'T', 'r', 'e', 's', 'o', 'r', 'i', 'a'};
    for (int i = 0; i < 8; ++i)
        roh[8 + i] = quint8((quint64(nummer) >> (8 * i)) & 0xFF);
    char16_t text[24];
    for (int i = 0; i < 6; ++i) {
        const quint32 n = (quint32(roh[3 * i]) << 16) | (quint32(roh[3 * i + 1]) << 8) | roh[3 * i + 2];
        for (int k = 0; k < 4; ++k)
            text[4 * i + k] = Zeichen[(n >> (18 - 6 * k)) & 0x3F];
    }
    text[22] = text[23] = u'='; // 16 bytes: the last group holds one byte
    ziel += QStringView(text, 24);
}

// Text as XML character data. A reader turns CR LF into LF, so a CR is written as a reference;
// the control characters XML 1.0 cannot hold at all (rare in a password file) are left out.
void textAnhaengen(QString& ziel, QStringView text)
{
    // Every character to escape or leave out is below 0x40.
    const auto besonders = [](QChar c) {
        return c.unicode() < 0x40 &&
               (c == u'&' || c == u'<' || c == u'>' || c == u'"' || (c.unicode() < 0x20 && c != u'\n' && c != u'\t'));
    };
    qsizetype lauf = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!besonders(c))
            continue;
        ziel += text.sliced(lauf, i - lauf);
        lauf = i + 1;
        if (c == u'&')
            ziel += u"&amp;"_s;
        else if (c == u'<')
            ziel += u"&lt;"_s;
        else if (c == u'>')
            ziel += u"&gt;"_s;
        else if (c == u'"')
            ziel += u"&quot;"_s;
        else if (c == u'\r')
            ziel += u"&#13;"_s;
    }
    ziel += text.sliced(lauf);
}

void element(QString& ziel, QStringView einzug, QStringView name, QStringView wert)
{
    ziel += einzug;
    ziel += u'<';
    ziel += name;
    ziel += u'>';
    textAnhaengen(ziel, wert);
    ziel += u"</"_s;
    ziel += name;
    ziel += u">\n"_s;
}

void textFeld(QString& ziel, QStringView schluessel, QStringView wert, bool geschuetzt = false)
{
    ziel += u"    <String>\n     <Key>"_s;
    ziel += schluessel;
    ziel += geschuetzt ? u"</Key>\n     <Value ProtectInMemory=\"True\">"_s : u"</Key>\n     <Value>"_s;
    textAnhaengen(ziel, wert);
    ziel += u"</Value>\n    </String>\n"_s;
}

// The Times block of an entry, made once per day.
class Zeitbloecke final
{
public:
    const QString& block(double datum)
    {
        const QString& zeit = m_zeiten.text(datum);
        auto it = m_bloecke.find(zeit);
        if (it == m_bloecke.end()) {
            QString b = u"    <Times>\n"_s;
            element(b, u"     ", u"CreationTime", zeit);
            element(b, u"     ", u"LastModificationTime", zeit);
            b += u"    </Times>\n"_s;
            it = m_bloecke.insert(zeit, b);
        }
        return *it;
    }

private:
    Zeitstempel m_zeiten;
    QHash<QString, QString> m_bloecke;
};

void eintragSchreiben(QString& ziel, const Zeile& z, int nummer, Zeitbloecke& zeiten)
{
    ziel += u"   <Entry>\n    <UUID>"_s;
    eintragsUuidAnhaengen(ziel, nummer);
    ziel += u"</UUID>\n"_s;
    ziel += zeiten.block(z.datum);
    textFeld(ziel, u"Title", z[Spalte::Bezeichnung]);
    textFeld(ziel, u"UserName", z[Spalte::Benutzername]);
    textFeld(ziel, u"Password", z[Spalte::Passwort], true);
    textFeld(ziel, u"URL", z[Spalte::Webseite]);
    textFeld(ziel, u"Notes", z[Spalte::Sonstiges]);
    // The e-mail field, where it differs from what an e-mail-looking user name fills in on import;
    // both fields where the notes end with a line an import would take for one of them.
    const QString& nutzer = z[Spalte::Benutzername];
    const bool beide = zusatzZeileAmEnde(z[Spalte::Sonstiges]);
    if (beide || z[Spalte::Email] != (siehtWieEmailAus(nutzer) ? nutzer : QString()))
        textFeld(ziel, u"E-Mail", z[Spalte::Email]);
    if (beide || !z[Spalte::Kundennummer].isEmpty())
        textFeld(ziel, u"Kundennummer", z[Spalte::Kundennummer]);
    ziel += u"   </Entry>\n"_s;
}

} // namespace

Einlesung keepassXmlLesen(QIODevice& quelle)
{
    Leser l(&quelle);
    l.lesen();
    return std::move(l.ein);
}

Einlesung keepassXmlLesen(QByteArrayView daten)
{
    // The bytes are not copied: they outlive the reader.
    QByteArray bytes = QByteArray::fromRawData(daten.data(), daten.size());
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    return keepassXmlLesen(puffer);
}

bool keepassXmlSchreiben(const std::vector<Zeile>& zeilen, const QString& name, const Senke& senke)
{
    Stueckweise stuecke(senke);
    QString& ziel = stuecke.text();
    Zeitbloecke zeiten;
    ziel += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KeePassFile>\n <Meta>\n"_s;
    element(ziel, u"  ", u"Generator", u"Tresoria");
    element(ziel, u"  ", u"DatabaseName", name);
    ziel += u" </Meta>\n <Root>\n  <Group>\n"_s;
    element(ziel, u"   ", u"UUID", uuid("Gruppe"));
    element(ziel, u"   ", u"Name", name.isEmpty() ? u"Root"_s : name);
    // Categories in order of their first entry; entries without one stay in the top group.
    QStringList reihenfolge;
    QHash<QString, std::vector<int>> gruppen;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const Zeile& z = zeilen[i];
        if (z.istFremd())
            continue;
        const QString& kategorie = z[Spalte::Kategorie];
        if (kategorie.isEmpty()) {
            eintragSchreiben(ziel, z, int(i), zeiten);
            if (!stuecke.weiter())
                return false;
            continue;
        }
        auto it = gruppen.find(kategorie);
        if (it == gruppen.end()) {
            reihenfolge << kategorie;
            it = gruppen.insert(kategorie, {});
        }
        it->push_back(int(i));
    }
    for (const QString& kategorie : reihenfolge) {
        ziel += u"  <Group>\n"_s;
        element(ziel, u"   ", u"UUID", uuid("Gruppe " + kategorie.toUtf8()));
        element(ziel, u"   ", u"Name", kategorie);
        for (const int i : gruppen.value(kategorie)) {
            eintragSchreiben(ziel, zeilen[std::size_t(i)], i, zeiten);
            if (!stuecke.weiter())
                return false;
        }
        ziel += u"  </Group>\n"_s;
    }
    ziel += u"  </Group>\n </Root>\n</KeePassFile>\n"_s;
    return stuecke.abgeben();
}

QByteArray keepassXmlSchreiben(const std::vector<Zeile>& zeilen, const QString& name)
{
    QByteArray ganz;
    keepassXmlSchreiben(zeilen, name, [&ganz](QByteArrayView stueck) {
        ganz += stueck;
        return true;
    });
    return ganz;
}

} // namespace umzug
