#include "csvleser.h"

#include "quelldatei.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace umzug {

CsvDaten csvLesen(QByteArrayView daten)
{
    // The bytes are split at the ASCII commas, quotes and line ends (which never occur inside a
    // UTF-8 sequence), and each field is decoded on its own: the file is never held as a whole
    // second time, and a value over the limit is refused before it is copied.
    CsvDaten d;
    if (daten.startsWith("\xEF\xBB\xBF"))
        daten = daten.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const char* p = daten.data();
    const char* const ende = p + daten.size();
    int zeile = 1;
    bool erster = true;
    QStringList satz;
    QByteArray feld;
    while (p < ende) {
        // A blank line between records is skipped.
        if (*p == '\n' || (*p == '\r' && p + 1 < ende && p[1] == '\n')) {
            p += *p == '\r' ? 2 : 1;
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
            // A character takes at most four bytes: more than four bytes for each allowed character
            // are too long for sure; the characters themselves are counted after decoding.
            const auto anhaengen = [&](const char* von, qsizetype anzahl) {
                if (feld.size() + anzahl > 4 * HoechsteFeldLaenge) {
                    d.fehler = feldZuLangText(feldZeile);
                    return false;
                }
                feld.append(von, anzahl);
                return true;
            };
            if (p < ende && *p == '"') {
                ++p;
                bool zu = false;
                while (p < ende) {
                    // The run up to the next quote in one piece.
                    const char* lauf = p;
                    while (p < ende && *p != '"') {
                        if (*p == '\n')
                            ++zeile;
                        ++p;
                    }
                    if (!anhaengen(lauf, p - lauf))
                        return d;
                    if (p >= ende)
                        break;
                    if (p + 1 < ende && p[1] == '"') {
                        feld += '"';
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
            const char* start = p;
            while (p < ende && *p != ',' && *p != '\n' && *p != '\r')
                ++p;
            if (!anhaengen(start, p - start))
                return d;
            QString text = utf8.decode(feld);
            if (utf8.hasError()) {
                d.fehler = u"Zeile %1: Die Datei ist nicht in UTF-8 geschrieben."_s.arg(feldZeile);
                return d;
            }
            if (text.size() > HoechsteFeldLaenge) {
                d.fehler = feldZuLangText(feldZeile);
                return d;
            }
            satz.append(std::move(text));
            if (p >= ende) {
                satzEnde = true;
            } else if (*p == ',') {
                ++p;
            } else {
                if (*p == '\r')
                    ++p;
                if (p < ende && *p == '\n')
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
