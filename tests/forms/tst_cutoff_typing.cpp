// Typing into the Cut Off Date on the S Curve Options page as a user of the
// process's locale types it (the registration sets LANG and LC_ALL): a click
// selects the part of the date under it, digits replace it, '.', '/' and '-'
// move on, the month takes its number or a name; and the date the picker
// shows is the date the Process receives.
#include "FormsTestKit.h"
#include "PagesTestKit.h"
#include "ServiceForms.h"
#include "UF_Main.h"
#include "UF_MainOptions.h"
#include "UF_MainProcess.h"
#include "zyDateEdit.h"
#include "zyProcessDef.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QtTest>

namespace {

// The main form's own steps, with the checks before the run passed.
struct PassingChecks : TUF_MainProcess {
    using TUF_MainProcess::TUF_MainProcess;
    int Validate() override { return 0; }
    bool XLMissing() override { return false; }
    bool OCPCancelled(int, const QString&) override { return false; }
};

const QString kFormat = QStringLiteral("dd-MMM-yyyy");

} // namespace

class TstCutOffTyping : public QObject {
    Q_OBJECT

    std::unique_ptr<formskit::Globals> m_globals;
    std::unique_ptr<TUF_Main> m_main;
    formskit::Prompter* m_prompter = nullptr;

    QDateEdit* picker() const { return m_main->Options->DTP_SCO_CutOffDate; }
    QLineEdit* edit() const { return picker()->findChild<QLineEdit*>(); }

    // Where a user clicks to reach part 0 (day), 1 (month) or 2 (year) of
    // the text shown: between its first two characters.
    QPoint PointInPart(int part) const
    {
        const QString text = edit()->text();
        int start = 0;
        for (int i = 0; i < part; ++i)
            start = text.indexOf(u'-', start) + 1;
        const int y = edit()->height() / 2;
        for (int x = 0; x < edit()->width(); ++x)
            if (edit()->cursorPositionAt(QPoint(x, y)) == start + 1)
                return QPoint(x, y);
        return {};
    }

    // Keys as a keyboard of the locale sends them (QTest::keyClicks knows
    // only ASCII: "März").
    void Type(const QString& keys)
    {
        for (QChar c : keys) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(picker(), c.toLatin1());
            } else {
                const auto code = Qt::Key(c.toUpper().unicode());
                QTest::sendKeyEvent(QTest::Press, picker(), code, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, picker(), code, QString(c), Qt::NoModifier);
            }
        }
    }

    // Where the edit draws its caret, its text scrolled as shown.
    int caretX() const { return edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); }

    void ClickPart(int part)
    {
        const QPoint p = PointInPart(part);
        QVERIFY(!p.isNull());
        QTest::mouseClick(edit(), Qt::LeftButton, {}, p);
    }

    // The picker shows `from`, the focus elsewhere, as the page is left by a
    // user who comes back to type.
    void Start(const QDate& from)
    {
        picker()->setDate(from);
        m_main->Options->CB_SCO_GenerateBL->setFocus();
        QVERIFY(!picker()->hasFocus());
    }

    // What the run gets from the definition, through the Process command.
    QDate ProcessCutOffDate()
    {
        PassingChecks steps(*m_main);
        QDate received;
        steps.RunProcess = [&](int sdIndex) {
            received = Utils::DayDate(qint64(zyProcessDef::Read(sdIndex).CutOffDate));
            return false;
        };
        ProcessCommand::XferData(steps);
        m_main->GoToPage(1);
        return received;
    }

private slots:
    void initTestCase()
    {
        formskit::FixLook();
        const QString intended = qEnvironmentVariable("ZOL_TEST_LOCALE");
        QVERIFY(!intended.isEmpty());
        QCOMPARE(QLocale::system().name(), intended);
        m_globals = std::make_unique<formskit::Globals>();
        ServiceForms::CreateServiceForms();
        m_prompter = new formskit::Prompter; // after the dialog form, which installs itself
        m_prompter->answer = {StdDlg::mrClose, false};
        UP->SetPromptOnProcess(false);
        m_main = std::make_unique<TUF_Main>();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        m_main->GoToPage(1);
        pageskit::SetOptions(*m_main, true, true, false, true, false);
        QVERIFY(picker()->isEnabled());
        // The picker speaks the user's language.
        QCOMPARE(picker()->locale().name(), intended);
        QCOMPARE(picker()->displayFormat(), kFormat);
    }
    void cleanupTestCase()
    {
        m_main.reset();
        delete m_prompter;
        ServiceForms::FreeServiceForms();
        m_globals.reset();
    }

    // Each part clicked and typed on its own.
    void clickEachPartAndType()
    {
        Start(QDate(2026, 7, 12));
        ClickPart(0);
        Type(QStringLiteral("05"));
        ClickPart(1);
        Type(QStringLiteral("03"));
        ClickPart(2);
        Type(QStringLiteral("2014"));
        const QDate want(2014, 3, 5);
        QCOMPARE(picker()->date(), want);
        QCOMPARE(edit()->text(), QLocale::system().toString(want, kFormat));
        const QMap<QString, QString> shown = {{QStringLiteral("en_US"), QStringLiteral("05-Mar-2014")},
                                              {QStringLiteral("de_DE"), QStringLiteral("05-März-2014")},
                                              {QStringLiteral("fr_FR"), QStringLiteral("05-mars-2014")}};
        QCOMPARE(edit()->text(), shown.value(QLocale::system().name()));
        QCOMPARE(ProcessCutOffDate(), want);
        QCOMPARE(picker()->date(), want);
    }

    // A click on the day, then the whole date typed in one run.
    void typedAfterClickOnDay_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("want");
        const QDate jul(2026, 7, 12);
        const QDate mar5(2014, 3, 5);
        const QLocale l = QLocale::system();
        QTest::newRow("dots") << jul << "05.03.2014" << mar5;
        QTest::newRow("dashes") << jul << "05-03-2014" << mar5;
        QTest::newRow("slashes") << jul << "05/03/2014" << mar5;
        QTest::newRow("no separators") << jul << "05032014" << mar5;
        QTest::newRow("single digit day") << jul << "5" << QDate(2026, 7, 5);
        QTest::newRow("single digits") << jul << "5.3.2014" << mar5;
        QTest::newRow("single digits, no separators") << jul << "532014" << mar5;
        QTest::newRow("one, then a separator") << jul << "1.3.2014" << QDate(2014, 3, 1);
        QTest::newRow("two digit day") << jul << "15" << QDate(2026, 7, 15);
        QTest::newRow("month one waits") << jul << "15.1" << QDate(2026, 1, 15);
        QTest::newRow("month ten") << jul << "15.10.2014" << QDate(2014, 10, 15);
        QTest::newRow("English name") << jul << "05-Mar-2014" << mar5;
        QTest::newRow("English name, lower case, dots") << jul << "05.mar.2014" << mar5;
        QTest::newRow("locale's short name") << jul << "05-" + l.monthName(3, QLocale::ShortFormat) + "-2014" << mar5;
        QTest::newRow("locale's short name of October")
            << jul << "05-" + l.monthName(10, QLocale::ShortFormat) + "-2014" << QDate(2014, 10, 5);
        QTest::newRow("locale's long name") << jul << "05-" + l.monthName(12, QLocale::LongFormat) + "-2014"
                                            << QDate(2014, 12, 5);
        QTest::newRow("31st typed in February") << QDate(2025, 2, 10) << "31.03.2014" << QDate(2014, 3, 31);
        QTest::newRow("29 February of a leap year") << jul << "29.02.2016" << QDate(2016, 2, 29);
        QTest::newRow("month over 12 starts again") << jul << "05.13.2014" << QDate(2014, 3, 5);
        // Two-digit years, as a date in a text is read: the year ending in
        // them among the 50 before this one and the 49 after it.
        const int thisYear = QDate::currentDate().year();
        const auto twoDigits = [](int year) { return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')); };
        QTest::newRow("dots, two-digit year (German)") << jul << "5.3.14" << mar5;
        QTest::newRow("slashes, two-digit year (French)") << jul << "5/3/14" << mar5;
        QTest::newRow("slashes, two-digit year (US)") << jul << "3/5/14" << QDate(2014, 5, 3);
        QTest::newRow("dashes, two-digit year") << jul << "05-03-14" << mar5;
        QTest::newRow("two-digit year, no separators") << jul << "050314" << mar5;
        QTest::newRow("two-digit year, the window's first")
            << jul << "5.3." + twoDigits(thisYear - 50) << QDate(thisYear - 50, 3, 5);
        QTest::newRow("two-digit year, the window's last")
            << jul << "5.3." + twoDigits(thisYear + 49) << QDate(thisYear + 49, 3, 5);
        QTest::newRow("29 February, two-digit leap year") << jul << "29.02.16" << QDate(2016, 2, 29);
        QTest::newRow("29 February, two-digit year of no leap year") << jul << "29.02.15" << QDate(2015, 2, 28);
    }
    void typedAfterClickOnDay()
    {
        QFETCH(QDate, from);
        QFETCH(QString, keys);
        QFETCH(QDate, want);
        Start(from);
        ClickPart(0);
        Type(keys);
        QCOMPARE(picker()->date(), want);
        QCOMPARE(edit()->text(), QLocale::system().toString(want, kFormat));
        QCOMPARE(ProcessCutOffDate(), want);
        QCOMPARE(edit()->text(), QLocale::system().toString(want, kFormat));
    }

    // The year while it is typed, on its own after a click: the whole date
    // shows at every key (never a year "1"), and the date shown is the date
    // the Process takes, the focus still in the year.
    void yearWhileTyped_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("want");
        QTest::newRow("1 names no year yet") << "1" << QDate(2026, 7, 12);
        QTest::newRow("14") << "14" << QDate(2014, 7, 12);
        QTest::newRow("2 names no year yet") << "2" << QDate(2026, 7, 12);
        QTest::newRow("20") << "20" << QDate(2020, 7, 12);
        QTest::newRow("201 keeps what 20 named") << "201" << QDate(2020, 7, 12);
        QTest::newRow("2014") << "2014" << QDate(2014, 7, 12);
        QTest::newRow("1999") << "1999" << QDate(1999, 7, 12);
        QTest::newRow("after four digits, two more start again") << "201499" << QDate(1999, 7, 12);
    }
    void yearWhileTyped()
    {
        QFETCH(QString, keys);
        QFETCH(QDate, want);
        Start(QDate(2026, 7, 12));
        ClickPart(2);
        Type(keys);
        QVERIFY(picker()->hasFocus());
        QCOMPARE(picker()->date(), want);
        QCOMPARE(edit()->text(), QLocale::system().toString(want, kFormat));
        QCOMPARE(ProcessCutOffDate(), want);
        QCOMPARE(edit()->text(), QLocale::system().toString(want, kFormat));
    }

    // A date pasted with a two-digit year is read as typed keys are, when
    // the date is taken by the Process with the focus still in the picker
    // or as the focus leaves it; a text that is no date gives the date
    // before.
    void twoDigitYearInTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("focusOut");
        QTest::addColumn<QDate>("want");
        const QLocale l = QLocale::system();
        const QString mar = l.monthName(3, QLocale::ShortFormat);
        QTest::newRow("taken by the Process") << "05-" + mar + "-14" << false << QDate(2014, 3, 5);
        QTest::newRow("focus leaves") << "05-" + mar + "-14" << true << QDate(2014, 3, 5);
        QTest::newRow("English name") << "05-Mar-14" << false << QDate(2014, 3, 5);
        QTest::newRow("a year Qt could still take") << "05-" + mar + "-17" << false << QDate(2017, 3, 5);
        QTest::newRow("a year Qt could still take, focus leaves") << "05-" + mar + "-17" << true << QDate(2017, 3, 5);
        QTest::newRow("four digits") << "05-" + mar + "-2014" << false << QDate(2014, 3, 5);
        QTest::newRow("no date: the one before") << "05-" + mar + "-1" << false << QDate(2026, 7, 12);
    }
    void twoDigitYearInTheText()
    {
        QFETCH(QString, text);
        QFETCH(bool, focusOut);
        QFETCH(QDate, want);
        Start(QDate(2026, 7, 12));
        ClickPart(2);
        QGuiApplication::clipboard()->setText(text);
        edit()->selectAll();
        QTest::keyClick(picker(), Qt::Key_V, Qt::ControlModifier);
        if (focusOut) {
            m_main->Options->CB_SCO_GenerateBL->setFocus();
            QCOMPARE(picker()->date(), want);
        }
        QCOMPARE(ProcessCutOffDate(), want);
        QCOMPARE(picker()->date(), want);
        QCOMPARE(edit()->text(), QLocale::system().toString(want, kFormat));
    }

    // Every date the picker can show fits it whole, whatever the month's
    // name in the user's language: the text is never scrolled to cut off its
    // start, as typed nor with the caret at its end.
    void wholeDateInView_data()
    {
        QTest::addColumn<int>("month");
        for (int m = 1; m <= 12; ++m)
            QTest::addRow("%s", qPrintable(QLocale::system().monthName(m, QLocale::ShortFormat))) << m;
    }
    void wholeDateInView()
    {
        QFETCH(int, month);
        Start(QDate(2026, 7, 12));
        ClickPart(0);
        Type(QStringLiteral("28.%1.2008").arg(month));
        QCOMPARE(picker()->date(), QDate(2008, month, 28));
        const QString text = edit()->text();
        const QFontMetrics fm = edit()->fontMetrics();
        // Where the caret stands once the edit has placed its text.
        const auto caretAt = [&](int position) {
            edit()->setCursorPosition(position);
            edit()->repaint();
            return caretX();
        };
        const int typed = edit()->cursorPosition();
        edit()->repaint();
        const int asTyped = caretX();
        const int start = caretAt(0); // never scrolled
        const int end = caretAt(text.size());
        const QString at = QStringLiteral("%1 pixels of text in an edit %2 wide").arg(fm.horizontalAdvance(text)).arg(edit()->width());
        QVERIFY2(asTyped - start >= fm.horizontalAdvance(text.left(typed)) - 1, qPrintable(at));
        QVERIFY2(end - start >= fm.horizontalAdvance(text) - 1, qPrintable(at));
    }

    // A year left half typed when the page is saved (as every page change
    // and the Process do, the focus not always moved first) is not stored
    // in silence behind the text: the picker shows the date stored.
    void halfTypedYearIsWhatIsShown()
    {
        Start(QDate(2026, 7, 12));
        ClickPart(2);
        Type(QStringLiteral("201"));
        QVERIFY(picker()->hasFocus());
        m_main->SavePage1();
        const QDate stored = Utils::DayDate(qint64(SDs->getItems(SDs->ActiveSD()).SCO.CutOffDate));
        QCOMPARE(picker()->date(), stored);
        QCOMPARE(edit()->text(), QLocale::system().toString(stored, kFormat));
    }
};

QTEST_MAIN(TstCutOffTyping)
#include "tst_cutoff_typing.moc"
