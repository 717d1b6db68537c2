// Dates and numbers that users keep as text in their worksheets, read as the
// user's locale writes them. The same executable runs once under each of
// en_US, en_GB, de_DE, fr_FR and ja_JP (LANG and LC_ALL set for the process,
// as a user there starts the program); each run takes the cases of its own
// locale from one table.
#include "DateText.h"
#include "LoText.h"
#include "LocaleInfo.h"
#include "Utils.h"

#include <QDate>
#include <QLocale>
#include <QtTest>

namespace {

const QDate kNoDate;

// The year ending in `twoDigits` among the hundred years from 50 before
// `thisYear` to 49 after it, found by looking at each.
int YearAround(int twoDigits, int thisYear)
{
    for (int y = thisYear - 50; y <= thisYear + 49; ++y)
        if (y % 100 == twoDigits)
            return y;
    return 0;
}

struct Case {
    const char* locale;
    QString text;
    QDate date; // invalid: not a date
    const char* why;
};

// Every case, each with the locale it is read in.
QList<Case> Cases(int thisYear)
{
    const auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    const int y14 = YearAround(14, thisYear);
    QList<Case> c{
        // What users there write, and what a wrong order must not become.
        {"de_DE", "05.03.14", d(y14, 3, 5), "German short date, two-digit year"},
        {"de_DE", "05.03.2014", d(2014, 3, 5), "German date"},
        {"de_DE", "5.3.2014", d(2014, 3, 5), "German date without leading zeros"},
        {"de_DE", "5/3/2014", d(2014, 3, 5), "slash in place of the point"},
        {"de_DE", "05-03-14", d(y14, 3, 5), "dash in place of the point"},
        {"de_DE", "03.14.2014", kNoDate, "day over 12 in month place"},
        {"de_DE", "2014.03.05", kNoDate, "year first is not the German order"},
        {"de_DE", "31.02.2014", kNoDate, "no such day"},
        {"de_DE", "29.02.2016", d(2016, 2, 29), "leap day"},
        {"de_DE", "05.03/2014", kNoDate, "two kinds of separator"},
        {"de_DE", "05.03.201", kNoDate, "three-digit year"},
        {"de_DE", "05.03.4", kNoDate, "one-digit year"},
        {"de_DE", "005.03.2014", kNoDate, "three-digit day"},
        {"de_DE", "05.03.2014 x", kNoDate, "text after the date"},
        {"en_US", "3/5/14", d(y14, 3, 5), "American short date, two-digit year"},
        {"en_US", "03/12/2014", d(2014, 3, 12), "month first"},
        {"en_US", "03/14/2014", d(2014, 3, 14), "month first, day over 12"},
        {"en_US", "3-5-2014", d(2014, 3, 5), "dash in place of the slash"},
        {"en_US", "3.5.2014", d(2014, 3, 5), "point in place of the slash"},
        {"en_US", "14/03/2014", kNoDate, "day over 12 in month place"},
        {"en_US", "2014/03/05", kNoDate, "year first is not the American order"},
        {"en_GB", "05/03/2014", d(2014, 3, 5), "British date"},
        {"en_GB", "5/3/14", d(y14, 3, 5), "British short date, two-digit year"},
        {"en_GB", "03/14/2014", kNoDate, "American order: day over 12 in month place"},
        {"en_GB", "05.03.2014", d(2014, 3, 5), "point in place of the slash"},
        {"fr_FR", "05/03/2014", d(2014, 3, 5), "French date"},
        {"fr_FR", "05.03.14", d(y14, 3, 5), "points, two-digit year"},
        {"fr_FR", "12/31/2014", kNoDate, "day over 12 in month place"},
        {"ja_JP", "2014/03/05", d(2014, 3, 5), "Japanese date"},
        {"ja_JP", "14/3/5", d(y14, 3, 5), "Japanese short date, two-digit year"},
        {"ja_JP", "2014.3.5", d(2014, 3, 5), "points in place of the slash"},
        {"ja_JP", "05/03/2014", kNoDate, "day first is not the Japanese order"},
        {"ja_JP", "2014/14/03", kNoDate, "day over 12 in month place"},
        // Month names: the locale's, English, as the program writes them.
        {"en_US", "05-Mar-2014", d(2014, 3, 5), "English short name"},
        {"en_US", "5 mar 2014", d(2014, 3, 5), "name in small letters, blanks"},
        {"en_US", "05-March-2014", d(2014, 3, 5), "long name"},
        {"en_US", "05-Mar-14", d(y14, 3, 5), "name with a two-digit year"},
        {"en_US", "05-Mrz-2014", kNoDate, "no month's name"},
        {"en_GB", "05-Sept-2014", d(2014, 9, 5), "British short name"},
        {"en_GB", "05-Sep-2014", d(2014, 9, 5), "English short name"},
        {"de_DE", "05-März-2014", d(2014, 3, 5), "German name"},
        {"de_DE", "05-Mär-2014", d(2014, 3, 5), "German short name"},
        {"de_DE", "05-Dez.-2014", d(2014, 12, 5), "German short name with its point"},
        {"de_DE", "05-Mar-2014", d(2014, 3, 5), "English name in Germany"},
        {"de_DE", "05-Mai-14", d(y14, 5, 5), "German name, two-digit year"},
        {"fr_FR", "05-févr.-2014", d(2014, 2, 5), "French short name"},
        {"fr_FR", "05-févr-2014", d(2014, 2, 5), "French short name without its point"},
        {"fr_FR", "05-mars-2014", d(2014, 3, 5), "French name"},
        {"fr_FR", "05-Feb-2014", d(2014, 2, 5), "English name in France"},
        {"ja_JP", "05-3月-2014", d(2014, 3, 5), "Japanese name"},
        {"ja_JP", "05-Mar-2014", d(2014, 3, 5), "English name in Japan"},
        // The long date format of each.
        {"en_US", "Wednesday, March 5, 2014", d(2014, 3, 5), "long date"},
        {"de_DE", "Mittwoch, 5. März 2014", d(2014, 3, 5), "long date"},
        {"ja_JP", "2014年3月5日水曜日", d(2014, 3, 5), "long date"},
        // Neither dates nor numbers of days.
        {"de_DE", "", kNoDate, "empty"},
        {"de_DE", "12", kNoDate, "a number"},
        {"en_US", "41703", kNoDate, "a day number"},
        {"fr_FR", "abc", kNoDate, "letters"},
    };
    // ISO everywhere.
    for (const char* l : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"}) {
        c.append({l, "2014-03-05", d(2014, 3, 5), "ISO"});
        c.append({l, "2014-3-5", d(2014, 3, 5), "ISO without leading zeros"});
        c.append({l, "2014-13-05", kNoDate, "ISO, no 13th month"});
    }
    // Two-digit years at both ends of the window and around this year, in
    // each locale's order.
    const QList<std::pair<const char*, const char*>> orders{
        {"en_US", "3/5/%1"}, {"en_GB", "05/03/%1"}, {"de_DE", "05.03.%1"}, {"fr_FR", "05/03/%1"}, {"ja_JP", "%1/03/05"}};
    for (int year : {thisYear - 50, thisYear - 1, thisYear, thisYear + 1, thisYear + 49}) {
        const QString yy = QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
        for (const auto& [l, f] : orders)
            c.append({l, QString::fromLatin1(f).arg(yy), d(year, 3, 5), "two-digit year in the window"});
    }
    return c;
}

QString Name(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("not a date");
}

} // namespace

class TstLocaleTexts : public QObject {
    Q_OBJECT

    QString locale;

private slots:
    void initTestCase()
    {
        locale = qEnvironmentVariable("ZOL_TEST_LOCALE");
        QVERIFY2(!locale.isEmpty(), "run under a locale: ZOL_TEST_LOCALE, LANG and LC_ALL");
        // The program reads the locale as Qt finds it in the environment.
        QCOMPARE(QLocale::system().name(), locale);
        QCOMPARE(QLocale().name(), locale);
    }

    void dateOrder()
    {
        const QHash<QString, QByteArray> expected{
            {"en_US", "Mdy"}, {"en_GB", "dMy"}, {"de_DE", "dMy"}, {"fr_FR", "dMy"}, {"ja_JP", "yMd"}};
        const std::array<char, 3> order = Utils::ShortDateOrder(QLocale::system());
        QCOMPARE(QByteArray(order.data(), 3), expected.value(locale));
    }

    void textToDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        const int thisYear = QDate::currentDate().year();
        for (const Case& c : Cases(thisYear)) {
            if (locale == QLatin1String(c.locale))
                QTest::addRow("%s: %s -> %s", c.why, qPrintable(c.text), qPrintable(Name(c.date))) << c.text << c.date;
        }
    }
    void textToDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        double day = -1;
        const bool read = Utils::TextToDate(text, day);
        QCOMPARE(read ? Name(Utils::DayDate(qint64(day))) : Name(QDate()), Name(date));
        QCOMPARE(Utils::IsDateText(text), date.isValid());
        // Blanks around change nothing.
        QCOMPARE(Utils::IsDateText(QStringLiteral("  ") + text + QStringLiteral(" ")), date.isValid());
    }

    // Two-digit years as they are read in 2026, whatever year the test runs in.
    void yearWindow_data()
    {
        QTest::addColumn<int>("thisYear");
        QTest::addColumn<int>("twoDigits");
        QTest::addColumn<int>("year");
        QTest::newRow("2026: 14") << 2026 << 14 << 2014;
        QTest::newRow("2026: 31") << 2026 << 31 << 2031;
        QTest::newRow("2026: 80") << 2026 << 80 << 1980;
        QTest::newRow("2026: 76, 50 back") << 2026 << 76 << 1976;
        QTest::newRow("2026: 75, 49 ahead") << 2026 << 75 << 2075;
        QTest::newRow("2026: 26") << 2026 << 26 << 2026;
        QTest::newRow("2000: 50") << 2000 << 50 << 1950;
        QTest::newRow("2000: 49") << 2000 << 49 << 2049;
        QTest::newRow("2000: 00") << 2000 << 0 << 2000;
        QTest::newRow("2050: 00") << 2050 << 0 << 2000;
        QTest::newRow("2050: 99") << 2050 << 99 << 2099;
        QTest::newRow("2099: 49") << 2099 << 49 << 2049;
        QTest::newRow("2099: 48") << 2099 << 48 << 2148;
    }
    void yearWindow()
    {
        QFETCH(int, thisYear);
        QFETCH(int, twoDigits);
        QFETCH(int, year);
        QCOMPARE(Utils::WindowedYear(twoDigits, thisYear), year);
        const QString yy = QStringLiteral("%1").arg(twoDigits, 2, 10, QLatin1Char('0'));
        const QString text = locale == QLatin1String("ja_JP") ? yy + QStringLiteral("/3/5")
                             : locale == QLatin1String("en_US") ? QStringLiteral("3/5/") + yy
                                                                : QStringLiteral("5.3.") + yy;
        QCOMPARE(Utils::ReadDateText(text, QLocale::system(), thisYear), QDate(year, 3, 5));
    }

    // What the program itself writes of a date reads back as the same day:
    // a date cell's text (the locale's short date with a four-digit year)
    // and the program's dd-MMM-yyyy.
    void ownTextsReadBack()
    {
        const int dateType = 2; // a date cell's number format
        for (int year : {1950, 1999, 2014, QDate::currentDate().year(), 2075})
            for (int month = 1; month <= 12; ++month)
                for (int day : {1, 5, 13, 28}) {
                    const QDate date(year, month, day);
                    const QString cellText = lo::valueText(double(Utils::DayNumber(date)), dateType);
                    const QString named = QLocale::system().toString(date, QStringLiteral("dd-MMM-yyyy"));
                    for (const QString& text : {cellText, named}) {
                        double read = 0;
                        QVERIFY2(Utils::TextToDate(text, read), qPrintable(text));
                        QCOMPARE(Name(Utils::DayDate(qint64(read))), Name(date));
                    }
                }
    }

    // A number as the locale groups it, read by the lenient parse with the
    // locale's own settings; where the locale groups by a space, any space.
    void groupedNumbers()
    {
        platform::setNumberSettings(std::nullopt);
        const QLocale l = QLocale::system();
        QCOMPARE(Utils::StrToFloatLenient(l.toString(1234.5, 'f', 1)), 1234.5);
        QCOMPARE(Utils::StrToFloatLenient(l.toString(-1234567.25, 'f', 2)), -1234567.25);
        if (locale == QLatin1String("fr_FR")) {
            for (const QString& space : {QStringLiteral(" "), QStringLiteral("\u00A0"), QStringLiteral("\u202F")}) {
                QCOMPARE(Utils::StrToFloatLenient(QStringLiteral("1") + space + QStringLiteral("234,5")), 1234.5);
                QCOMPARE(Utils::StrToFloatLenient(QStringLiteral("1") + space + QStringLiteral("234")), 1234.0);
            }
        } else {
            // Elsewhere a blank still ends the number.
            QCOMPARE(Utils::StrToFloatLenient(QStringLiteral("12 34")), 12.0);
        }
    }
};

QTEST_GUILESS_MAIN(TstLocaleTexts)
#include "tst_locale_texts.moc"
