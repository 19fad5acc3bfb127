/*
 * Looks up the field table of feldnamen.h by column and by a name the user typed in English or
 * German, and joins the English names for messages. Names are compared character by character,
 * with letter case folded and "_" treated as "-", so only names of equal length can match.
 */
#include "feldnamen.h"

using namespace Qt::Literals::StringLiterals;

namespace cli {

namespace {

// Letter case aside, and "_" and "-" alike, so that customer_number and Customer-Number name the
// same field.
bool gleicherName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QChar x = a[i] == u'_' ? QChar(u'-') : a[i].toCaseFolded();
        const QChar y = b[i] == u'_' ? QChar(u'-') : b[i].toCaseFolded();
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

const Feldname& feldname(passwortdatei::Spalte spalte)
{
    return Feldnamen[std::size_t(passwortdatei::nr(spalte))];
}

std::optional<passwortdatei::Spalte> feldFinden(QStringView name)
{
    // Only surrounding spaces are ignored, so " label " finds the label column.
    name = name.trimmed();
    for (const Feldname& f : Feldnamen) {
        if (gleicherName(name, f.englisch) || gleicherName(name, f.deutsch))
            return f.spalte;
    }
    return std::nullopt;
}

QString feldListe(bool (*nimmt)(passwortdatei::Spalte))
{
    QStringList namen;
    for (const Feldname& f : Feldnamen) {
        if (!nimmt || nimmt(f.spalte))
            namen << f.englisch.toString();
    }
    return namen.join(u", "_s);
}

} // namespace cli
