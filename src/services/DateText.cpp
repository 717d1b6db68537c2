/*
 * Turns a user's date text into a QDate by trying three readers in turn. The first is a numeric
 * form split into three fields and ordered by the locale's short format. The second is a day, a
 * month name and a year, matched against a cached table of month names. The last is QLocale's own
 * parse of the long format. The two numeric readers share ReadYear, which takes four digits as
 * they stand and maps two digits through WindowedYear. Each reader returns an invalid QDate to
 * hand over to the next, and QDate itself rejects impossible values such as 31 February.
 */
#include "DateText.h"

#include "Utils.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <optional>

namespace Utils {
namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (!isDigit(c))
            return false;
    // An empty view would pass the loop untouched, so it is refused here.
    return !s.isEmpty();
}

// The first punctuation between the fields of the short format ("." in
// dd.MM.yy); a null character when there is none.
QChar ShortDateSeparator(const QString& format)
{
    bool quoted = false;
    for (QChar c : format) {
        // Text inside single quotes is literal in a Qt format, so its punctuation is not taken as
        // the separator.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetterOrNumber() && !c.isSpace())
            return c;
    }
    return QChar();
}

// digits sep digits sep digits, the two separators alike, up to four
// digits a field.
bool SplitNumeric(QStringView t, QChar own, std::array<QStringView, 3>& parts)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    QChar sep;
    for (int k = 0; k < 3; ++k) {
        const qsizetype start = i;
        while (i < n && isDigit(t[i]))
            ++i;
        // Each field needs one to four digits; e.g. "12/3/2024" splits into "12", "3" and "2024"
        // with '/' twice, while "12/3-2024" fails because the second separator differs from the
        // first.
        if (i == start || i - start > 4)
            return false;
        parts[size_t(k)] = t.mid(start, i - start);
        if (k == 2)
            break;
        if (i >= n)
            return false;
        const QChar c = t[i];
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
                               || (!own.isNull() && c == own);
        if (!separator || (k == 1 && c != sep))
            return false;
        sep = c;
        ++i;
    }
    // Characters left after the third field mean the text is no numeric date.
    return i == n;
}

// Two digits are read within the window, four as they stand; one or three
// are no year.
std::optional<int> ReadYear(QStringView digits, int thisYear)
{
    if (digits.size() == 4)
        return digits.toInt();
    if (digits.size() == 2)
        return WindowedYear(digits.toInt(), thisYear);
    return std::nullopt;
}

QDate ReadNumeric(QStringView t, const QLocale& locale, int thisYear)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::array<QStringView, 3> parts;
    if (!SplitNumeric(t, ShortDateSeparator(format), parts))
        return {};
    // ISO: a four-digit year first, then month and day, joined by '-'.
    if (parts[0].size() == 4 && t[4] == QLatin1Char('-') && parts[1].size() <= 2 && parts[2].size() <= 2)
        return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    // Fields are assigned in the locale's order; e.g. with order d, M, y, "03.04.25" gives day 3,
    // month 4 and, with thisYear 2024, year 2025.
    const std::array<char, 3> order = ShortDateOrder(locale);
    QStringView day, month, year;
    for (size_t k = 0; k < 3; ++k) {
        if (order[k] == 'd')
            day = parts[k];
        else if (order[k] == 'M')
            month = parts[k];
        else
            year = parts[k];
    }
    // Day and month allow at most two digits, so a four-digit field anywhere but the year refuses
    // the text rather than reading it another way.
    if (day.size() > 2 || month.size() > 2)
        return {};
    const std::optional<int> y = ReadYear(year, thisYear);
    if (!y)
        return {};
    return QDate(*y, month.toInt(), day.toInt());
}

QString NameKey(const QString& name)
{
    QString k = name.trimmed().toCaseFolded();
    // Trailing dots are dropped so that an abbreviation written with a period matches the same key
    // as one without it.
    while (k.endsWith(QLatin1Char('.')))
        k.chop(1);
    return k;
}

// Every name of every month in the locale and in English, short and long,
// as the month is named alone and within a date.
const QList<QPair<QString, int>>& MonthNames(const QLocale& locale)
{
    // Cached per thread by locale name: a different locale rebuilds the list, and so does an empty
    // one. The C locale in the loop below supplies the English names.
    thread_local QString cachedFor;
    thread_local QList<QPair<QString, int>> names;
    const QString id = locale.name();
    if (cachedFor == id && !names.isEmpty())
        return names;
    names.clear();
    for (const QLocale& l : {locale, QLocale::c()})
        for (int m = 1; m <= 12; ++m)
            for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat})
                for (const QString& n : {l.monthName(m, f), l.standaloneMonthName(m, f)}) {
                    const QString k = NameKey(n);
                    if (!k.isEmpty())
                        names.append({k, m});
                }
    cachedFor = id;
    return names;
}

// A day, a month's name and a year, as dd-MMM-yyyy (or with blanks, '/' or
// '.' between them). A name that could be two months is none.
QDate ReadNamed(const QString& t, const QLocale& locale, int thisYear)
{
    qsizetype i = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i;
    // One or two leading digits for the day, then the separator and at least one more character.
    if (i < 1 || i > 2 || i + 1 >= t.size())
        return {};
    const QChar sep = t[i];
    if (sep != QLatin1Char('-') && sep != QLatin1Char(' ') && sep != QLatin1Char('/') && sep != QLatin1Char('.'))
        return {};
    // The year follows the last occurrence of the same separator, so the middle part may itself
    // contain that character.
    const qsizetype last = t.lastIndexOf(sep);
    if (last <= i + 1)
        return {};
    const QStringView yearDigits = QStringView(t).mid(last + 1);
    if (!allDigits(yearDigits))
        return {};
    const std::optional<int> year = ReadYear(yearDigits, thisYear);
    if (!year)
        return {};
    const QString key = NameKey(t.mid(i + 1, last - i - 1));
    if (key.isEmpty())
        return {};
    int month = 0;
    for (const auto& [name, m] : MonthNames(locale)) {
        if (name != key)
            continue;
        // A key listed under two different months makes the text ambiguous and it is refused;
        // repeats under one month are harmless.
        if (month != 0 && month != m)
            return {};
        month = m;
    }
    if (month == 0)
        return {};
    // The day is range-checked only by QDate.
    return QDate(*year, month, QStringView(t).left(i).toInt());
}

} // namespace

std::array<char, 3> ShortDateOrder(const QLocale& locale)
{
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    std::array<char, 3> order{};
    int found = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < f.size() && found < 3;) {
        const QChar c = f[i];
        qsizetype run = 1;
        while (i + run < f.size() && f[i + run] == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted) {
            // "ddd" and "dddd" name the weekday, not the day.
            const char field = c == QLatin1Char('d') && run <= 2 ? 'd'
                               : c == QLatin1Char('M')           ? 'M'
                               : c == QLatin1Char('y')           ? 'y'
                                                                 : 0;
            if (field && std::find(order.begin(), order.begin() + found, field) == order.begin() + found)
                order[size_t(found++)] = field;
        }
        i += run;
    }
    // A format lacking any of the three fields falls back to day, month, year.
    if (found < 3)
        return {'d', 'M', 'y'};
    return order;
}

int WindowedYear(int twoDigits, int thisYear)
{
    // e.g. thisYear 2024: first is 1974; 80 gives 1980, which is kept; 10 gives 1910, which is
    // below first, so 2010. The window is 1974 to 2073.
    const int first = thisYear - 50;
    int year = first - first % 100 + twoDigits;
    if (year < first)
        year += 100;
    return year;
}

QDate ReadDateText(const QString& text, const QLocale& locale, int thisYear)
{
    const QString t = Trim(text);
    if (t.isEmpty())
        return {};
    QDate d = ReadNumeric(t, locale, thisYear);
    if (!d.isValid())
        d = ReadNamed(t, locale, thisYear);
    // Tried last and exactly as Qt parses it, with no fallback on the order of day and month.
    if (!d.isValid())
        d = locale.toDate(t, QLocale::LongFormat);
    return d.isValid() ? d : QDate();
}

} // namespace Utils
