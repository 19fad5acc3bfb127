#include "keepassxml.h"

#include "passwortdatei/datum.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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

struct Leser
{
    QXmlStreamReader xml;
    Einlesung ein;
    QString papierkorb; // UUID of the recycle bin group

    explicit Leser(QByteArrayView daten) : xml(daten.toByteArray()) {}

    QString text() { return xml.readElementText(QXmlStreamReader::IncludeChildElements); }

    void meta()
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"RecycleBinUUID"_s)
                papierkorb = text().trimmed();
            else
                xml.skipCurrentElement();
        }
    }

    void eintrag(const QString& kategorie)
    {
        Eintrag e;
        QString totp;
        std::optional<QString> email;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"String"_s) {
                QString schluessel;
                QString wert;
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"Key"_s)
                        schluessel = text();
                    else if (xml.name() == u"Value"_s)
                        wert = text().trimmed();
                    else
                        xml.skipCurrentElement();
                }
                if (schluessel == u"Title"_s)
                    e[Spalte::Bezeichnung] = wert;
                else if (schluessel == u"UserName"_s)
                    e[Spalte::Benutzername] = wert;
                else if (schluessel == u"Password"_s)
                    e[Spalte::Passwort] = wert;
                else if (schluessel == u"URL"_s)
                    e[Spalte::Webseite] = wert;
                else if (schluessel == u"Notes"_s)
                    e[Spalte::Sonstiges] = wert;
                else if (schluessel == u"E-Mail"_s)
                    email = wert;
                else if (schluessel == u"Kundennummer"_s)
                    e[Spalte::Kundennummer] = wert;
                else if (schluessel == u"otp"_s || schluessel == u"TOTP Seed"_s)
                    totp = wert;
            } else if (xml.name() == u"Times"_s) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"LastModificationTime"_s)
                        e.geaendert = keepassTag(text());
                    else
                        xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement(); // History, AutoType, Binary …
            }
        }
        const QString kunde = e[Spalte::Kundennummer];
        zusatzAusNotizen(e);
        // Named fields win over what the user name suggests.
        if (email)
            e[Spalte::Email] = *email;
        if (!kunde.isEmpty())
            e[Spalte::Kundennummer] = kunde;
        e[Spalte::Kategorie] = kategorie;
        notizAnhaengen(e, u"TOTP"_s, totp);
        ein.eintraege.push_back(std::move(e));
    }

    // oben: the top group, whose entries have no category.
    void gruppe(bool oben)
    {
        QString name;
        QString uuid;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"Name"_s) {
                name = text().trimmed();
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
                    gruppe(false);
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
                            gruppe(true);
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
            ein.fehler = u"Zeile %1: Die XML-Datei ist fehlerhaft (%2)."_s.arg(xml.lineNumber()).arg(xml.errorString());
        }
    }
};

QString uuid(const QByteArray& saat)
{
    return QString::fromLatin1(QCryptographicHash::hash(saat, QCryptographicHash::Md5).toBase64());
}

QString zeitText(double datum)
{
    const QDate tag = passwortdatei::tagAusWert(datum).value_or(QDate::currentDate());
    return QDateTime(tag, QTime(0, 0), Qt::UTC).toString(Qt::ISODate);
}

// A reader turns a line break CR LF into LF; the CR survives only as the reference "&#13;", which
// the writer cannot emit itself. The rows hold only Windows-1252, so a private-use character can
// stand in for it until the document is complete.
constexpr char16_t WagenruecklaufPlatzhalter = 0xE00D;

void textFeld(QXmlStreamWriter& w, const QString& schluessel, const QString& wert, bool geschuetzt = false)
{
    w.writeStartElement(u"String"_s);
    w.writeTextElement(u"Key"_s, schluessel);
    w.writeStartElement(u"Value"_s);
    if (geschuetzt)
        w.writeAttribute(u"ProtectInMemory"_s, u"True"_s);
    if (wert.contains(u'\r'))
        w.writeCharacters(QString(wert).replace(u'\r', QChar(WagenruecklaufPlatzhalter)));
    else
        w.writeCharacters(wert);
    w.writeEndElement();
    w.writeEndElement();
}

void eintragSchreiben(QXmlStreamWriter& w, const Zeile& z, int nummer)
{
    w.writeStartElement(u"Entry"_s);
    w.writeTextElement(u"UUID"_s, uuid("Eintrag " + QByteArray::number(nummer)));
    w.writeStartElement(u"Times"_s);
    const QString zeit = zeitText(z.datum);
    w.writeTextElement(u"CreationTime"_s, zeit);
    w.writeTextElement(u"LastModificationTime"_s, zeit);
    w.writeTextElement(u"LastAccessTime"_s, zeit);
    w.writeEndElement();
    textFeld(w, u"Title"_s, z[Spalte::Bezeichnung]);
    textFeld(w, u"UserName"_s, z[Spalte::Benutzername]);
    textFeld(w, u"Password"_s, z[Spalte::Passwort], true);
    textFeld(w, u"URL"_s, z[Spalte::Webseite]);
    textFeld(w, u"Notes"_s, z[Spalte::Sonstiges]);
    // The e-mail field, where it differs from what an e-mail-looking user name fills in on import.
    const QString& nutzer = z[Spalte::Benutzername];
    if (z[Spalte::Email] != (siehtWieEmailAus(nutzer) ? nutzer : QString()))
        textFeld(w, u"E-Mail"_s, z[Spalte::Email]);
    if (!z[Spalte::Kundennummer].isEmpty())
        textFeld(w, u"Kundennummer"_s, z[Spalte::Kundennummer]);
    w.writeEndElement();
}

} // namespace

Einlesung keepassXmlLesen(QByteArrayView daten)
{
    Leser l(daten);
    l.lesen();
    return std::move(l.ein);
}

QByteArray keepassXmlSchreiben(const std::vector<Zeile>& zeilen, const QString& name)
{
    QByteArray ziel;
    QXmlStreamWriter w(&ziel);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(u"KeePassFile"_s);
    w.writeStartElement(u"Meta"_s);
    w.writeTextElement(u"Generator"_s, u"Tresoria"_s);
    w.writeTextElement(u"DatabaseName"_s, name);
    w.writeEndElement();
    w.writeStartElement(u"Root"_s);
    w.writeStartElement(u"Group"_s);
    w.writeTextElement(u"UUID"_s, uuid("Gruppe"));
    w.writeTextElement(u"Name"_s, name.isEmpty() ? u"Root"_s : name);
    // Categories in order of their first entry; entries without one stay in the top group.
    QMap<int, QString> reihenfolge;
    QHash<QString, std::vector<int>> gruppen;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const Zeile& z = zeilen[i];
        if (z.istFremd())
            continue;
        const QString& kategorie = z[Spalte::Kategorie];
        if (kategorie.isEmpty()) {
            eintragSchreiben(w, z, int(i));
            continue;
        }
        auto it = gruppen.find(kategorie);
        if (it == gruppen.end()) {
            reihenfolge.insert(int(i), kategorie);
            it = gruppen.insert(kategorie, {});
        }
        it->push_back(int(i));
    }
    for (const QString& kategorie : reihenfolge) {
        w.writeStartElement(u"Group"_s);
        w.writeTextElement(u"UUID"_s, uuid("Gruppe " + kategorie.toUtf8()));
        w.writeTextElement(u"Name"_s, kategorie);
        for (const int i : gruppen.value(kategorie))
            eintragSchreiben(w, zeilen[std::size_t(i)], i);
        w.writeEndElement();
    }
    w.writeEndElement(); // Group
    w.writeEndElement(); // Root
    w.writeEndElement(); // KeePassFile
    w.writeEndDocument();
    return ziel.replace(QString(QChar(WagenruecklaufPlatzhalter)).toUtf8(), "&#13;");
}

} // namespace umzug
