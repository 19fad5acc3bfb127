/*
 * Searches a window title, cut to 4096 characters and ignoring letter case, for the trimmed label
 * and then for the host of the web address.
 */
#include "fenstertitel.h"

#include "webadresse.h"

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

namespace {

constexpr qsizetype TitelGrenze = 4096;
constexpr qsizetype KurzeNadel = 3;

bool wortzeichen(QChar z)
{
    return z.isLetterOrNumber();
}

bool kommtVor(QStringView titel, QStringView nadel)
{
    if (nadel.isEmpty())
        return false;
    // "ab" fits "ab - Editor" but not "abc".
    const bool ganzesWort = nadel.size() < KurzeNadel;
    // After a match inside a longer word, the search continues one position further on.
    for (qsizetype von = 0; (von = titel.indexOf(nadel, von, Qt::CaseInsensitive)) >= 0; ++von) {
        if (!ganzesWort)
            return true;
        const qsizetype ende = von + nadel.size();
        // A neighbour that is not a letter or digit, including a control character, counts as a
        // word break.
        if ((von == 0 || !wortzeichen(titel.at(von - 1))) && (ende == titel.size() || !wortzeichen(titel.at(ende))))
            return true;
    }
    return false;
}

} // namespace

QString titelHost(const QString& webadresse)
{
    // The same reading as the button "zur Webseite": a bare host is a web page, mailto has no host.
    const ZuOeffnen adresse = webadresseZumOeffnen(webadresse);
    if (!adresse.ok())
        return {};
    QString host = adresse.adresse.host().toLower();
    if (host.startsWith(u"www."_s))
        host.remove(0, 4);
    return host;
}

bool passtZuTitel(QStringView titel, const QString& bezeichnung, const QString& webadresse)
{
    const QStringView gekuerzt = titel.left(TitelGrenze);
    return kommtVor(gekuerzt, QStringView(bezeichnung).trimmed()) || kommtVor(gekuerzt, titelHost(webadresse));
}

} // namespace dialoge
