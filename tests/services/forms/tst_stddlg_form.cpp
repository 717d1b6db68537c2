/*
 * Tests the standard message dialog TUF_StdDlg, both through the static StdDlg calls and through
 * its own ShowMsg1/ShowMsg3 set-up methods. A single dialog, created once and assigned to
 * UF_StdDlg, is shared by every test, and init resets the collected index reports and the work
 * area before each one. Modal calls are driven through whenShown: it queues an action into the
 * dialog's modal loop and arms a watchdog that ends a dialog still showing after five seconds with
 * result -99. Other tests call the set-up methods directly and inspect captions, pictures,
 * buttons, glyph hints, memo lines and geometry against the work area and the owner's monitor.
 */
#include "FormsTestEnv.h"
#include "Glyphs.h"
#include "StdDlg.h"
#include "UF_StdDlg.h"
#include "Utils.h"
#include "zyUP.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

// Qt Test runs initTestCase first and cleanupTestCase last, calls init before each test slot, and
// runs every row a matching _data slot adds.
class TestStdDlgForm : public QObject {
    Q_OBJECT
    TUF_StdDlg* dlg = nullptr;
    // Every text handed to the Utils index reporter is collected here. It is cleared per test, so
    // a test can expect no report or exactly one.
    QStringList indexReports;
    // Single-shot guard against a dialog left open. whenShown starts it and the caller stops it
    // once the modal call returns.
    QTimer watchdog;

    // Runs `act` inside the dialog's modal loop; a dialog left open fails the
    // test instead of hanging it.
    void whenShown(std::function<void()> act)
    {
        // A zero delay queues the action until the event loop turns again. That is inside the
        // modal loop of the Show call the caller must make next. With dlg as context, the action
        // is dropped if dlg is destroyed first.
        QTimer::singleShot(0, dlg, std::move(act));
        // Restarting on each call gives every modal call its own five seconds.
        watchdog.start(5000);
    }

    // Shows the exit question at the given level, with Yes (mrYes) in the middle slot and No
    // (mrNo) in the right one. With checkBox the ShowMsg3 form adds the check box and leaves the
    // left slot empty. Otherwise ShowMsg2 fills only modalResult of the answer.
    StdDlg::Answer askYesNo(int level, std::function<void()> act, bool checkBox = false)
    {
        whenShown(std::move(act));
        StdDlg::Answer a;
        if (checkBox)
            a = StdDlg::ShowMsg3(level, QStringLiteral("MF001"), {QStringLiteral("Exit?")},
                                 QStringLiteral("E&xit without prompting."), StdDlg::Button{},
                                 StdDlg::YesButton(QStringLiteral("Exit.")), StdDlg::NoButton(QStringLiteral("Stay.")));
        else
            a.modalResult = StdDlg::ShowMsg2(level, QStringLiteral("MF001"), {QStringLiteral("Exit?")},
                                             QStringLiteral("Exit."), UIT(294), StdDlg::mrYes, StdDlg::glYes,
                                             QStringLiteral("Stay."), UIT(291), StdDlg::mrNo, StdDlg::glNo);
        // Stopped straight away, so the timer cannot end a later dialog that some other test
        // shows.
        watchdog.stop();
        return a;
    }

    // Pixel advance of s in f, the same measure the width checks below compare against.
    static int lineWidth(const QFont& f, const QString& s)
    {
        return QFontMetrics(f).horizontalAdvance(s);
    }

private slots:
    void initTestCase()
    {
        FormsTestEnv::Init();
        // Collects reports so the glyph tests can count them.
        Utils::SetIndexReporter([this](const QString& t) { indexReports << t; });
        watchdog.setSingleShot(true);
        // The timeout only acts while the dialog is visible. It ends the dialog with -99, a result
        // no test expects, so a missed click fails the comparison instead of hanging the run.
        connect(&watchdog, &QTimer::timeout, this, [this] {
            if (dlg->isVisible())
                dlg->done(-99);
        });
        // Created once without a parent and shared by all tests. Assigning it to UF_StdDlg makes
        // it the form that the static StdDlg calls use.
        dlg = new TUF_StdDlg;
        UF_StdDlg = dlg;
    }
    void cleanupTestCase()
    {
        delete dlg;
        UF_StdDlg = nullptr;
        // After deletion the prompter must no longer be the freed dialog. Only the addresses are
        // compared; nothing is dereferenced.
        QVERIFY(&StdDlg::prompter() != static_cast<StdDlg::IPrompter*>(dlg));
    }
    void init()
    {
        indexReports.clear();
        // Several tests shrink the work area, so each test starts again from the environment's
        // standard one.
        platform::setWorkArea(FormsTestEnv::kWorkArea);
    }

    void installsItselfAsPrompter()
    {
        QCOMPARE(&StdDlg::prompter(), static_cast<StdDlg::IPrompter*>(dlg));
        // No parent, so disabling the main window cannot disable the dialog along with it.
        QVERIFY(!dlg->parentWidget());
        // Usable while the main form is disabled for a run.
        QMainWindow main;
        // A shown, disabled main window stands for the main form during a run. The dialog and its
        // middle button must still take the click.
        main.show();
        main.setEnabled(false);
        const auto a = askYesNo(2, [this] {
            QVERIFY(dlg->isEnabled());
            QVERIFY(dlg->Button(1)->isEnabled());
            dlg->Button(1)->click();
        });
        QCOMPARE(a.modalResult, int(StdDlg::mrYes));
    }

    // Levels 1 to 4 each give their own caption and a picture equal to the level. Any other level,
    // 9 here, leaves the previous caption and shows picture 0.
    void levelCaptionAndPicture_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("picture");
        QTest::newRow("critical") << 1 << " Tarvo ZOL Lumo: Critical " << 1;
        QTest::newRow("warning") << 2 << " Tarvo ZOL Lumo: Warning " << 2;
        QTest::newRow("information") << 3 << " Tarvo ZOL Lumo: Information " << 3;
        QTest::newRow("question") << 4 << " Tarvo ZOL Lumo: Question " << 4;
        QTest::newRow("other keeps caption") << 9 << "kept" << 0;
    }
    void levelCaptionAndPicture()
    {
        QFETCH(int, level);
        QFETCH(QString, caption);
        QFETCH(int, picture);
        // The preset title lets the last row see that an unknown level leaves the caption alone.
        dlg->setWindowTitle(QStringLiteral("kept"));
        dlg->Msgs = QStringList{QStringLiteral("Text")};
        // Called directly, without whenShown, so it only lays the dialog out for inspection.
        dlg->ShowMsg1(level, QStringLiteral("U001"), UIT(1212), UIT(289), StdDlg::mrClose, StdDlg::glClose);
        QCOMPARE(dlg->windowTitle(), caption);
        QCOMPARE(dlg->VisiblePicture(), picture);
        // The message id is kept hidden, padded.
        QCOMPARE(dlg->MsgIdLabel()->text(), QStringLiteral(" U001 "));
        QVERIFY(dlg->MsgIdLabel()->isHidden());
    }

    void buttonsGiveTheirResults_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("expected");
        QTest::newRow("middle yes") << 1 << int(StdDlg::mrYes);
        QTest::newRow("right no") << 2 << int(StdDlg::mrNo);
    }
    void buttonsGiveTheirResults()
    {
        QFETCH(int, slot);
        QFETCH(int, expected);
        // Level 4 asks a question. Each row clicks one slot and expects that button's result, and
        // the click must also close the dialog.
        const auto a = askYesNo(4, [this, slot] { dlg->Button(slot)->click(); });
        QCOMPARE(a.modalResult, expected);
        QVERIFY(!dlg->isVisible());
    }

    void oneButtonAndRetryCancel()
    {
        // ShowClose fills only the right slot: the left and middle buttons and the check-box panel
        // stay hidden.
        whenShown([this] {
            QVERIFY(dlg->Button(0)->isHidden());
            QVERIFY(dlg->Button(1)->isHidden());
            QVERIFY(dlg->CheckBoxPanel()->isHidden());
            dlg->Button(2)->click();
        });
        QCOMPARE(StdDlg::ShowClose(2, QStringLiteral("XL001"), {QStringLiteral("Gone.")}, 1212), int(StdDlg::mrClose));

        // The same dialog instance is set up again for Retry in the middle slot and Cancel on the
        // right.
        whenShown([this] { dlg->Button(1)->click(); });
        QCOMPARE(StdDlg::ShowMsg2(2, QStringLiteral("U010"), {QStringLiteral("In use.")},
                                  QStringLiteral("Try again."), UIT(293), StdDlg::mrRetry, StdDlg::glRetry,
                                  QStringLiteral("Give up."), UIT(288), StdDlg::mrCancel, StdDlg::glCancel),
                 int(StdDlg::mrRetry));
        // One stop serves both calls, because the second whenShown restarted the watchdog.
        watchdog.stop();
    }

    void escapeAndCloseBoxPressTheRightButton()
    {
        // Escape, QWidget::close and closing the native window are three dismissals without a
        // button, and each must give the right button's result, mrNo.
        QCOMPARE(askYesNo(4, [this] { QTest::keyClick(dlg, Qt::Key_Escape); }).modalResult, int(StdDlg::mrNo));
        QCOMPARE(askYesNo(4, [this] { dlg->close(); }).modalResult, int(StdDlg::mrNo));
        QCOMPARE(askYesNo(4, [this] { dlg->windowHandle()->close(); }).modalResult, int(StdDlg::mrNo));
    }

    void enterPressesNothing()
    {
        const auto a = askYesNo(4, [this] {
            // Neither Return nor Enter may close the dialog, so the middle button has to end it
            // afterwards.
            QTest::keyClick(dlg, Qt::Key_Return);
            QTest::keyClick(dlg, Qt::Key_Enter);
            QVERIFY(dlg->isVisible());
            dlg->Button(1)->click();
        });
        QCOMPARE(a.modalResult, int(StdDlg::mrYes));
        // No button may be default or autoDefault, otherwise Enter would press one.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!dlg->Button(i)->autoDefault());
            QVERIFY(!dlg->Button(i)->isDefault());
        }
    }

    void altWithTheUnderlinedLetterPressesTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("alt-y") << int(Qt::Key_Y) << int(StdDlg::mrYes);
        QTest::newRow("alt-n") << int(Qt::Key_N) << int(StdDlg::mrNo);
    }
    void altWithTheUnderlinedLetterPressesTheButton()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        const auto a = askYesNo(4, [this, key] {
            // Alt shortcuts only reach an active window, so the test waits for activation before
            // sending the key.
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QTest::keyClick(dlg, Qt::Key(key), Qt::AltModifier);
        });
        QCOMPARE(a.modalResult, expected);
    }

    // The box of the settings file: its OK, whose hint names Alt+O, answers
    // that key.
    void storeBoxOkAnswersAltO()
    {
        whenShown([this] {
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QTest::keyClick(dlg, Qt::Key_O, Qt::AltModifier);
        });
        // ShowRegistryError shows the modal box itself. Its return value is not used: the pressed
        // button's code is read from QDialog::result afterwards.
        Utils::ShowRegistryError(true, {QStringLiteral("No space left on device.")});
        watchdog.stop();
        QCOMPARE(dlg->result(), int(StdDlg::mrOk));
    }

    void centreOnScreen()
    {
        // This work area has its centre at (400, 250). The one-pixel tolerance absorbs rounding
        // when a size is odd.
        platform::setWorkArea(QRect(100, 50, 600, 400));
        dlg->Msgs = QStringList{QStringLiteral("Centred.")};
        dlg->ShowMsg1(3, QStringLiteral("C001"), UIT(1212), UIT(289), StdDlg::mrClose, StdDlg::glClose);
        dlg->show();
        dlg->CentreOnScreen();
        QVERIFY(qAbs(dlg->frameGeometry().center().x() - 400) <= 1);
        QVERIFY(qAbs(dlg->frameGeometry().center().y() - 250) <= 1);
        dlg->hide();
    }

    // For a main form on two monitors, the box centres on the monitor the
    // placement rule gives the main form, and its text is cut to that
    // monitor's width.
    void takesItsOwnersMonitorByTheRule()
    {
        // The owner spans two monitors; low is the one the placement rule assigns to it.
        FormsTestEnv::OwnerAcrossMonitors owner;
        const auto hide = qScopeGuard([this] { dlg->hide(); });
        // Starting on the tall monitor shows that the show itself moves the box onto low.
        dlg->move(owner.tall.topLeft() + QPoint(100, 100));
        // A line of 400 w characters is far wider than a monitor, so the text has to be cut to
        // low's width to fit there.
        dlg->Msgs = QStringList{QStringLiteral("On the owner's monitor. ") + QString(400, QLatin1Char('w'))};
        dlg->ShowMsg1(3, QStringLiteral("C002"), UIT(1212), UIT(289), StdDlg::mrClose, StdDlg::glClose);
        dlg->show();
        // Checked before CentreOnScreen as well as after, because the show alone must already land
        // the box on low.
        QVERIFY(owner.low.contains(dlg->frameGeometry()));
        dlg->CentreOnScreen();
        QVERIFY(owner.low.contains(dlg->frameGeometry()));
        QVERIFY(qAbs(dlg->frameGeometry().center().x() - owner.low.center().x()) <= 1);
    }

    void keysInTheMemoReachTheDialog()
    {
        const auto a = askYesNo(4, [this] {
            // Keys go to the memo with focus on it. Return must not close the dialog, but Escape
            // must still reach it and press No.
            dlg->Memo()->setFocus();
            QTest::keyClick(dlg->Memo(), Qt::Key_Return);
            QVERIFY(dlg->isVisible());
            QTest::keyClick(dlg->Memo(), Qt::Key_Escape);
        });
        QCOMPARE(a.modalResult, int(StdDlg::mrNo));
    }

    void escapeWithoutRightButtonDoesNothing()
    {
        // A default-constructed Button leaves its slot empty, so this dialog has no right button.
        StdDlg::Button none;
        whenShown([this] {
            // With no right button, Escape does nothing; the close box then yields mrCancel.
            QTest::keyClick(dlg, Qt::Key_Escape);
            QVERIFY(dlg->isVisible());
            dlg->close();
        });
        const auto a = StdDlg::ShowMsg3(4, QStringLiteral("T001"), {QStringLiteral("x")}, QStringLiteral("cb"),
                                        none, StdDlg::YesButton(QStringLiteral("y")), none);
        watchdog.stop();
        // The close box with no right button: Cancel.
        QCOMPARE(a.modalResult, int(StdDlg::mrCancel));
    }

    void checkBoxStateIsReturned()
    {
        auto a = askYesNo(4, [this] {
            // The check box starts unticked and carries the text given. A click ticks it, and the
            // answer reports that.
            QVERIFY(!dlg->CheckBox()->isChecked());
            QCOMPARE(dlg->CheckBox()->text(), QStringLiteral("E&xit without prompting."));
            dlg->CheckBox()->click();
            dlg->Button(1)->click();
        }, true);
        QCOMPARE(a.modalResult, int(StdDlg::mrYes));
        QVERIFY(a.checked);
        // Every set-up unticks it again.
        a = askYesNo(4, [this] { dlg->Button(2)->click(); }, true);
        QCOMPARE(a.modalResult, int(StdDlg::mrNo));
        QVERIFY(!a.checked);
        // A dialog without the check box never reports it ticked.
        dlg->CheckBox()->setChecked(true);
        a = askYesNo(4, [this] { dlg->Button(2)->click(); });
        QVERIFY(!a.checked);
    }

    // Each row pairs a glyph index with the shortcut line its hint gains. Index 5 is in range but
    // adds no line, so the hint comes back unchanged.
    void glyphsAndHints_data()
    {
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("cancel") << 10 << "Shortcut: (Esc)";
        QTest::newRow("close") << 12 << "Shortcuts: (Esc), (Alt-C)";
        QTest::newRow("continue") << 13 << "Shortcut: (Alt-U)";
        QTest::newRow("no") << 27 << "Shortcut: (Alt-N)";
        QTest::newRow("ok") << 28 << "Shortcut: (Alt-O)";
        QTest::newRow("retry") << 43 << "Shortcut: (Alt-R)";
        QTest::newRow("yes") << 54 << "Shortcut: (Alt-Y)";
        QTest::newRow("other in range") << 5 << "";
    }
    void glyphsAndHints()
    {
        QFETCH(int, glyph);
        QFETCH(QString, shortcut);
        const QString hint = QStringLiteral("Close Dialogue.");
        // GetBtnHint joins hint and shortcut with \r\n, while the button's tooltip shows them
        // split by \n alone.
        QCOMPARE(TUF_StdDlg::GetBtnHint(glyph, hint), shortcut.isEmpty() ? hint : hint + "\r\n" + shortcut);
        dlg->Msgs.clear();
        dlg->ShowMsg1(3, QStringLiteral("G"), hint, UIT(289), StdDlg::mrClose, glyph);
        // A valid glyph is shown and produces no index report.
        QVERIFY(dlg->ButtonHasGlyph(2));
        QVERIFY(indexReports.isEmpty());
        QCOMPARE(dlg->Button(2)->toolTip(), shortcut.isEmpty() ? hint : hint + "\n" + shortcut);
        if (!shortcut.isEmpty()) {
            // The 16×16 glyph image is scanned for any pixel with alpha above zero, which shows
            // the glyph actually draws something.
            const QImage img = Glyphs::Button16(glyph).toImage();
            bool drawn = false;
            for (int y = 0; y < 16 && !drawn; ++y)
                for (int x = 0; x < 16 && !drawn; ++x)
                    drawn = qAlpha(img.pixel(x, y)) > 0;
            QVERIFY(drawn);
        }
    }

    // Valid glyphs run from 0 to 54. Each row puts one bad value into one slot and expects the
    // report tag named after that slot's set-up.
    void glyphOutOfRangeReportsAndShowsNone_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("tag");
        QTest::newRow("left high") << 0 << 55 << "UF_StdDlg.SetupBBtn_L";
        QTest::newRow("middle negative") << 1 << -1 << "UF_StdDlg.SetupBBtn_M";
        QTest::newRow("right high") << 2 << 1000 << "UF_StdDlg.SetupBBtn_R";
    }
    void glyphOutOfRangeReportsAndShowsNone()
    {
        QFETCH(int, slot);
        QFETCH(int, glyph);
        QFETCH(QString, tag);
        // The other two slots keep valid glyphs, so exactly one report can come out.
        int g[3] = {StdDlg::glOk, StdDlg::glYes, StdDlg::glNo};
        g[slot] = glyph;
        dlg->Msgs = QStringList{QStringLiteral("x")};
        dlg->ShowMsg3(4, QStringLiteral("G"), QStringLiteral("cb"),
                      QStringLiteral("l"), true, QStringLiteral("&Left"), 1, g[0],
                      QStringLiteral("m"), true, QStringLiteral("&Mid"), 6, g[1],
                      QStringLiteral("r"), true, QStringLiteral("&Right"), 7, g[2]);
        // The report text must match Utils::IndexErrorText for that value, the range 0 to 54 and
        // the slot's tag.
        QCOMPARE(indexReports.size(), 1);
        QCOMPARE(indexReports.first(), Utils::IndexErrorText(glyph, 0, 54, tag));
        // The bad slot shows no glyph, but its button keeps its result: 1, 6 or 7 for left, middle
        // or right.
        QVERIFY(!dlg->ButtonHasGlyph(slot));
        QVERIFY(dlg->Button(slot)->icon().isNull());
        QCOMPARE(dlg->ButtonModalResult(slot), slot == 0 ? 1 : slot == 1 ? 6 : 7);
    }

    // The memo wraps the message in an empty first and last line, pads each line with spaces, and
    // splits on both \r\n and \n. Empty input and input of blank lines only both give just the two
    // empty lines.
    void memoLines_data()
    {
        QTest::addColumn<QStringList>("msgs");
        QTest::addColumn<QStringList>("memo");
        QTest::newRow("empty") << QStringList{} << QStringList{"", ""};
        QTest::newRow("one line") << QStringList{"Hello"} << QStringList{"", " Hello ", ""};
        QTest::newRow("typical") << QStringList{"Statement", "", "file.xlsx", "", "Details: x", ""}
                                 << QStringList{"", " Statement  ", "  ", " file.xlsx ", "  ", " Details: x", ""};
        QTest::newRow("line breaks inside") << QStringList{"a\r\nb\nc"} << QStringList{"", " a  ", " b ", " c", ""};
        QTest::newRow("blank lines only") << QStringList{"", ""} << QStringList{"", ""};
    }
    void memoLines()
    {
        QFETCH(QStringList, msgs);
        QFETCH(QStringList, memo);
        // A limit of 5000 pixels is wide enough that nothing wraps, so only the padding and line
        // splitting are tested.
        QCOMPARE(TUF_StdDlg::MemoLines(msgs, dlg->Memo()->font(), 5000), memo);
    }

    void longLinesBreakAtTheWidthLimit()
    {
        const QFont f = dlg->Memo()->font();
        // Eight repeats of the sentence far exceed 300 pixels. More than four memo lines means at
        // least three pieces between the blank first and last lines.
        const int limit = 300;
        const QString line = QString(QStringLiteral("The quick brown fox jumps over the lazy dog. ")).repeated(8);
        const QStringList memo = TUF_StdDlg::MemoLines({line}, f, limit);
        QVERIFY(memo.size() > 4);
        // Each piece breaks where the next character would pass the limit;
        // nothing is lost or reordered.
        const int widest = lineWidth(f, QStringLiteral("W"));
        QString joined;
        for (int i = 1; i < memo.size() - 1; ++i) {
            QVERIFY2(lineWidth(f, Utils::Trim(memo[i])) < limit + widest, qPrintable(memo[i]));
            QVERIFY2(lineWidth(f, Utils::Trim(memo[i])) >= limit - 2 * widest || i == memo.size() - 2, qPrintable(memo[i]));
            joined += memo[i];
        }
        // Spaces are removed before comparing, because breaking and padding move them; the
        // remaining characters must match in order.
        QCOMPARE(joined.remove(QLatin1Char(' ')), QString(line).remove(QLatin1Char(' ')));
        // A surrogate pair is never split.
        const QString clefs = QString::fromUtf8("\xF0\x9D\x84\x9E").repeated(60);
        // Every piece is walked: a high surrogate must have its low partner next, and a low
        // surrogate must follow a high one.
        for (const QString& m : TUF_StdDlg::MemoLines({clefs}, f, 100))
            for (qsizetype i = 0; i < m.size(); ++i)
                QVERIFY(m.at(i).isHighSurrogate() ? i + 1 < m.size() && m.at(i + 1).isLowSurrogate()
                                                  : !m.at(i).isLowSurrogate() || (i > 0 && m.at(i - 1).isHighSurrogate()));
        QCOMPARE(TUF_StdDlg::MemoLines({clefs}, f, 100).join(QString()).remove(QLatin1Char(' ')), clefs);
    }

    void wideMessageFitsTheWorkArea()
    {
        // With a 500-pixel work area, 200 W characters cannot fit, so the limit decides the width.
        platform::setWorkArea(QRect(0, 0, 500, 700));
        dlg->Msgs = QStringList{QString(QStringLiteral("W")).repeated(200)};
        dlg->ShowMsg1(1, QStringLiteral("W001"), UIT(1212), UIT(289), StdDlg::mrClose, StdDlg::glClose);
        const int frameW = dlg->frameGeometry().width() - dlg->width();
        // The limit is the work-area width less the frame, 8, two double-space widths and 48. For
        // example, a 10-pixel frame and a 6-pixel double space give 500 − 10 − 8 − 12 − 48 = 422.
        QCOMPARE(dlg->TextWidthLimit(), 500 - frameW - 8 - 2 * lineWidth(dlg->Memo()->font(), "  ") - 48);
        QVERIFY(dlg->frameGeometry().width() <= 500);
        for (const QString& m : dlg->MemoText())
            QVERIFY(lineWidth(dlg->Memo()->font(), m) <= dlg->Memo()->width());
        dlg->show();
        // Once shown, the frame must lie inside the work area horizontally.
        QVERIFY(dlg->frameGeometry().x() >= 0);
        QVERIFY(dlg->frameGeometry().right() < 500);
        dlg->hide();
    }

    void tallMessageScrollsAtWorkAreaHeight()
    {
        // Sixty lines cannot fit a work area 300 pixels high that starts at y = 20. The frame is
        // therefore clamped to exactly 300 pixels from that top edge, and the memo scrolls.
        platform::setWorkArea(QRect(0, 20, 800, 300));
        QStringList many;
        for (int i = 0; i < 60; ++i)
            many << QStringLiteral("Line %1").arg(i);
        dlg->Msgs = many;
        dlg->ShowMsg1(3, QStringLiteral("T001"), UIT(1212), UIT(289), StdDlg::mrClose, StdDlg::glClose);
        dlg->show();
        const int frameH = dlg->frameGeometry().height() - dlg->height();
        QCOMPARE(dlg->height() + frameH, 300);
        QCOMPARE(dlg->frameGeometry().top(), 20);
        QCOMPARE(dlg->Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        dlg->hide();

        // A short message again: no scroll bar, centred on the work area.
        dlg->Msgs = QStringList{QStringLiteral("Short.")};
        // The same dialog set up again for a short line must drop the scroll bar. It is then
        // centred at y = 20 + 150 = 170 and x = 400.
        dlg->ShowMsg1(3, QStringLiteral("T002"), UIT(1212), UIT(289), StdDlg::mrClose, StdDlg::glClose);
        QCOMPARE(dlg->Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(qAbs(dlg->frameGeometry().center().y() - 170) <= 1);
        QVERIFY(qAbs(dlg->frameGeometry().center().x() - 400) <= 1);
    }

    void emptyMessageHasPictureHeight()
    {
        dlg->Msgs.clear();
        dlg->ShowMsg1(2, QStringLiteral("E001"), UIT(1212), UIT(289), StdDlg::mrClose, StdDlg::glClose);
        QCOMPARE(dlg->MemoText(), (QStringList{"", ""}));
        const QFontMetrics fm(dlg->Memo()->font());
        // The empty message still shows two blank lines. The height is three line heights or 32 +
        // 14, whichever is larger, plus the button panel. For example, a 15-pixel line gives 45,
        // so 46 is used.
        const int text = std::max(fm.height(), fm.lineSpacing()) * 3;
        QCOMPARE(dlg->height(), std::max(text, 32 + 14) + dlg->ButtonPanel()->height());
    }

    void leftButtonKeepsItsSlot()
    {
        dlg->Msgs = QStringList{QStringLiteral("x")};
        // The middle button is hidden while the left and right stay visible and the check box is
        // shown.
        dlg->ShowMsg3(4, QStringLiteral("L1"), QStringLiteral("c"),
                      QStringLiteral("l"), true, QStringLiteral("&Left"), 1, StdDlg::glOk,
                      QStringLiteral("m"), false, QStringLiteral("&Mid"), 6, StdDlg::glYes,
                      QStringLiteral("r"), true, QStringLiteral("&Right"), 7, StdDlg::glNo);
        const int bw = dlg->Button(2)->width();
        // The right button ends 8 pixels from the edge. The left button keeps its own slot, two
        // button widths plus two 8-pixel gaps to the left, even though the middle slot is empty.
        QCOMPARE(dlg->Button(2)->geometry().right() + 1, dlg->width() - 8);
        QCOMPARE(dlg->Button(0)->x(), dlg->Button(2)->x() - 2 * (bw + 8));
        QVERIFY(dlg->Button(0)->x() >= 8 + dlg->MsgIdLabel()->width());
        QVERIFY(!dlg->CheckBoxPanel()->isHidden());
        // The check-box panel sits directly on top of the button panel, which reaches the bottom
        // of the dialog.
        QCOMPARE(dlg->CheckBoxPanel()->geometry().bottom() + 1, dlg->ButtonPanel()->y());
        QCOMPARE(dlg->ButtonPanel()->geometry().bottom() + 1, dlg->height());
    }

    void checkBoxClickReturnsFocusToButtons()
    {
        const auto a = askYesNo(4, [this] {
            dlg->activateWindow();
            dlg->CheckBox()->setFocus();
            dlg->CheckBox()->click();
            // Clicking the check box gives focus back to the button panel, so keys keep reaching
            // the buttons, while the tick still counts in the answer.
            QCOMPARE(dlg->focusWidget(), dlg->ButtonPanel());
            dlg->Button(2)->click();
        }, true);
        QCOMPARE(a.modalResult, int(StdDlg::mrNo));
        QVERIFY(a.checked);
    }

    void messageRaisedWhileOpenGetsItsOwnDialog()
    {
        int inner = -1;
        QStringList innerMemo;
        const auto a = askYesNo(4, [this, &inner, &innerMemo] {
            // Queued before ShowClose, so it runs inside the inner modal loop and presses Escape
            // there.
            QTimer::singleShot(0, [&innerMemo] {
                auto* nested = qobject_cast<TUF_StdDlg*>(QApplication::activeModalWidget());
                QVERIFY(nested);
                innerMemo = nested->MemoText();
                QTest::keyClick(nested, Qt::Key_Escape);
            });
            // A message raised while the box is open gets its own modal TUF_StdDlg. Escape ends it
            // with ShowClose's result, mrClose.
            inner = StdDlg::ShowClose(1, QStringLiteral("N001"), {QStringLiteral("Inner")}, 1212);
            // The outer dialog is untouched.
            QCOMPARE(dlg->MemoText(), (QStringList{"", " Exit? ", ""}));
            QCOMPARE(dlg->ButtonModalResult(1), int(StdDlg::mrYes));
            dlg->Button(1)->click();
        });
        QCOMPARE(inner, int(StdDlg::mrClose));
        QCOMPARE(innerMemo, (QStringList{"", " Inner ", ""}));
        QCOMPARE(a.modalResult, int(StdDlg::mrYes));
        QCOMPARE(&StdDlg::prompter(), static_cast<StdDlg::IPrompter*>(dlg));
    }

    void restoresMainFormOnActivation()
    {
        int restored = 0;
        // The guard installs a counting restore hook for the length of this test.
        FormHooksGuard guard([&restored] { ++restored; });
        askYesNo(3, [this] { dlg->Button(2)->click(); });
        // As it shows, and again whenever it is activated.
        QVERIFY(restored >= 1);
    }

private:
    // Installs the callback with FormHooks::SetRestoreIfIconic on construction and sets it back to
    // nullptr on destruction, so no hook outlives the test that set it.
    struct FormHooksGuard {
        explicit FormHooksGuard(std::function<void()> f);
        ~FormHooksGuard();
    };
};

#include "FormHooks.h"

TestStdDlgForm::FormHooksGuard::FormHooksGuard(std::function<void()> f)
{
    FormHooks::SetRestoreIfIconic(std::move(f));
}

TestStdDlgForm::FormHooksGuard::~FormHooksGuard()
{
    FormHooks::SetRestoreIfIconic(nullptr);
}

// Creates the application object and runs the test slots. The generated moc file is included
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestStdDlgForm)
#include "tst_stddlg_form.moc"
