/*
 * Tests the Utils helpers against the loaded English text table and a fresh TzyAD: index checks
 * and their report text, trimming and case changes that touch ASCII only, one-based string
 * routines, date and lenient number parsing under chosen number settings, path, folder and file
 * tests including office lock files, and the fatal-error text. initTestCase must run first: it
 * loads the table, creates AD, and installs a reporter that records index reports and a prompter
 * that records dialog requests instead of showing them. init then clears those records and
 * AD->Msgs before each test, so every count is per test. Failures that ask the user arrive as
 * prompter requests, while a failure that raises ZolError leaves its lines in AD->Msgs.
 */
#include "LocaleInfo.h"
#include "StdDlg.h"
#include "Utils.h"
#include "zyAD.h"
#include "zyUIL.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <unistd.h>

namespace {
// Stands in for the dialog. It keeps every request and at once answers with the modal result of
// the third button, which fileTestFailureGoesToDialog shows is Close, so every request must carry
// at least three buttons.
struct RecordingPrompter : StdDlg::IPrompter {
    QList<StdDlg::Request> requests;
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        requests << r;
        return {r.buttons[2].modalResult, false};
    }
};
} // namespace

class TestUtils : public QObject {
    Q_OBJECT
    QStringList reports;
    // A member of the test object, so the raw pointer handed to setPrompter stays valid for every
    // test.
    RecordingPrompter prompter;

private slots:
    void initTestCase()
    {
        InitUILs();
        AD = std::make_unique<TzyAD>();
        Utils::SetIndexReporter([this](const QString& t) { reports << t; });
        StdDlg::setPrompter(&prompter);
    }
    void init()
    {
        reports.clear();
        prompter.requests.clear();
        AD->Msgs.clear();
    }

    // CheckIndex returns true when the index lies outside the inclusive bounds, and only then
    // reports. For example, 6 against 1..5 gives one report naming the caller, the range and the
    // value, with the pieces separated by CR LF CR LF.
    void checkIndex()
    {
        QVERIFY(!Utils::CheckIndex(1, 1, 5, QStringLiteral("SDs.getItems")));
        QVERIFY(!Utils::CheckIndex(5, 1, 5, QStringLiteral("SDs.getItems")));
        QVERIFY(reports.isEmpty());
        QVERIFY(Utils::CheckIndex(6, 1, 5, QStringLiteral("SDs.getItems")));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first(), QStringLiteral("SDs.getItems Index is invalid.\r\n\r\nValid Range: 1 to 5.\r\n\r\nIndex Value: 6."));
        QVERIFY(Utils::CheckIndex(-1, 0, 0, QStringLiteral("X.y")));
        QVERIFY(reports.last().endsWith(QStringLiteral("Index Value: -1.")));
    }

    // With the table moved out, CheckIndex must still produce the same report text, even though it
    // cannot read its pieces from the table.
    void checkIndexBeforeTextTable()
    {
        // The box still reads right while the table does not exist yet.
        auto saved = std::move(UILs);
        QVERIFY(Utils::CheckIndex(3, 0, 1, QStringLiteral("UIL.getItems")));
        // The table is put back before the comparison, because a failing QCOMPARE returns at once
        // and would leave UILs empty for the tests that follow.
        UILs = std::move(saved);
        QCOMPARE(reports.last(), QStringLiteral("UIL.getItems Index is invalid.\r\n\r\nValid Range: 0 to 1.\r\n\r\nIndex Value: 3."));
    }

    void isOutOfRange()
    {
        // Same inclusive bounds as CheckIndex, but it never reports: both ends count as inside,
        // and 0 and 6 lie outside 1..5.
        QVERIFY(!Utils::IsOutOfRange(5, 1, 5));
        QVERIFY(Utils::IsOutOfRange(6, 1, 5));
        QVERIFY(Utils::IsOutOfRange(0, 1, 5));
        QVERIFY(reports.isEmpty());
    }

    void trimAndCase()
    {
        const QString nbsp = QString(QChar(0x00A0));
        // Trim strips every character up to U+0020, \x01 included, but not a no-break space. The
        // case routines change only a-z and A-Z, so SameText treats é and É as different.
        QCOMPARE(Utils::Trim(QStringLiteral(" \t\r\n a b \x01")), QStringLiteral("a b"));
        QCOMPARE(Utils::Trim(nbsp + "a" + nbsp), nbsp + "a" + nbsp); // only up to U+0020
        QCOMPARE(Utils::AsciiUpper(QStringLiteral("abz\u00e9\u00df")), QStringLiteral("ABZ\u00e9\u00df"));
        QCOMPARE(Utils::AsciiLower(QStringLiteral("ABZ\u00c9")), QStringLiteral("abz\u00c9"));
        QVERIFY(Utils::SameText(QStringLiteral("Task_Table1"), QStringLiteral("TASK_table1")));
        QVERIFY(!Utils::SameText(QStringLiteral("\u00e9"), QStringLiteral("\u00c9")));
    }

    void stringRoutines()
    {
        // MidStr counts from 1, and a count of 0 means the rest of the string. A start past the
        // end gives an empty string, and a count past the end is clipped.
        QCOMPARE(Utils::MidStr(QStringLiteral("abc"), 2, 0), QStringLiteral("bc"));
        QCOMPARE(Utils::MidStr(QStringLiteral("abc"), 4, 1), QString());
        QCOMPARE(Utils::MidStr(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
        QCOMPARE(Utils::MidStr(QStringLiteral("abc"), 2, 9), QStringLiteral("bc"));
        // PosFrom counts its result from the start position: searching "abcabc" from 3 looks at
        // "cabc" and finds "a" as its 2nd character. It returns 0 when nothing is found.
        QCOMPARE(Utils::PosFrom(3, QStringLiteral("abcabc"), QStringLiteral("a")), 2);
        QCOMPARE(Utils::PosFrom(1, QStringLiteral("abc"), QStringLiteral("z")), 0);
        QCOMPARE(Utils::LeftStr(QStringLiteral("abc"), 5), QStringLiteral("abc"));
        QCOMPARE(Utils::RightStr(QStringLiteral("abc"), 2), QStringLiteral("bc"));
        // Each LF becomes a space, while CR is kept, so "a\r\nb" becomes "a\r b".
        QCOMPARE(Utils::LineFeedsToSpaces(QStringLiteral("a\r\nb\nc")), QStringLiteral("a\r b c"));
        // Blank text reads 0, and blanks around a number are trimmed, but trailing letters make
        // the whole value 0 rather than a partial number.
        QCOMPARE(Utils::StrToIntBlankZero(QStringLiteral("   ")), 0);
        QCOMPARE(Utils::StrToIntBlankZero(QStringLiteral(" 12 ")), 12);
        QCOMPARE(Utils::StrToIntBlankZero(QStringLiteral("1x")), 0);
    }

    void dates()
    {
        double d = 0;
        // Both ISO and day-month-year text give the same kind of serial day number: 05-Mar-2014
        // lies 63 days after 2014-01-01 (31 + 28 + 4), which is 41703 - 41640.
        QVERIFY(Utils::TextToDate(QStringLiteral("2014-01-01"), d));
        QCOMPARE(d, 41640.0);
        QVERIFY(Utils::TextToDate(QStringLiteral("05-Mar-2014"), d));
        QCOMPARE(d, 41703.0);
        QVERIFY(Utils::IsDateText(QStringLiteral("05-Mar-2014")));
        // A bare number is not taken as a date.
        QVERIFY(!Utils::IsDateText(QStringLiteral("12")));
        QVERIFY(!Utils::IsDateText(QStringLiteral("abc")));
    }

    // Each row read with the number settings of its locale (decimal and
    // thousands separators, currency symbol).
    void lenientParse_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        const auto us = [](const char* name, const QString& text, double expected) {
            // The first number found is read, and it ends at any character that is not a digit,
            // the decimal separator or, before the decimal, the group separator. For example,
            // "1.234,5" in en_US reads 1, then .234, and stops at the comma after the decimal:
            // 1.234. Parentheses or a trailing minus make it negative only when both parentheses,
            // or the minus, are present around or after the number.
            QTest::addRow("en_US: %s", name) << "en_US" << text << expected;
        };
        us("currency thousands", "$1,234.50", 1234.5);
        us("parentheses", "(1,234.50)", -1234.5);
        us("trailing minus", "1,234.50-", -1234.5);
        us("minus blank", "- 12", -12.0);
        us("plus", "+12", 12.0);
        us("percent not applied", "50%", 50.0);
        us("words around", "abc 12 def", 12.0);
        us("first number only", "12 34", 12.0);
        us("no-break space ends the number", QStringLiteral("12\u00A034"), 12.0);
        us("second decimal ends", "1.2.3", 1.2);
        us("leading decimal", ".5", 0.5);
        us("minus decimal", "-.5", -0.5);
        us("open parenthesis alone", "(5", 5.0);
        us("close parenthesis alone", "5)", 5.0);
        us("other locale's number", "1.234,5", 1.234);
        us("thousands after decimal stay", "1.5,3", 1.5);
        us("currency with blank", "$ 1,000", 1000.0);
        us("empty", "", 0.0);
        us("blanks", "   ", 0.0);
        us("letters", "abc", 0.0);
        us("lone minus", "-", 0.0);
        us("lone decimal", ".", 0.0);
        us("trailing decimal", "5.", 5.0);
        us("non-latin digits are no digits", QString::fromUtf8("\u0663"), 0.0);

        const auto de = [](const char* name, const QString& text, double expected) {
            QTest::addRow("de_DE: %s", name) << "de_DE" << text << expected;
        };
        de("grouped", "1.234,5", 1234.5);
        de("currency", QStringLiteral("1.234,50 \u20AC"), 1234.5);
        de("currency first, minus", QStringLiteral("\u20AC -3,25"), -3.25);
        de("points after the decimal stay", "1,5.3", 1.5);
        // In de_DE a plain blank is not the group separator, so it ends the number after the 1.
        de("blank ends the number", "1 234,5", 1.0);

        // France groups by a narrow no-break space; its users and their
        // spreadsheets write a plain or a no-break space as well.
        const QString spaces[] = {QStringLiteral(" "), QStringLiteral("\u00A0"), QStringLiteral("\u202F")};
        const char* const spaceNames[] = {"U+0020", "U+00A0", "U+202F"};
        // Each fr_FR row is built three times, once for each space character, and every one of
        // them must work as a group separator. A space after the decimal part still ends the
        // number: "1 234,5 6" reads 1234.5.
        for (int i = 0; i < 3; ++i) {
            const QString sp = spaces[i];
            // The lambda captures i by reference, but it is called only within the same iteration,
            // so each row gets the right space name.
            const auto fr = [&](const char* name, const QString& text, double expected) {
                QTest::addRow("fr_FR %s: %s", spaceNames[i], name) << "fr_FR" << text << expected;
            };
            fr("grouped", "1" + sp + "234,5", 1234.5);
            fr("two groups", "1" + sp + "234" + sp + "567,25", 1234567.25);
            fr("no decimals", "1" + sp + "234", 1234.0);
            fr("currency after", "1" + sp + "234,50" + sp + QStringLiteral("\u20AC"), 1234.5);
            fr("minus", "-1" + sp + "234,5", -1234.5);
            fr("parentheses", "(1" + sp + "234,5)", -1234.5);
            fr("percent", "12,5" + sp + "%", 12.5);
            fr("blanks after the decimal stay", "1" + sp + "234,5" + sp + "6", 1234.5);
        }
    }
    void lenientParse()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, expected);
        const QLocale l(locale);
        // QLocale gives its separators as strings, and only their first character is passed. The
        // guard restores the system settings even when the comparison fails and returns early.
        platform::setNumberSettings(
            platform::NumberSettings{l.decimalPoint().at(0), l.groupSeparator().at(0), l.currencySymbol()});
        auto restore = qScopeGuard([] { platform::setNumberSettings(std::nullopt); });
        QCOMPARE(Utils::StrToFloatLenient(text), expected);
    }

    void lenientParseCommaLocale()
    {
        platform::setNumberSettings(platform::NumberSettings{QLatin1Char(','), QLatin1Char('.'), QStringLiteral("EUR")});
        // The currency symbol is matched without regard to case, so "eur" is skipped just like
        // "EUR".
        QCOMPARE(Utils::StrToFloatLenient(QStringLiteral("1.234,50 eur")), 1234.5);
        QCOMPARE(Utils::StrToFloatLenient(QStringLiteral("EUR -3,25")), -3.25);
        platform::setNumberSettings(std::nullopt);
    }

    void paths()
    {
        // The extension keeps its case and comes with or without the dot. A dot in a folder name
        // does not count as an extension, and only the last dot of the file name starts one.
        QCOMPARE(Utils::GetFileExt(QStringLiteral("/data/a.XLSX"), false), QStringLiteral("XLSX"));
        QCOMPARE(Utils::GetFileExt(QStringLiteral("/data/a.XLSX"), true), QStringLiteral(".XLSX"));
        QCOMPARE(Utils::GetFileExt(QStringLiteral("/data.d/name"), false), QString());
        // The name is trimmed before the last extension is cut off, so "plan.v2" keeps its inner
        // dot.
        QCOMPARE(Utils::ExtractFileNameNoExt(QStringLiteral(" /data/plan.v2.xls ")), QStringLiteral("plan.v2"));
        QCOMPARE(Utils::ExtractPathNoDrive(QStringLiteral("/Data/a.xls")), QStringLiteral("/Data/"));
        QCOMPARE(Utils::IncludeTrailingSlash(QStringLiteral("/a")), QStringLiteral("/a/"));
        // An empty path stays empty instead of becoming "/".
        QCOMPARE(Utils::IncludeTrailingSlash(QString()), QString());
    }

    void folders()
    {
        QTemporaryDir tmp;
        const QString label = QStringLiteral("Output File Folder");
        QVERIFY(Utils::DirExists(label, tmp.path()));
        QVERIFY(!Utils::DirExists(label, tmp.path() + "/missing"));
        // A path of blanks is not a folder.
        QVERIFY(!Utils::DirExists(label, QStringLiteral("  ")));

        const QString nested = tmp.path() + "/a/b/c";
        QVERIFY(Utils::ForceFolder(label, nested));
        QVERIFY(QFileInfo(nested).isDir());
        // ForceFolder returns true only when it created the folder, so a second call on an
        // existing folder gives false.
        QVERIFY(!Utils::ForceFolder(label, nested)); // exists already
        // A colon ends a folder's name as well as any other character.
        const QString colon = tmp.path() + "/Reports 2025:";
        QVERIFY(Utils::ForceFolder(label, colon));
        QVERIFY(QFileInfo(colon).isDir());
        // A relative path is refused and nothing is created in the working folder; the empty path
        // is refused too. None of these cases asks the user anything.
        QVERIFY(!Utils::ForceFolder(label, QStringLiteral("Data")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("Data")));
        QVERIFY(!Utils::ForceFolder(label, QString()));
        QVERIFY(prompter.requests.isEmpty());
    }

    void forceFolderFailureIsReported()
    {
        // A folder under a regular file cannot be made, whoever runs the test.
        QTemporaryDir tmp;
        QFile f(tmp.path() + "/plain");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        bool raised = false;
        try {
            Utils::ForceFolder(QStringLiteral("Output File Folder"), tmp.path() + "/plain/sub");
        } catch (const ZolError&) {
            raised = true;
        }
        QVERIFY(raised);
        QCOMPARE(AD->Msgs.value(0), QStringLiteral("Unable to create the following Output File Folder."));
        QCOMPARE(AD->Msgs.value(2), tmp.path() + "/plain/sub");
    }

    void files()
    {
        QTemporaryDir tmp;
        const QString label = QStringLiteral("Data Source File");
        const QString file = tmp.path() + "/plan.xlsx";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();

        QVERIFY(Utils::FileExists(label, file, true));
        // A folder is not a file. The last argument is passed as both true and false, and has no
        // effect on these results.
        QVERIFY(!Utils::FileExists(label, tmp.path(), false)); // a folder is no file
        QVERIFY(!Utils::FileExists(label, file + ".none", false));
        QVERIFY(!Utils::IsFileReadOnly(label, file));
        QVERIFY(!Utils::IsFileInUse(label, file));

        // Another office holding the workbook leaves its lock file beside it.
        QFile lock(tmp.path() + "/.~lock.plan.xlsx#");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        QVERIFY(Utils::IsFileInUse(label, file));
        lock.remove();

        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        QVERIFY(Utils::IsFileReadOnly(label, file));
        // Read-only is not in use: no other program is there to wait for.
        QVERIFY(!Utils::IsFileInUse(label, file));
        // A missing file reads as read-only, because no attributes can be read, but not as in use.
        QVERIFY(Utils::IsFileReadOnly(label, file + ".none")); // no attributes to read
        QVERIFY(!Utils::IsFileInUse(label, file + ".none"));
        QVERIFY(prompter.requests.isEmpty());
    }

    // An office's lock file beside the workbook: held while an office with
    // the profile it names runs on the host it names; one left by a killed
    // office, or by no office running now, does not make the file open.
    void officeLockFiles_data()
    {
        // Each row sets whose lock it is and whether an office on the named profile runs. inUse is
        // the expected answer while the fake office is still running.
        QTest::addColumn<QString>("host");    // "" this host
        QTest::addColumn<QString>("profile"); // the lock's profile folder, under the test's folder
        QTest::addColumn<bool>("ownerRuns");  // an office process on that profile runs meanwhile
        QTest::addColumn<bool>("inUse");
        // The workbook kept behind a link, opened by its own path: the
        // lock is beside the file the link leads to.
        QTest::addColumn<bool>("linked");
        QTest::newRow("owner gone, another office runs") << "" << "gone-profile" << false << false << false;
        QTest::newRow("owner runs") << "" << "live-profile" << true << true << false;
        QTest::newRow("another host") << "elsewhere.example" << "gone-profile" << false << true << false;
        QTest::newRow("behind a link, owner runs") << "" << "live-profile" << true << true << true;
        QTest::newRow("behind a link, owner gone") << "" << "gone-profile" << false << false << true;
    }
    void officeLockFiles()
    {
        QFETCH(QString, host);
        QFETCH(QString, profile);
        QFETCH(bool, ownerRuns);
        QFETCH(bool, inUse);
        QFETCH(bool, linked);
        QTemporaryDir tmp;
        const QString file = tmp.path() + "/out.xlsx";
        QVERIFY(QDir(tmp.path()).mkpath("shared"));
        // When linked, the real workbook lives in shared/ and out.xlsx is a relative link to it,
        // so the lock must sit beside shared/report.xlsx.
        const QString behind = linked ? tmp.path() + "/shared/report.xlsx" : file;
        QFile f(behind);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        if (linked)
            QVERIFY(QFile::link("shared/report.xlsx", file));
        // Passing size minus one keeps the last byte zero, so the name is terminated even if it is
        // truncated.
        char name[256] = {};
        QCOMPARE(::gethostname(name, sizeof name - 1), 0);
        const QString lockHost = host.isEmpty() ? QString::fromLocal8Bit(name) : host;
        const QString profileUrl = QUrl::fromLocalFile(tmp.path() + u'/' + profile).toString();
        QFile lock(linked ? tmp.path() + "/shared/.~lock.report.xlsx#" : tmp.path() + "/.~lock.out.xlsx#");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // As an office writes it: name, user, host, time, profile; commas in
        // a field escaped.
        lock.write(QStringLiteral(",Some\\, One,%1,10.12.2026 20:00,%2;").arg(lockHost, profileUrl).toUtf8());
        lock.close();
        // An office of this host, on the live profile, or on its own.
        QProcess office;
        const QString officeName = tmp.path() + "/soffice.bin";
        // /bin/sh is linked under the name soffice.bin, so the process shows an office's
        // executable name. Its argument names the profile it runs on: the lock's own profile only
        // when ownerRuns is true.
        QVERIFY(QFile::link("/bin/sh", officeName));
        const QString runs = ownerRuns ? "live-profile" : "other-profile";
        // The shell waits in a builtin (its input is our open pipe), so no
        // child of it outlives the kill below.
        office.start(officeName, {"-c", "read never", "-env:UserInstallation="
                                      + QUrl::fromLocalFile(tmp.path() + u'/' + runs).toString()});
        QVERIFY(office.waitForStarted());
        // Started is not yet executed: until then the child carries this
        // program's command line, and no office would be seen.
        const auto executed = [&] {
            // The /proc command line shows the office argument only once the child has executed.
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(office.processId()));
            return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("-env:UserInstallation=");
        };
        QTRY_VERIFY_WITH_TIMEOUT(executed(), 30000);
        // The guard kills the child if a comparison fails and returns. It is dismissed afterwards,
        // so the second check runs after an explicit kill has finished.
        auto end = qScopeGuard([&] {
            office.kill();
            office.waitForFinished();
        });
        QCOMPARE(Utils::IsFileInUse("Output File", file), inUse);
        end.dismiss();
        office.kill();
        office.waitForFinished();
        // Once its office has gone, a lock of this host is stale.
        QCOMPARE(Utils::IsFileInUse("Output File", file), host.isEmpty() ? false : true);
    }

    void fileTestFailureGoesToDialog()
    {
        // The embedded NUL character makes the file test fail outright, rather than simply answer
        // false, so the failure goes to the dialog.
        const QString bad = QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b");
        QVERIFY(!Utils::FileExists(QStringLiteral("Template File"), bad, false));
        QCOMPARE(prompter.requests.size(), 1);
        const StdDlg::Request& r = prompter.requests.first();
        QCOMPARE(r.msgId, QStringLiteral("U004"));
        QCOMPARE(r.level, int(StdDlg::Warning));
        QCOMPARE(r.lines.value(0), QStringLiteral("Unable to verify if the following Template File exists."));
        QCOMPARE(r.lines.value(2), bad);
        QVERIFY(r.lines.value(4).startsWith(QStringLiteral("Details: ")));
        QCOMPARE(r.buttons[2].caption, QStringLiteral("&Close"));
        QCOMPARE(r.buttons[2].modalResult, int(StdDlg::mrClose));
        QCOMPARE(r.buttons[2].glyph, int(StdDlg::glClose));
        QCOMPARE(r.buttons[2].hint, QStringLiteral("Close Dialogue."));

        QVERIFY(!Utils::DirExists(QStringLiteral("Folder"), bad));
        // DirExists and IsFileReadOnly report the same kind of failure under their own ids, U001
        // and U006.
        QCOMPARE(prompter.requests.last().msgId, QStringLiteral("U001"));
        QVERIFY(!Utils::IsFileReadOnly(QStringLiteral("File"), bad));
        QCOMPARE(prompter.requests.last().msgId, QStringLiteral("U006"));
    }

    void fatalErrorText()
    {
        const QString text = Utils::FatalErrorText(QStringLiteral("Unable to initialise Application Data."),
                                                   QStringLiteral("Details: boom"));
        // Lines are joined by LF with a blank line between them, and every line after the heading
        // is padded by one space on each side.
        QCOMPARE(text.split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("Tarvo ZOL Lumo: An error has occurred."), QString(),
                              QStringLiteral(" Unable to initialise Application Data. "), QString(),
                              QStringLiteral(" Details: boom "), QString(),
                              QStringLiteral(" This is a fatal error. Unable to continue. ")}));
    }

    void showFatalErrorRunsShutdown()
    {
        QString shown;
        bool freed = false;
        Utils::SetFatalErrorPresenter([&](const QString& t) { shown = t; });
        Utils::SetFatalShutdown([&](bool freeSplash) { freed = freeSplash; });
        Splash::InitErrDetails = QStringLiteral("Details: x");
        // ShowFatalError passes the text, with Splash::InitErrDetails as its details line, to the
        // presenter, calls the shutdown with the flag it was given, and leaves Terminated set.
        // This is the last slot, so no other test runs after that.
        Utils::ShowFatalError(QStringLiteral("Unable to initialise User Preferences."), true);
        QVERIFY(shown.contains(QStringLiteral(" Details: x ")));
        QVERIFY(freed);
        QVERIFY(Utils::Terminated());
    }
};

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
