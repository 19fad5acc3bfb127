/*
 * Converts between the file's day values and Qt dates, and formats and parses the date cell of the
 * entry table. A value counts days from Nulltag with the time of day as its fraction; tagAusWert
 * and zeitpunktAusWert reject values that cannot be dates. DatumsFormat collects the locale's
 * month names and a short date format with a four-digit year once at construction, so zelle, kurz
 * and lesen only look them up.
 */
#include "datum.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace passwortdatei {

namespace {
const QDate Nulltag(1899, 12, 30);
// Beyond this a stored value is not a plausible date (QDate handles far more, but such a value
// only comes from a damaged file).
constexpr double GroessterWert = 2958465.0; // 31.12.9999

// Strips every trailing dot, e.g. "Dez." becomes "Dez", so cells show abbreviations without their
// dot.
QString ohnePunkt(QString text)
{
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}
} // namespace

double datumsWert(const QDateTime& zeitpunkt)
{
    const QTime zeit = zeitpunkt.time();
    // Whole days plus the fraction of the day, e.g. 31.12.1899 at 12:00 gives 1 + 43200000 /
    // 86400000 = 1.5.
    return double(Nulltag.daysTo(zeitpunkt.date())) + zeit.msecsSinceStartOfDay() / 86400000.0;
}

double datumsWert(QDate tag)
{
    return double(Nulltag.daysTo(tag));
}

std::optional<QDate> tagAusWert(double wert)
{
    if (!std::isfinite(wert) || wert < -657434.0 || wert > GroessterWert)
        return std::nullopt;
    // floor keeps a negative value on the earlier day: -0.5 gives day -1, 29.12.1899, not day 0.
    return Nulltag.addDays(static_cast<qint64>(std::floor(wert)));
}

std::optional<QDateTime> zeitpunktAusWert(double wert)
{
    const auto tag = tagAusWert(wert);
    if (!tag)
        return std::nullopt;
    const double bruch = wert - std::floor(wert);
    // The fraction becomes milliseconds, e.g. 1.5 gives 43200000, noon; a fraction that rounds to
    // a full day carries into the next day through addMSecs.
    const int ms = static_cast<int>(std::lround(bruch * 86400000.0));
    return QDateTime(*tag, QTime(0, 0)).addMSecs(ms);
}

DatumsFormat::DatumsFormat(const QLocale& locale) : m_locale(locale)
{
    const QLocale englisch(QLocale::English);
    for (int m = 1; m <= 12; ++m) {
        m_monate << ohnePunkt(locale.monthName(m, QLocale::ShortFormat));
        m_monateLang << locale.monthName(m, QLocale::LongFormat);
        m_monateEnglisch << englisch.monthName(m, QLocale::ShortFormat);
    }
    m_kurzFormat = locale.dateFormat(QLocale::ShortFormat);
    // A format without four year digits has its "yy" widened, e.g. "dd.MM.yy" becomes
    // "dd.MM.yyyy", so kurz never writes a two-digit year.
    if (!m_kurzFormat.contains(u"yyyy"_s))
        m_kurzFormat.replace(u"yy"_s, u"yyyy"_s);
}

DatumsFormat DatumsFormat::iso()
{
    DatumsFormat f(QLocale::c());
    f.m_iso = true;
    return f;
}

QString DatumsFormat::zelle(QDate tag) const
{
    if (!tag.isValid())
        return {};
    if (m_iso)
        return tag.toString(Qt::ISODate);
    // Built by hand: this runs once per entry when a file is loaded.
    const QString& monat = m_monate.at(tag.month() - 1);
    int jahr = tag.year();
    QString text;
    text.reserve(monat.size() + 12);
    // The day always takes two digits, e.g. 5 becomes "05".
    text += QChar(u'0' + tag.day() / 10);
    text += QChar(u'0' + tag.day() % 10);
    text += u'.';
    text += monat;
    text += u'.';
    // Negative years get a leading minus and years below 1000 four digits, e.g. year 33 becomes
    // "0033", so lesen reads back the same year.
    if (jahr < 0) {
        text += u'-';
        jahr = -jahr;
    }
    if (jahr < 1000)
        text += QString::number(jahr).rightJustified(4, u'0');
    else
        text += QString::number(jahr);
    return text;
}

QString DatumsFormat::kurz(QDate tag) const
{
    return m_locale.toString(tag, m_kurzFormat);
}

std::optional<QDate> DatumsFormat::lesen(QStringView text) const
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;

    // dd.mmm.yyyy: split at the first and the last dot, so "Sept." style names still match.
    const qsizetype erster = t.indexOf(u'.');
    const qsizetype letzter = t.lastIndexOf(u'.');
    // erster > 0 demands a day before the first dot and letzter > erster + 1 a non-empty month
    // between the dots; "5.Dez.2026" splits into 5, "Dez" and 2026.
    if (erster > 0 && letzter > erster + 1) {
        bool okTag = false, okJahr = false;
        const int tag = t.first(erster).toInt(&okTag);
        const int jahr = t.sliced(letzter + 1).toInt(&okJahr);
        QStringView monat = t.sliced(erster + 1, letzter - erster - 1);
        while (monat.endsWith(u'.'))
            monat.chop(1);
        if (okTag && okJahr && !monat.isEmpty()) {
            for (int m = 1; m <= 12; ++m) {
                const auto gleich = [&](const QStringList& namen) {
                    return monat.compare(namen.at(m - 1), Qt::CaseInsensitive) == 0;
                };
                // A name matches in the locale's short or long form or as the English
                // abbreviation, ignoring case.
                if (gleich(m_monate) || gleich(m_monateLang) || gleich(m_monateEnglisch)) {
                    const QDate d(jahr, m, tag);
                    if (d.isValid())
                        return d;
                    // A known month with an impossible day, e.g. 31.Feb.2026, is refused here
                    // without trying the formats below.
                    return std::nullopt;
                }
            }
            // A month in digits is the short form (13.12.2026); names may begin with a digit
            // too (12月 in Japanese) and are matched above.
            if (!monat.front().isDigit())
                return std::nullopt;
        }
    }

    const QString kopie = t.toString();
    // Tried in order: the widened short form, the locale's own short form, which may have a
    // two-digit year, and ISO; the first valid date wins.
    for (const QString& format : {m_kurzFormat, m_locale.dateFormat(QLocale::ShortFormat), u"yyyy-MM-dd"_s}) {
        const QDate d = m_locale.toDate(kopie, format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

} // namespace passwortdatei
