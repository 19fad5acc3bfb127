/*
 * Finds, reads and checks word lists, then draws passphrases from them. A list is read through the
 * size-limited file reader, must decode as UTF-8 and is reduced to distinct words in file order.
 * If it has too few, the words are kept and fehler is set. Drawing picks each word independently
 * from the random source, so a word can repeat. The bit estimate assumes exactly such independent,
 * uniform draws.
 */
#include "passphrase.h"

#include "umzug/quelldatei.h"
#include <QDir>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

QString standardWortlistePfad()
{
    const QString name = u"wordlist_de.txt"_s;
    QStringList orte = {u"/usr/lib/python3/dist-packages/diceware/wordlists"_s, u"/usr/share/diceware/wordlists"_s,
                        u"/usr/share/diceware"_s};
    // Another Python release may keep the package under its own version.
    for (const QString& python : QDir(u"/usr/lib"_s).entryList({u"python3*"_s}, QDir::Dirs, QDir::Name))
        orte << u"/usr/lib/%1/dist-packages/diceware/wordlists"_s.arg(python)
             << u"/usr/lib/%1/site-packages/diceware/wordlists"_s.arg(python);
    // The fixed places come first, then the versioned Python folders by name; the first readable
    // file wins.
    for (const QString& ort : orte) {
        const QFileInfo datei(ort + u'/' + name);
        if (datei.isFile() && datei.isReadable())
            return datei.filePath();
    }
    return {};
}

Wortliste wortlisteAusText(const QString& text, const QString& name)
{
    // A diceware line is one or more dice digits 1 to 6, blanks, then the word. Any other line is
    // taken whole.
    static const QRegularExpression diceware(u"^[1-6]+\\s+(\\S.*)$"_s);
    Wortliste liste;
    QSet<QString> gesehen;
    for (QStringView zeile : QStringView(text).split(u'\n')) {
        QString wort = zeile.trimmed().toString();
        if (const QRegularExpressionMatch m = diceware.match(wort); m.hasMatch())
            wort = m.captured(1).trimmed();
        // Only the first occurrence of a word counts, so the list keeps its order and every word
        // has the same chance.
        if (wort.isEmpty() || gesehen.contains(wort))
            continue;
        gesehen.insert(wort);
        liste.woerter << wort;
    }
    // With too few words the list still holds them, but ok() is false.
    if (liste.woerter.size() < WortlisteMindestgroesse)
        liste.fehler = u"Die Wortliste „%1“ enthält %2 verschiedene Wörter; nötig sind mindestens %3."_s.arg(name)
                           .arg(liste.woerter.size())
                           .arg(WortlisteMindestgroesse);
    return liste;
}

Wortliste wortlisteLesen(const QString& pfad)
{
    // A device, a pipe or a huge file is refused before it is read: no word list comes near 16 MiB
    // (the diceware lists have some hundred kilobytes).
    constexpr qint64 HoechsteGroesse = qint64(16) << 20;
    const umzug::Quelldatei datei = umzug::dateiBegrenztLesen(
        pfad, HoechsteGroesse, u"Die Wortliste „%1“ ist größer als 16 MiB; so lang ist keine Wortliste."_s.arg(pfad),
        u"gelesen werden nur Textdateien"_s);
    if (!datei.ok()) {
        Wortliste liste;
        liste.fehler = datei.fehler;
        return liste;
    }
    const QString text = QString::fromUtf8(datei.daten);
    // Bytes that are not UTF-8 decode to U+FFFD. A file that contains that character itself is
    // refused as well.
    if (text.contains(QChar::ReplacementCharacter)) {
        Wortliste liste;
        liste.fehler = u"Die Wortliste „%1“ ist keine Textdatei in UTF-8."_s.arg(pfad);
        return liste;
    }
    return wortlisteAusText(text, pfad);
}

QString passphraseErzeugen(const QStringList& woerter, int anzahl, const QString& trenner,
                           plattform::Zufallsquelle& zufall)
{
    if (woerter.isEmpty() || anzahl < 1)
        return {};
    QStringList gezogen;
    // Each word is drawn on its own over the whole list.
    for (int i = 0; i < anzahl; ++i)
        gezogen << woerter.at(qsizetype(zufall.ziehen(std::uint32_t(woerter.size()))));
    return gezogen.join(trenner);
}

double passphraseBits(qsizetype listengroesse, int anzahl)
{
    // Example: a list of 7776 words and 6 words give 6 × log2(7776) ≈ 6 × 12.93 ≈ 77.5 bits.
    return listengroesse < 1 || anzahl < 1 ? 0.0 : anzahl * std::log2(double(listengroesse));
}

} // namespace dialoge
