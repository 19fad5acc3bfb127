/*
 * Formats a strength estimate as its word plus guess count, and gathers the words of an entry.
 */
#include "staerkeausgabe.h"

using namespace Qt::Literals::StringLiterals;

namespace cli {

QString staerkeText(const dialoge::Staerke& staerke)
{
    return dialoge::staerkeWort(staerke.stufe) + u" ("_s + dialoge::versucheText(staerke) + u')';
}

QStringList eigeneWoerter(const QString& bezeichnung, const QString& benutzer, const QString& email)
{
    QStringList woerter{bezeichnung, benutzer, email};
    // With at > 0, an address that begins with @ or has no @ adds no extra word.
    if (const qsizetype at = email.indexOf(u'@'); at > 0)
        woerter << email.left(at);
    return woerter;
}

} // namespace cli
