#pragma once
// Reading a date that a user keeps as text in a worksheet.
//
// A numeric date is read in the order of day, month and year that the
// locale's short date format has (month first in the US, day first in most of
// Europe, year first in Japan), one or two digits for day and month, two or
// four for the year, with '/', '-', '.' (or the locale's own separator)
// between them. A text in another order is no date: day and month are never
// swapped to make a text fit, since that would give another date in silence.
// Besides: ISO yyyy-MM-dd, a day, a month name (the locale's or English,
// short or long) and a year, as dd-MMM-yyyy that the program writes itself,
// and the locale's long date format.
#include <QDate>
#include <QLocale>
#include <QString>

#include <array>

namespace Utils {

// The order of the day ('d'), month ('M') and year ('y') fields in the
// locale's short date format.
std::array<char, 3> ShortDateOrder(const QLocale& locale);

// The four-digit year of a two-digit one: the year ending in those digits
// among the hundred years from 50 before `thisYear` to 49 after it.
int WindowedYear(int twoDigits, int thisYear);

// The date `text` means in `locale`, two-digit years read around `thisYear`;
// an invalid date when it means none.
QDate ReadDateText(const QString& text, const QLocale& locale, int thisYear);

} // namespace Utils
