/*
 * Tests for the window-memory records: how each form's stored place, size, state and scale are
 * loaded, saved, repaired and turned into a placement on one or more monitors. Most tests build a
 * TzyWMs collection with sixRecords or a single TzyWM and drive FormPlaceRule::Decide,
 * ApplyToForm, ReadFromForm or ResetForm against synthetic monitors built by screens and form.
 * Each test starts from a removed user store and a fixed work area. Prompts and index errors are
 * captured rather than shown, so tests can check for them.
 */
#include "KeyStore.h"
#include "REG_Utils.h"
#include "StdDlg.h"
#include "Utils.h"
#include "WorkArea.h"
#include "zyUIL.h"
#include "zyWM.h"

#include <QtTest>

namespace {

// Every value these tests read or write lives under the current-user root.
constexpr auto CU = platform::RootKey::CurrentUser;
// A work area that does not start at the screen's corner (a panel on the
// left and one at the top).
const QRect kArea(100, 50, 800, 600);
// Two monitors side by side, the primary at the left.
const QRect kPrimary(0, 0, 1280, 1024);
const QRect kSecond(1280, 0, 1920, 1080);

// Stands in for the dialog prompter: it records each request and answers at once with the third
// button's modal result, so a test never blocks on a dialog. The answer assumes every request has
// at least three buttons.
class Recorder : public StdDlg::IPrompter {
public:
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        requests << r;
        // The second member of the answer is always false here.
        return {r.buttons[2].modalResult, false};
    }
    // Filled by prompt and emptied by init before every test, so a test sees only its own prompts.
    QList<StdDlg::Request> requests;
};

// Monitors of one scale (100 unless given), by their work areas.
QList<FormPlaceRule::Screen> screens(const QList<QRect>& areas, int scale = 100)
{
    // Builds one Screen per area, in the order given, and passes the same rectangle for both of
    // its rectangles, so index 0 is the primary.
    QList<FormPlaceRule::Screen> list;
    for (const QRect& a : areas)
        list << FormPlaceRule::Screen{a, scale, a};
    return list;
}

// A form with no frame of its own, its minimum at scale 1; `client` its
// size where the record's is not applied; `owner` its owner's monitor.
FormPlaceRule::Form form(const QSize& minimum, bool applySize = true, const QSize& client = {},
                         qsizetype owner = -1)
{
    // Sets only the listed fields and leaves the frame thickness at its default. Tests that need a
    // frame set thickness on the result themselves.
    FormPlaceRule::Form f;
    f.minimumLogical = minimum;
    f.applySize = applySize;
    f.clientLogical = client;
    f.ownerMonitor = owner;
    return f;
}

// Adds wmCount records, addressed from 1, each with its default width and height from
// WMDefaultSize. Load and Validate depend on these defaults being set first.
std::unique_ptr<TzyWMs> sixRecords()
{
    auto wms = std::make_unique<TzyWMs>();
    for (int n = 1; n <= wmCount; ++n) {
        wms->Add();
        wms->getItems(n).SetDefaultWidth(WMDefaultSize(n).width());
        wms->getItems(n).SetDefaultHeight(WMDefaultSize(n).height());
    }
    return wms;
}

} // namespace

class TestWM : public QObject {
    Q_OBJECT
private slots:
    // InitUILs runs once, before any test.
    void initTestCase() { InitUILs(); }
    // Runs before each test, so every test starts from an empty store, the fixed work area kArea,
    // and empty capture lists.
    void init()
    {
        // The last test's write lands first, or it would bring the file back.
        QVERIFY(platform::keyStore().waitForWrites(QDeadlineTimer(30000)));
        // Deleting the store only after the pending write has landed is what keeps the file from
        // coming back. Without it, records from earlier tests would leak into this one.
        QFile::remove(platform::userStoreFile());
        platform::setWorkArea(kArea);
        m_rec.requests.clear();
        // Routes every prompt to m_rec, so a failing load or save adds a request instead of
        // opening a dialog.
        StdDlg::setPrompter(&m_rec);
        m_indexErrors.clear();
        // Collects invalid-index reports as text in m_indexErrors for badIndexesAreReported.
        Utils::SetIndexReporter([this](const QString& t) { m_indexErrors << t; });
    }
    // Undoes what init installed, so nothing captured here outlives the test.
    void cleanup()
    {
        StdDlg::setPrompter(nullptr);
        Utils::SetIndexReporter(nullptr);
        platform::setWorkArea(std::nullopt);
    }

    // With nothing stored, loading succeeds and every record stays reset: position and size are
    // -1, and window size, reset flag and scale are 0. Saving then writes each field back as a
    // DWord, with no prompt on the way.
    void emptyStoreGivesResetRecordsWrittenBack()
    {
        auto wms = sixRecords();
        QVERIFY(wms->Load());
        wms->Validate();
        QVERIFY(wms->SaveAll());
        QVERIFY(m_rec.requests.isEmpty());
        QCOMPARE(wms->HighIndex(), 6);
        for (int n = 1; n <= 6; ++n) {
            const TzyWM& wm = wms->getItems(n);
            QCOMPARE(wm.Left(), -1);
            QCOMPARE(wm.Width(), -1);
            QCOMPARE(wm.WindowSize(), 0);
            QVERIFY(!wm.FormPositionReset());
            // The key of record n, numbered from 1 like the collection.
            const QString key = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs\\WM_%1").arg(n);
            QCOMPARE(wm.Scale(), 0);
            for (const char* name : {"Left", "Top", "Height", "Width", "WindowSize", "FormPositionReset", "Scale"})
                QCOMPARE(platform::keyStore().read(CU, key, QLatin1String(name)).type, platform::ValueType::DWord);
        }
        // Pins the default sizes of three record ids, which the first-run placement depends on.
        QCOMPARE(WMDefaultSize(wmMain), QSize(620, 610));
        QCOMPARE(WMDefaultSize(wmCfgErr), QSize(400, 360));
        QCOMPARE(WMDefaultSize(wmSummary), QSize(800, 600));
    }

    // Each field gets a value that depends on n, so a record read back into the wrong slot would
    // fail. Window size alternates, only record 3 is reset and only record 2 is at scale 200.
    void roundTripOfSixRecords()
    {
        {
            auto wms = sixRecords();
            for (int n = 1; n <= 6; ++n) {
                TzyWM& wm = wms->getItems(n);
                wm.SetLeft(10 * n);
                wm.SetTop(20 * n);
                wm.SetWidth(300 + n);
                wm.SetHeight(200 + n);
                wm.SetWindowSize(n % 2);
                wm.SetFormPositionReset(n == 3);
                wm.SetScale(n == 2 ? 200 : 100);
            }
            // The inner block ends here, destroying the saving collection before a fresh one
            // loads, so the values can only come from the store.
            QVERIFY(wms->SaveAll());
        }
        auto back = sixRecords();
        QVERIFY(back->Load());
        for (int n = 1; n <= 6; ++n) {
            const TzyWM& wm = back->getItems(n);
            QCOMPARE(wm.Left(), 10 * n);
            QCOMPARE(wm.Top(), 20 * n);
            QCOMPARE(wm.Width(), 300 + n);
            QCOMPARE(wm.Height(), 200 + n);
            QCOMPARE(wm.WindowSize(), n % 2);
            QCOMPARE(wm.FormPositionReset(), n == 3);
            QCOMPARE(wm.Scale(), n == 2 ? 200 : 100);
        }
    }

    // A record of an older version has no scale: its size counts at the
    // scale of the monitor it stands on, as it always did.
    void recordWithoutScaleKeepsItsMeaning()
    {
        // Writes the six older fields by hand and no Scale value, imitating a record saved before
        // scale existed.
        const QString key = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs\\WM_1");
        for (const char* name : {"Left", "Top", "Height", "Width", "WindowSize", "FormPositionReset"})
            REG_Utils::WriteInteger(CU, key, QLatin1String(name), 0);
        REG_Utils::WriteInteger(CU, key, QStringLiteral("Width"), 700);
        auto wms = sixRecords();
        QVERIFY(wms->Load());
        TzyWM& wm = wms->getItems(1);
        QCOMPARE(wm.Scale(), 0);
        // Nor has it the client's size, added later.
        QCOMPARE(wm.ClientWidth(), -1);
        FormPlaceRule::Form f = form(QSize());
        f.thickness = QMargins(1, 24, 1, 1);
        // Even on a scale-200 monitor, the width of 700 is used as stored: Scale 0 means the size
        // is already in that monitor's pixels. exact is expected to be set, and the record keeps
        // Scale 0.
        const FormPlaceRule::Decision d = FormPlaceRule::Decide(wm.Figures(), screens({QRect(0, 0, 4000, 3000)}, 200), f);
        QCOMPARE(d.frameScreen.width(), 700);
        QVERIFY(d.exact);
        QCOMPARE(wm.Scale(), 0);
    }

    // Taken at one scale, applied on a monitor of another: the client area
    // keeps its size in the program's pixels, the frame (2 x 25 screen
    // pixels here) its thickness.
    void toScale_data()
    {
        // Each row gives the record's scale, the monitor's scale, the stored frame size and the
        // expected frame size.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("scaled");
        QTest::newRow("same scale") << 200 << 200 << QSize(1518, 1079) << QSize(1518, 1079);
        // Worked through: 1518 x 1079 minus a frame of 2 x 25 leaves a client of 1516 x 1054.
        // Halving gives 758 x 527, and adding the frame back gives 760 x 552.
        QTest::newRow("2 to 1") << 200 << 100 << QSize(1518, 1079) << QSize(760, 552);
        QTest::newRow("1 to 2") << 100 << 200 << QSize(760, 552) << QSize(1518, 1079);
        // A client of 758 x 527 times 1.5 is 1137 x 790.5; with the frame that becomes 1139 x 816,
        // with the half rounded up.
        QTest::newRow("1 to 1.5") << 100 << 150 << QSize(760, 552) << QSize(1139, 816);
        // A client of 950 x 781 divided by 1.25 is 760 x 624.8, which gives 762 x 650 with the
        // frame.
        QTest::newRow("1.25 to 1") << 125 << 100 << QSize(952, 806) << QSize(762, 650);
        // A scale of 0 on either side means there is nothing to convert from or to, so the size
        // passes through unchanged.
        QTest::newRow("not known: kept") << 0 << 200 << QSize(760, 552) << QSize(760, 552);
        QTest::newRow("no scale to take: kept") << 200 << 0 << QSize(760, 552) << QSize(760, 552);
        // None stored: the default (480 x 360) at any scale.
        QTest::newRow("no size: kept") << 200 << 100 << QSize(-1, -1) << QSize(480, 360);
    }
    void toScale()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QSize, size);
        QFETCH(QSize, scaled);
        // The corner at 1500, 20 lies well inside the 5000 x 5000 monitor, so only the size can
        // change between rows.
        TzyWM wm;
        wm.SetLeft(1500);
        wm.SetTop(20);
        wm.SetWidth(size.width());
        wm.SetHeight(size.height());
        wm.SetScale(from);
        wm.SetDefaultWidth(480);
        wm.SetDefaultHeight(360);
        FormPlaceRule::Form f = form(QSize());
        f.thickness = QMargins(1, 24, 1, 1); // 2 x 25
        const FormPlaceRule::Decision d = FormPlaceRule::Decide(wm.Figures(), screens({QRect(0, 0, 5000, 5000)}, to), f);
        QCOMPARE(d.frameScreen.size(), scaled);
        QCOMPARE(d.frameScreen.topLeft(), QPoint(1500, 20));
        // The record itself is left as it was.
        QCOMPARE(wm.Scale(), from);
        QCOMPARE(wm.Width(), size.width());
    }

    // Record 2 gets a string where an integer belongs, after all six records were saved with known
    // Left and Width values.
    void wrongTypedValueKeepsTheOthers()
    {
        {
            auto wms = sixRecords();
            for (int n = 1; n <= 6; ++n) {
                wms->getItems(n).SetLeft(n);
                wms->getItems(n).SetWidth(400);
            }
            QVERIFY(wms->SaveAll());
        }
        REG_Utils::WriteString(CU, QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs\\WM_2"),
                               QStringLiteral("Left"), QStringLiteral("wide"));
        auto wms = sixRecords();
        // Load reports failure and raises exactly one prompt, naming the store file. Only the bad
        // value falls back to -1: record 2 keeps its Width and the other records keep their Left.
        QVERIFY(!wms->Load());
        QCOMPARE(m_rec.requests.size(), 1);
        QCOMPARE(m_rec.requests[0].lines.first(), QStringLiteral(" Unable to read from the settings file %1. ").arg(platform::userStoreFile()));
        QCOMPARE(wms->getItems(2).Left(), -1);
        QCOMPARE(wms->getItems(2).Width(), 400);
        for (int n : {1, 3, 4, 5, 6})
            QCOMPARE(wms->getItems(n).Left(), n);
    }

    // Validate maps a negative position or height to -1, a window size outside its range to 0, a
    // negative scale to 0, and a negative client width to -1. It keeps a small positive width such
    // as 12 and a valid client height.
    void validateRepairsNonsense()
    {
        auto wms = sixRecords();
        TzyWM& wm = wms->getItems(4);
        wm.SetLeft(-7);
        wm.SetTop(-1);
        wm.SetHeight(-2);
        wm.SetWidth(12);
        wm.SetWindowSize(5);
        wm.SetScale(-100);
        wm.SetClientWidth(-5);
        wm.SetClientHeight(300);
        wms->Validate();
        QCOMPARE(wm.Left(), -1);
        QCOMPARE(wm.Top(), -1);
        QCOMPARE(wm.Height(), -1);
        QCOMPARE(wm.Width(), 12);
        QCOMPARE(wm.WindowSize(), 0);
        QCOMPARE(wm.Scale(), 0);
        QCOMPARE(wm.ClientWidth(), -1);
        QCOMPARE(wm.ClientHeight(), 300);
    }

    void applyToForm_data()
    {
        // Each row gives the stored values, the form's minimum size and the frame rectangle
        // expected on kArea, which is 100, 50, 800 x 600.
        QTest::addColumn<QList<int>>("stored"); // left, top, width, height; -1 not stored
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        const QSize min(200, 150);
        // Default 480 x 360, centred on the work area.
        QTest::newRow("first run") << QList<int>{-1, -1, -1, -1} << min << QRect(260, 170, 480, 360);
        QTest::newRow("stored") << QList<int>{150, 60, 500, 400} << min << QRect(150, 60, 500, 400);
        // With a size but no position, the stored size is centred: 100 + 100 = 200 and 50 + 50 =
        // 100.
        QTest::newRow("stored size, no position") << QList<int>{-1, -1, 600, 500} << min << QRect(200, 100, 600, 500);
        // A form past the right edge is pulled back so its right side meets 900, giving 900 - 400
        // = 500. The same happens below: 650 - 300 = 350.
        QTest::newRow("right of the screen") << QList<int>{2000, 100, 400, 300} << min << QRect(500, 100, 400, 300);
        QTest::newRow("below the screen") << QList<int>{300, 5000, 400, 300} << min << QRect(300, 350, 400, 300);
        QTest::newRow("left of and above the work area") << QList<int>{0, 0, 400, 300} << min << QRect(100, 50, 400, 300);
        // Too large a size is cut to the work area; too small a size grows to the minimum of 200 x
        // 150.
        QTest::newRow("larger than the work area") << QList<int>{120, 60, 3000, 2000} << min << QRect(100, 50, 800, 600);
        QTest::newRow("smaller than the minimum") << QList<int>{120, 60, 50, 40} << min << QRect(120, 60, 200, 150);
        // When the minimum is larger than the work area, the work area wins and the form fills it.
        QTest::newRow("minimum beyond the work area") << QList<int>{-1, -1, -1, -1} << QSize(900, 700) << QRect(100, 50, 800, 600);
    }
    void applyToForm()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        TzyWM wm;
        wm.SetDefaultWidth(480);
        wm.SetDefaultHeight(360);
        wm.SetLeft(stored[0]);
        wm.SetTop(stored[1]);
        wm.SetWidth(stored[2]);
        wm.SetHeight(stored[3]);
        // The work area is given as the only screen, and the form has no frame of its own, so the
        // frame rectangle equals the client rectangle.
        const FormPlaceRule::Decision p = wm.ApplyToForm(screens({kArea}), form(minimum));
        QCOMPARE(p.frameScreen, expected);
        QVERIFY(!p.maximised);
    }

    void applyWithoutSizeKeepsTheCornerOnScreen()
    {
        TzyWM wm;
        wm.SetLeft(600);
        wm.SetTop(400);
        // With applySize false, the client size of 1000 x 900 is used as is, even though it
        // exceeds the area. Only the corner at 600, 400 moves, and it lands on the area's corner
        // at 100, 50.
        const FormPlaceRule::Decision p = wm.ApplyToForm(screens({kArea}), form(QSize(), false, QSize(1000, 900)));
        QCOMPARE(p.frameScreen, QRect(100, 50, 1000, 900));
    }

    void pendingResetCentresOnce()
    {
        TzyWM wm;
        wm.SetDefaultWidth(400);
        wm.SetDefaultHeight(200);
        wm.SetLeft(110);
        wm.SetTop(60);
        wm.SetFormPositionReset(true);
        // A pending reset ignores the stored corner and centres the default: 100 + (800 - 400) / 2
        // = 300 and 50 + (600 - 200) / 2 = 250.
        QCOMPARE(wm.ApplyToForm(screens({kArea}), form(QSize())).frameScreen, QRect(300, 250, 400, 200));
        // Applying consumes the reset: the flag is cleared and the position is dropped, so the
        // next run uses wherever the form is then.
        QVERIFY(!wm.FormPositionReset());
        QCOMPARE(wm.Left(), -1);
    }

    // Closed while maximised: the normal bounds and WindowSize 1 are kept,
    // and the form opens maximised over those bounds.
    void maximisedFormRoundTrip()
    {
        TzyWM wm;
        // The rectangle passed with the Maximised state is kept as the normal bounds, and the
        // window size becomes 1.
        wm.ReadFromForm(QRect(150, 80, 500, 400), FormState::Maximised, std::nullopt, QSize(100, 100), true,
                        screens({kArea}));
        QCOMPARE(wm.WindowSize(), 1);
        const FormPlaceRule::Decision p = wm.ApplyToForm(screens({kArea}), form(QSize(100, 100)));
        QVERIFY(p.maximised);
        QCOMPARE(p.frameScreen, QRect(150, 80, 500, 400));
    }

    // Which monitor a rectangle stands on: two side by side, the primary
    // 1280 x 1024 at the left, 1920 x 1080 right of it.
    void monitorOf_data()
    {
        // Each row gives a rectangle, the monitors' work areas in order, and the index expected
        // from platform::monitorOf.
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<int>("monitor");
        const QList<QRect> two{kPrimary, kSecond};
        QTest::newRow("on the primary") << QRect(100, 100, 600, 500) << two << 0;
        QTest::newRow("on the second") << QRect(1790, 287, 700, 600) << two << 1;
        // Of 1000..1700, 420 pixels lie on the second monitor against 280 on the primary.
        QTest::newRow("straddling, most on the second") << QRect(1000, 287, 700, 600) << two << 1;
        QTest::newRow("straddling, most on the primary") << QRect(900, 100, 600, 500) << two << 0;
        // 980..1580 overlaps each monitor by 300 pixels; the tie goes to index 0.
        QTest::newRow("halves: the primary") << QRect(980, 100, 600, 500) << two << 0;
        // Here the expected monitor is also the nearer one: 6 pixels below the primary against 580
        // pixels left of the second. Likewise, a rectangle at 4000 is expected on the second
        // monitor, the closer one.
        QTest::newRow("below the primary, on neither") << QRect(100, 1030, 600, 40) << two << 0;
        QTest::newRow("right of both") << QRect(4000, 100, 600, 500) << two << 1;
        QTest::newRow("empty") << QRect() << two << 0;
        QTest::newRow("the second gone") << QRect(1790, 287, 700, 600) << QList<QRect>{kPrimary} << 0;
        // With no monitors at all, the result is -1 rather than an index.
        QTest::newRow("no monitor") << QRect(0, 0, 10, 10) << QList<QRect>{} << -1;
    }
    void monitorOf()
    {
        QFETCH(QRect, rect);
        QFETCH(QList<QRect>, areas);
        QFETCH(int, monitor);
        QCOMPARE(int(platform::monitorOf(rect, areas)), monitor);
    }

    // A stored place keeps to the work area of the monitor it stands on;
    // none, or a pending reset, centres the form on the primary.
    void applyOnTwoMonitors_data()
    {
        // Each row gives the stored values, whether a reset is pending, the monitors and the
        // expected frame.
        QTest::addColumn<QList<int>>("stored"); // left, top, width, height, window size
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> two{kPrimary, kSecond};
        QTest::newRow("on the second") << QList<int>{1790, 287, 700, 600, 0} << false << two << QRect(1790, 287, 700, 600);
        QTest::newRow("maximised on the second") << QList<int>{1790, 287, 700, 600, 1} << false << two
                                                 << QRect(1790, 287, 700, 600);
        QTest::newRow("larger than the primary, on the second") << QList<int>{1300, 10, 1500, 1050, 0} << false << two
                                                                << QRect(1300, 10, 1500, 1050);
        // Too large for its monitor, the form is cut to the second monitor's whole area, at 1280,
        // 0.
        QTest::newRow("larger than the second") << QList<int>{1400, 0, 2500, 1200, 0} << false << two
                                                << QRect(1280, 0, 1920, 1080);
        // Mostly on the second monitor, the form is moved right to start at 1280. Mostly on the
        // primary, it is moved left so its right edge meets 1280: 1280 - 600 = 680.
        QTest::newRow("straddling, whole on the second") << QList<int>{1000, 287, 700, 600, 0} << false << two
                                                         << QRect(1280, 287, 700, 600);
        QTest::newRow("straddling, whole on the primary") << QList<int>{900, 100, 600, 500, 0} << false << two
                                                          << QRect(680, 100, 600, 500);
        // Once the second monitor is gone, the form moves onto the primary with its right edge at
        // 1280: 1280 - 700 = 580.
        QTest::newRow("the second gone") << QList<int>{1790, 287, 700, 600, 0} << false << QList<QRect>{kPrimary}
                                         << QRect(580, 287, 700, 600);
        // Centred on the primary: (1280 - 480) / 2 = 400 and (1024 - 360) / 2 = 332. A reset
        // centres the stored 700 x 600 the same way, at 290, 212.
        QTest::newRow("first start") << QList<int>{-1, -1, -1, -1, 0} << false << two << QRect(400, 332, 480, 360);
        QTest::newRow("reset") << QList<int>{1790, 287, 700, 600, 0} << true << two << QRect(290, 212, 700, 600);
    }
    void applyOnTwoMonitors()
    {
        QFETCH(QList<int>, stored);
        QFETCH(bool, reset);
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, expected);
        TzyWM wm;
        wm.SetDefaultWidth(480);
        wm.SetDefaultHeight(360);
        wm.SetLeft(stored[0]);
        wm.SetTop(stored[1]);
        wm.SetWidth(stored[2]);
        wm.SetHeight(stored[3]);
        wm.SetWindowSize(stored[4]);
        wm.SetFormPositionReset(reset);
        const FormPlaceRule::Decision p = wm.ApplyToForm(screens(areas), form(QSize(200, 150)));
        QCOMPARE(p.frameScreen, expected);
        // The maximised flag follows window size 1 in every row, whichever monitor the form ends
        // on.
        QCOMPARE(p.maximised, stored[4] == 1);
    }

    // With no place of its own a form is centred on its owner's monitor,
    // cut to its work area; a place of its own and a pending reset (the
    // primary's) win over the owner's.
    void applyOnTheOwnersMonitor_data()
    {
        // Each row gives the stored values, whether a reset is pending, the owner's work area and
        // the expected frame.
        QTest::addColumn<QList<int>>("stored"); // left, top, width, height
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QRect>("owner"); // the owner's work area, none without owner
        QTest::addColumn<QRect>("expected");
        const QList<int> none{-1, -1, -1, -1};
        // Centred on the second monitor: 1280 + (1920 - 480) / 2 = 2000 and (1080 - 360) / 2 =
        // 360.
        QTest::newRow("owner on the second") << none << false << kSecond << QRect(2000, 360, 480, 360);
        QTest::newRow("owner on the primary") << none << false << kPrimary << QRect(400, 332, 480, 360);
        QTest::newRow("no owner") << none << false << QRect() << QRect(400, 332, 480, 360);
        QTest::newRow("larger than the owner's monitor") << QList<int>{-1, -1, 2500, 1200} << false << kSecond
                                                         << QRect(1280, 0, 1920, 1080);
        QTest::newRow("a place of its own") << QList<int>{100, 100, 700, 600} << false << kSecond
                                            << QRect(100, 100, 700, 600);
        QTest::newRow("reset pending") << QList<int>{1790, 287, 700, 600} << true << kSecond
                                       << QRect(290, 212, 700, 600);
    }
    void applyOnTheOwnersMonitor()
    {
        QFETCH(QList<int>, stored);
        QFETCH(bool, reset);
        QFETCH(QRect, owner);
        QFETCH(QRect, expected);
        const QList<QRect> two{kPrimary, kSecond};
        TzyWM wm;
        wm.SetDefaultWidth(480);
        wm.SetDefaultHeight(360);
        wm.SetLeft(stored[0]);
        wm.SetTop(stored[1]);
        wm.SetWidth(stored[2]);
        wm.SetHeight(stored[3]);
        wm.SetFormPositionReset(reset);
        // HasPosition is expected to be true only when a left is stored and no reset is pending.
        QCOMPARE(wm.HasPosition(), stored[0] >= 0 && !reset);
        // Finds the owner's monitor by its rectangle; an empty rectangle stands for a form with no
        // owner, passed as -1.
        const qsizetype ownerMonitor = owner.isEmpty() ? -1 : two.indexOf(owner);
        const FormPlaceRule::Decision p = wm.ApplyToForm(screens(two), form(QSize(200, 150), true, {}, ownerMonitor));
        // Checks that the returned monitor index actually holds the frame, not only that the frame
        // matches.
        QVERIFY(two[p.monitor].contains(expected));
        QCOMPARE(p.frameScreen, expected);
        // Consumed: the form keeps where it was put from then on.
        QVERIFY(!wm.FormPositionReset());
    }

    // Read on the second monitor, a size larger than the primary is kept;
    // a reset centres on the primary whichever monitor the form was on.
    void readAndResetOnTwoMonitors()
    {
        const QList<QRect> two{kPrimary, kSecond};
        TzyWM wm;
        wm.SetDefaultWidth(480);
        wm.SetDefaultHeight(360);
        // Read at scale 200 on the second monitor, the 1500 x 1050 bounds are kept whole, although
        // they are larger than the primary.
        wm.ReadFromForm(QRect(1300, 10, 1500, 1050), FormState::Maximised, std::nullopt, QSize(100, 75), true,
                        screens(two, 200));
        QCOMPARE(QRect(wm.Left(), wm.Top(), wm.Width(), wm.Height()), QRect(1300, 10, 1500, 1050));
        QCOMPARE(wm.WindowSize(), 1);
        QCOMPARE(wm.Scale(), 200);
        // The reset centres the 480 x 360 default on the primary at 400, 332, wherever the form
        // was before.
        const FormPlacement p = wm.ResetForm(QSize(1500, 1050), true, screens(two, 200));
        QCOMPARE(p.bounds, QRect(400, 332, 480, 360));
        // The defaults are the primary's pixels.
        QCOMPARE(wm.Scale(), 0);
    }

    void readFromForm_data()
    {
        // Each row gives the form state, whether the form was maximised before, its bounds, and
        // the expected window size and stored rectangle.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("wasMaximised");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<int>("windowSize");
        QTest::addColumn<QRect>("stored");
        QTest::newRow("normal") << int(FormState::Normal) << false << QRect(120, 70, 500, 400) << 0 << QRect(120, 70, 500, 400);
        // A minimised form keeps the window size it had before: 1 only when it was maximised.
        QTest::newRow("minimised from maximised") << int(FormState::Minimised) << true << QRect(120, 70, 500, 400) << 1 << QRect(120, 70, 500, 400);
        QTest::newRow("minimised from normal") << int(FormState::Minimised) << false << QRect(120, 70, 500, 400) << 0 << QRect(120, 70, 500, 400);
        // A negative corner is stored as 0, 0, not as the work area's corner.
        QTest::newRow("negative corner") << int(FormState::Normal) << false << QRect(-30, -5, 500, 400) << 0 << QRect(0, 0, 500, 400);
        // A width of 5000 is cut to the work area's 800, and a height of 10 grows to the minimum
        // of 150.
        QTest::newRow("too large, too small") << int(FormState::Normal) << false << QRect(120, 70, 5000, 10) << 0 << QRect(120, 70, 800, 150);
    }
    void readFromForm()
    {
        QFETCH(int, state);
        QFETCH(bool, wasMaximised);
        QFETCH(QRect, bounds);
        QFETCH(int, windowSize);
        QFETCH(QRect, stored);
        TzyWM wm;
        wm.SetWasMaximised(wasMaximised);
        wm.ReadFromForm(bounds, FormState(state), std::nullopt, QSize(200, 150), true, screens({kArea}));
        QCOMPARE(wm.WindowSize(), windowSize);
        QCOMPARE(QRect(wm.Left(), wm.Top(), wm.Width(), wm.Height()), stored);
    }

    void readWithoutSizeTakesOnlyThePosition()
    {
        TzyWM wm;
        // With applySize false only the corner is stored: the size stays -1 and the window size
        // stays 0, even though the state is Maximised.
        wm.ReadFromForm(QRect(130, 90, 500, 400), FormState::Maximised, std::nullopt, QSize(), false, screens({kArea}));
        QCOMPARE(wm.Left(), 130);
        QCOMPARE(wm.Top(), 90);
        QCOMPARE(wm.Width(), -1);
        QCOMPARE(wm.WindowSize(), 0);
    }

    void resetFormCentresAtDefaultSize()
    {
        TzyWM wm;
        wm.SetDefaultWidth(480);
        wm.SetDefaultHeight(360);
        wm.SetWindowSize(1);
        wm.SetWidth(700);
        // The default 480 x 360 replaces the stored width of 700 and the maximised state. The
        // centred corner at 260, 170 is written back into the record, and the reset flag is set
        // for the next apply.
        const FormPlacement p = wm.ResetForm(QSize(700, 500), true, screens({kArea}));
        QCOMPARE(p.bounds, QRect(260, 170, 480, 360));
        QVERIFY(!p.maximised);
        QCOMPARE(wm.WindowSize(), 0);
        QCOMPARE(wm.Width(), 480);
        QCOMPARE(wm.Left(), 260);
        QVERIFY(wm.FormPositionReset());
        // With applySize false, the given 200 x 100 is centred as is: 100 + 300 = 400 and 50 + 250
        // = 300.
        QCOMPARE(wm.ResetForm(QSize(200, 100), false, screens({kArea})).bounds, QRect(400, 300, 200, 100));
    }

    void badIndexesAreReported()
    {
        auto wms = sixRecords();
        // Index 0 is outside the records. The test expects the value set through it to read back
        // through index 7, with a single report in all after both calls.
        wms->getItems(0).SetLeft(77);
        QCOMPARE(wms->getItems(7).Left(), 77);
        QCOMPARE(m_indexErrors.size(), 1);
        QVERIFY(m_indexErrors[0].startsWith(QStringLiteral("WM.getItems Index is invalid.")));
        // Slot 0 belongs to no form: nothing is written for it.
        QVERIFY(!wms->SaveItem(0));
        QCOMPARE(m_indexErrors.size(), 2);
        QVERIFY(!REG_Utils::ValueExists(CU, wms->ItemKey(0), QStringLiteral("Left")));
        QVERIFY(wms->SaveItem(6));
        QVERIFY(REG_Utils::ValueExists(CU, wms->ItemKey(6), QStringLiteral("Left")));
    }

    void failedSaveIsReported()
    {
        // A store that holds no keys, reads nothing and refuses every write with a RegistryError.
        class Refusing : public platform::IKeyStore {
        public:
            bool keyExists(platform::RootKey, const QString&) override { return false; }
            platform::RegValue read(platform::RootKey, const QString&, const QString&) override { return {}; }
            void write(platform::RootKey, const QString&, const QString&, const platform::RegValue&) override
            {
                throw platform::RegistryError("Access is denied.");
            }
        } refusing;
        platform::setKeyStore(&refusing);
        auto wms = sixRecords();
        const bool saved = wms->SaveAll();
        // The real store is restored before the checks, because a failing QVERIFY returns early
        // and would otherwise leave the refusing store installed for later tests.
        platform::setKeyStore(nullptr);
        QVERIFY(!saved);
        QCOMPARE(m_rec.requests.size(), 1);
        // The failure becomes one prompt: the store file's name, a hint about write access, and
        // the error text from the exception.
        QCOMPARE(m_rec.requests[0].lines,
                 QStringList({QStringLiteral(" Unable to write to the settings file %1. ").arg(platform::userStoreFile()), "",
                              " Please ensure the file and its folder can be written. ", "",
                              " Details: Access is denied. "}));
    }

private:
    // The prompter that init installs; it lives as long as the test object.
    Recorder m_rec;
    QStringList m_indexErrors;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestWM)
#include "tst_wm.moc"
