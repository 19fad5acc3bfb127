/*
 * Implements the small rules that entries from other password managers pass through: the host of a
 * web address, a test for e-mail-looking text, dates turned into UTC days, and the trailing
 * "E-Mail:" and "Kundennummer:" lines of the notes. On import, zusatzAusNotizen takes those lines
 * off the end of the notes into their fields. On export, zusatzZeileAmEnde and notizenMitZusatz
 * put them back, so that reading the file again yields the same fields. Stueckweise and
 * Zeitstempel serve the exports: the first hands text to a Senke in pieces, the second caches the
 * timestamp text per day.
 */
#include "eintrag.h"

#include "passwortdatei/datum.h"

#include <QDateTime>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;

namespace umzug {

namespace {

const QString EmailZeile = u"E-Mail: "_s;
const QString KundennummerZeile = u"Kundennummer: "_s;

} // namespace

QString hostAusAdresse(QStringView adresse)
{
    QString text = adresse.trimmed().toString();
    if (text.isEmpty())
        return {};
    if (!text.contains(u"://"_s))
        text.prepend(u"http://"_s);
    return QUrl(text).host();
}

bool siehtWieEmailAus(QStringView text)
{
    qsizetype at = -1;
    qsizetype punkt = -1; // the last dot after the @
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSpace())
            return false;
        if (c == u'@') {
            if (at >= 0)
                return false;
            at = i;
        } else if (c == u'.' && at >= 0) {
            punkt = i;
        }
    }
    return at > 0 && punkt > at + 1 && punkt < text.size() - 1;
}

bool Stueckweise::abgeben()
{
    // The text is converted before it is cleared, and it is cleared whatever the Senke answers.
    const QByteArray utf8 = m_text.toUtf8();
    m_text.clear();
    return m_senke(utf8);
}

const QString& Zeitstempel::text(double datum)
{
    const std::optional<QDate> gespeichert = passwortdatei::tagAusWert(datum);
    // Asked only when needed: the clock reads the time zone each time.
    const QDate tag = gespeichert ? *gespeichert : QDate::currentDate();
    // Keyed by the Julian day, so all rows of one day share one formatted string.
    auto it = m_texte.find(tag.toJulianDay());
    if (it == m_texte.end())
        it = m_texte.insert(tag.toJulianDay(), QDateTime(tag, QTime(0, 0), Qt::UTC).toString(Qt::ISODate));
    return *it;
}

std::optional<QDate> isoTag(QStringView text)
{
    const QString t = text.trimmed().toString();
    if (t.isEmpty())
        return std::nullopt;
    QDateTime zeit = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (zeit.isValid()) {
        // A time without zone counts as UTC, as the managers write it.
        if (zeit.timeSpec() == Qt::LocalTime)
            zeit.setTimeSpec(Qt::UTC);
        return zeit.toUTC().date();
    }
    // Fallback for text the date-time parse rejects: only its first ten characters are read as a
    // plain ISO date.
    const QDate tag = QDate::fromString(t.left(10), Qt::ISODate);
    return tag.isValid() ? std::optional<QDate>(tag) : std::nullopt;
}

std::optional<QDate> millisekundenTag(QStringView text)
{
    bool ok = false;
    const qint64 ms = text.trimmed().toLongLong(&ok);
    // Zero and negative counts are no date.
    if (!ok || ms <= 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).date();
}

void zusatzAusNotizen(Eintrag& e)
{
    if (siehtWieEmailAus(e[Spalte::Benutzername]))
        e[Spalte::Email] = e[Spalte::Benutzername];
    QString& notizen = e[Spalte::Sonstiges];
    bool email = false;
    bool kunde = false;
    // Only whole lines "E-Mail: …" and "Kundennummer: …" at the end; the rest of the notes stays
    // as it is, blanks included.
    while (!notizen.isEmpty()) {
        // Lines are taken from the end one at a time. The flags let each name be taken once, so in
        // "E-Mail: a\nE-Mail: b" only b is taken and "E-Mail: a" stays in the notes.
        const qsizetype umbruch = notizen.lastIndexOf(u'\n');
        QStringView letzte = QStringView(notizen).sliced(umbruch + 1);
        if (letzte.endsWith(u'\r'))
            letzte.chop(1);
        // "Name: Wert", or "Name:" alone for an empty value.
        const auto wert = [letzte](const QString& zeile) {
            // zeile.size() - 1 is the length of the name with its colon, so rest starts after the
            // colon; one blank is dropped, so "E-Mail:  x" gives " x".
            const QStringView rest = letzte.sliced(zeile.size() - 1);
            return (rest.startsWith(u' ') ? rest.sliced(1) : rest).toString();
        };
        // The prefix compared is the name with its colon but without the blank, so "E-Mail:" alone
        // is also recognised and yields an empty value.
        if (!email && letzte.startsWith(QStringView(EmailZeile).chopped(1))) {
            e[Spalte::Email] = wert(EmailZeile);
            email = true;
        } else if (!kunde && letzte.startsWith(QStringView(KundennummerZeile).chopped(1))) {
            e[Spalte::Kundennummer] = wert(KundennummerZeile);
            kunde = true;
        } else {
            break;
        }
        // With no line break left, the whole notes were that line, and they become empty, which
        // ends the loop.
        notizen.truncate(umbruch < 0 ? 0 : umbruch);
        if (notizen.endsWith(u'\r'))
            notizen.chop(1);
    }
}

bool zusatzZeileAmEnde(QStringView notizen)
{
    // With no line break, lastIndexOf gives -1 and the view covers the whole notes; empty notes
    // give an empty view and false.
    const QStringView letzte = notizen.sliced(notizen.lastIndexOf(u'\n') + 1);
    return letzte.startsWith(QStringView(EmailZeile).chopped(1)) ||
           letzte.startsWith(QStringView(KundennummerZeile).chopped(1));
}

QString notizenMitZusatz(const QString& notizen, const QString& nutzer, const QString& email,
                         const QString& kundennummer)
{
    const bool beide = zusatzZeileAmEnde(notizen);
    QString text = notizen;
    const auto anhaengen = [&text](const QString& zeile) {
        if (!text.isEmpty())
            text += u'\n';
        text += zeile;
    };
    // Kundennummer is appended before E-Mail, because zusatzAusNotizen reads from the end. trimmed
    // turns an empty value into "E-Mail:", which reads back as empty.
    if (beide || !kundennummer.isEmpty())
        anhaengen(QString(KundennummerZeile + kundennummer).trimmed());
    if (beide || email != (siehtWieEmailAus(nutzer) ? nutzer : QString()))
        anhaengen(QString(EmailZeile + email).trimmed());
    return text;
}

void notizAnhaengen(Eintrag& e, const QString& name, const QString& wert)
{
    if (wert.isEmpty())
        return;
    QString& notizen = e[Spalte::Sonstiges];
    if (!notizen.isEmpty())
        notizen += u'\n';
    notizen += name + u": "_s + wert;
}

} // namespace umzug
