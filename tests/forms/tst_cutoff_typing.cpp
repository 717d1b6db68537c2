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
#include <QDateEdit>
#include <QLineEdit>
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
        if (QLocale::system().language() == QLocale::English)
            QCOMPARE(edit()->text(), QStringLiteral("05-Mar-2014"));
        else
            QCOMPARE(edit()->text(), QStringLiteral("05-März-2014"));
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
