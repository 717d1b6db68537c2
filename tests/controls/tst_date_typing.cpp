// What keys typed into a part of a date edit name: the day's and month's
// digits, the month's names in the locale's language or English, and the
// year's two or four digits.
#include "zyDateEdit.h"

#include <QLocale>
#include <QtTest>

// Data-driven tests of the three readers; invalid rows expect value 0 with complete false.
class TstDateTyping : public QObject {
    Q_OBJECT
private slots:
    // Day digits with a top of 31: a digit that can still start a valid day waits, and one that
    // cannot is whole. For example, 3 waits for 30 and 31, but 4 is done because 40 > 31. The rows
    // 00, 32, a third digit and a letter are invalid.
    void day_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("complete");
        QTest::newRow("0 waits") << "0" << true << 0 << false;
        QTest::newRow("05") << "05" << true << 5 << true;
        QTest::newRow("1 waits") << "1" << true << 1 << false;
        QTest::newRow("3 waits for 30 and 31") << "3" << true << 3 << false;
        QTest::newRow("4 is whole") << "4" << true << 4 << true;
        QTest::newRow("31") << "31" << true << 31 << true;
        QTest::newRow("32") << "32" << false << 0 << false;
        QTest::newRow("00") << "00" << false << 0 << false;
        QTest::newRow("three digits") << "011" << false << 0 << false;
        QTest::newRow("letter") << "a" << false << 0 << false;
    }
    void day()
    {
        QFETCH(QString, keys);
        QFETCH(bool, valid);
        QFETCH(int, value);
        QFETCH(bool, complete);
        // 31 is passed as the top, so rows 31 and 32 check the bound itself.
        const zyDateTyping::Typed t = zyDateTyping::NumberFromTyped(keys, 31);
        QCOMPARE(t.valid, valid);
        QCOMPARE(t.value, value);
        QCOMPARE(t.complete, complete);
    }

    // Numbers follow the day rule with 12 as the top: 1 waits for 10 to 12, and 3 is whole. Names
    // match a prefix, ignore case and accept English under another locale. No row marks a name
    // complete, even March or Dezember in full. Among months sharing a prefix the earliest wins,
    // so Ma gives March rather than May.
    void month_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("month"); // -1: names none
        QTest::addColumn<bool>("complete");
        QTest::newRow("0 waits") << "en_US" << "0" << 0 << false;
        QTest::newRow("03") << "de_DE" << "03" << 3 << true;
        QTest::newRow("3") << "en_US" << "3" << 3 << true;
        QTest::newRow("1 waits for 10 to 12") << "en_US" << "1" << 1 << false;
        QTest::newRow("12") << "fr_FR" << "12" << 12 << true;
        QTest::newRow("13") << "en_US" << "13" << -1 << false;
        QTest::newRow("Mar") << "en_US" << "Mar" << 3 << false;
        QTest::newRow("mar, lower case") << "en_GB" << "mar" << 3 << false;
        QTest::newRow("Ma is the first that fits") << "en_US" << "Ma" << 3 << false;
        QTest::newRow("May") << "en_US" << "May" << 5 << false;
        QTest::newRow("English under German") << "de_DE" << "Mar" << 3 << false;
        QTest::newRow("English October under German") << "de_DE" << "Oct" << 10 << false;
        QTest::newRow("Mär") << "de_DE" << "Mär" << 3 << false;
        QTest::newRow("März") << "de_DE" << "März" << 3 << false;
        QTest::newRow("Mai") << "de_DE" << "Mai" << 5 << false;
        QTest::newRow("Okt") << "de_DE" << "Okt" << 10 << false;
        QTest::newRow("Dezember") << "de_DE" << "Dezember" << 12 << false;
        QTest::newRow("déc") << "fr_FR" << "déc" << 12 << false;
        QTest::newRow("March, long") << "en_US" << "March" << 3 << false;
        QTest::newRow("Marx is no month") << "de_DE" << "Marx" << -1 << false;
        QTest::newRow("Q") << "en_US" << "Q" << -1 << false;
    }
    void month()
    {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(int, month);
        QFETCH(bool, complete);
        const zyDateTyping::Typed t = zyDateTyping::MonthFromTyped(keys, QLocale(locale));
        // The single month column carries both facts: -1 expects invalid with value 0, and any
        // other number expects valid with that value.
        QCOMPARE(t.valid, month >= 0);
        QCOMPARE(t.value, std::max(month, 0));
        QCOMPARE(t.complete, complete);
    }

    // A year typed in this year, 2026: two digits are read in the hundred
    // years from 1976 to 2075, as a date in a text is.
    void year_data()
    {
        // One and three digits wait with value 0. Two digits give the windowed year but stay
        // incomplete, since more may follow. Four digits are whole, and 0000, five digits and
        // letters fail.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("complete");
        QTest::newRow("1 waits") << "1" << true << 0 << false;
        QTest::newRow("14") << "14" << true << 2014 << false;
        QTest::newRow("00") << "00" << true << 2000 << false;
        QTest::newRow("75, the window's last") << "75" << true << 2075 << false;
        QTest::newRow("76, the window's first") << "76" << true << 1976 << false;
        QTest::newRow("201 waits") << "201" << true << 0 << false;
        QTest::newRow("2014") << "2014" << true << 2014 << true;
        QTest::newRow("0000") << "0000" << false << 0 << false;
        QTest::newRow("five digits") << "20145" << false << 0 << false;
        QTest::newRow("letter") << "1a" << false << 0 << false;
    }
    void year()
    {
        QFETCH(QString, keys);
        QFETCH(bool, valid);
        QFETCH(int, value);
        QFETCH(bool, complete);
        const zyDateTyping::Typed t = zyDateTyping::YearFromTyped(keys, 2026);
        QCOMPARE(t.valid, valid);
        QCOMPARE(t.value, value);
        QCOMPARE(t.complete, complete);
    }
};

// Runs under a QCoreApplication, since these tests need no widgets.
QTEST_GUILESS_MAIN(TstDateTyping)
#include "tst_date_typing.moc"
