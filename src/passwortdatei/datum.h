// Dates of the password file and of the entry table.
// On disk a date is a double counting days since 30 December 1899 (the fraction is the time of
// day). In the table the date cell reads "dd.mmm.yyyy" with the locale's month abbreviation
// without a trailing dot (05.Dez.2026), or the locale's short date form for rows added since the
// last login. Both forms parse back to the same day; the short form always carries four year
// digits so that no text the program writes is ambiguous.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace passwortdatei {

double datumsWert(const QDateTime& zeitpunkt);
double datumsWert(QDate tag);
// The whole day of a stored value; std::nullopt for a value that is no date (NaN, out of range).
std::optional<QDate> tagAusWert(double wert);
std::optional<QDateTime> zeitpunktAusWert(double wert);

class DatumsFormat final
{
public:
    explicit DatumsFormat(const QLocale& locale = QLocale());
    // Cells in ISO 8601 (2026-12-13), the same in every locale: for output read by programs.
    static DatumsFormat iso();

    // "dd.mmm.yyyy" (ISO for iso())
    QString zelle(QDate tag) const;
    // The short date form of the locale with a four-digit year.
    QString kurz(QDate tag) const;
    // Accepts both forms above (month names in any letter case, with or without their dot) and
    // ISO dates; std::nullopt for anything else.
    std::optional<QDate> lesen(QStringView text) const;

private:
    QLocale m_locale;
    QStringList m_monate;     // abbreviations without trailing dot, index 0 = January
    QStringList m_monateLang; // full month names
    QStringList m_monateEnglisch;
    QString m_kurzFormat;
    bool m_iso = false;
};

} // namespace passwortdatei
