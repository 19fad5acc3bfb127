#include "csvleser.h"

#include "quelldatei.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace umzug {

namespace {

QString ohneBom(QByteArrayView daten, bool& gueltig)
{
    if (daten.startsWith("\xEF\xBB\xBF"))
        daten = daten.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(daten);
    gueltig = !utf8.hasError();
    return text;
}

} // namespace

CsvDaten csvLesen(QByteArrayView daten)
{
    CsvDaten d;
    bool gueltig = true;
    const QString text = ohneBom(daten, gueltig);
    if (!gueltig) {
        d.fehler = u"Die Datei ist nicht in UTF-8 geschrieben."_s;
        return d;
    }
    const QChar* p = text.constData();
    const QChar* const ende = p + text.size();
    int zeile = 1;
    bool erster = true;
    QStringList satz;
    QString feld;
    while (p < ende) {
        // A blank line between records is skipped.
        if (*p == u'\n' || (*p == u'\r' && p + 1 < ende && p[1] == u'\n')) {
            p += *p == u'\r' ? 2 : 1;
            ++zeile;
            continue;
        }
        const int beginn = zeile;
        satz.clear();
        satz.reserve(erster ? 10 : d.kopf.size());
        bool satzEnde = false;
        while (!satzEnde) {
            feld.clear();
            const int feldZeile = zeile;
            // A value over the limit is refused before it is copied.
            const auto anhaengen = [&](const QChar* von, qsizetype anzahl) {
                if (feld.size() + anzahl > HoechsteFeldLaenge) {
                    d.fehler = feldZuLangText(feldZeile);
                    return false;
                }
                feld.append(von, anzahl);
                return true;
            };
            if (p < ende && *p == u'"') {
                ++p;
                bool zu = false;
                while (p < ende) {
                    // The run up to the next quote in one piece.
                    const QChar* lauf = p;
                    while (p < ende && *p != u'"') {
                        if (*p == u'\n')
                            ++zeile;
                        ++p;
                    }
                    if (!anhaengen(lauf, p - lauf))
                        return d;
                    if (p >= ende)
                        break;
                    if (p + 1 < ende && p[1] == u'"') {
                        feld += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    zu = true;
                    break;
                }
                if (!zu) {
                    d.fehler = u"Zeile %1: Das Anführungszeichen am Anfang eines Feldes wird nicht geschlossen."_s.arg(
                        feldZeile);
                    return d;
                }
            }
            // Unquoted text, or what follows a closing quote, runs to the next comma or line end.
            const QChar* start = p;
            while (p < ende && *p != u',' && *p != u'\n' && *p != u'\r')
                ++p;
            if (!anhaengen(start, p - start))
                return d;
            satz.append(feld);
            if (p >= ende) {
                satzEnde = true;
            } else if (*p == u',') {
                ++p;
            } else {
                if (*p == u'\r')
                    ++p;
                if (p < ende && *p == u'\n')
                    ++p;
                ++zeile;
                satzEnde = true;
            }
        }
        if (erster) {
            d.kopf = satz;
            erster = false;
            continue;
        }
        if (satz.size() != d.kopf.size()) {
            d.fehler =
                u"Zeile %1: %2 Felder statt %3 wie in der Kopfzeile."_s.arg(beginn).arg(satz.size()).arg(d.kopf.size());
            return d;
        }
        d.saetze.push_back(satz);
        d.zeilennummern.push_back(beginn);
    }
    if (erster)
        d.fehler = u"Die Datei ist leer."_s;
    return d;
}

void csvFeldAnhaengen(QString& ziel, QStringView feld)
{
    ziel += u'"';
    if (feld.contains(u'"')) {
        for (const QChar c : feld) {
            if (c == u'"')
                ziel += u'"';
            ziel += c;
        }
    } else {
        ziel += feld;
    }
    ziel += u'"';
}

} // namespace umzug
