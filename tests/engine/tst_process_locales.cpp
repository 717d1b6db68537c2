// Whole runs against a real, private, headless LibreOffice under the locale a
// user works in (LANG and LC_ALL set for the process; one run of this
// executable per locale): a Data Source File whose dates and man hours are
// kept as text, written as users there write them, gives the Project
// Summary's true dates and totals, and no notice.
#include "LoBackend.h"
#include "LoOffice.h"
#include "LoText.h"
#include "LoUno.h"
#include "RF_PS_Consts.h"
#include "Utils.h"
#include "WorkbookMaker.h"
#include "tst_process_fixture.h"
#include "tst_process_office_fixture.h"
#include "zyProcess.h"
#include "zyRF.h"
#include "zyXL.h"

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

namespace {

QString SourceDir()
{
    return qEnvironmentVariable("ZOL_SOURCE_DIR", QStringLiteral(ZOL_TEST_SOURCE_DIR));
}

double Day(int y, int m, int d)
{
    return double(Utils::DayNumber(QDate(y, m, d)));
}

// Project Summary fields (1-based, as the report table lists them).
constexpr int kValidBL = 14, kValidACT = 16, kInvalidBL = 20, kInvalidACT = 22;
constexpr int kStartBL = 26, kStartACT = 28, kFinishBL = 32, kFinishACT = 34;
constexpr int kMHTotalBL = 44, kMHTotalACT = 46;

} // namespace

class TstProcessLocales : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    std::unique_ptr<lo::Backend> inspector; // makes and reads the workbooks
    pfx::Recorder dlg;
    pfx::CancellingProgress progress;
    QString dir, tpl, locale;

    Reference<frame::XDesktop2> desktop() { return inspector->server()->desktop(); }

    // The Data Source File: columns as the run fixture maps them (A task,
    // B BL start, C BL finish, D BL MH, E BL cost, F start, G finish, H MH,
    // I cost, J % complete, K area), dates and man hours as text cells.
    void makeDsf(const QString& path, const QList<QStringList>& tasks)
    {
        lo::NewWorkbook b(desktop());
        auto ws = b.addSheet(QStringLiteral("Tasks"));
        const QStringList head{"Task", "Baseline Start", "Baseline Finish", "Baseline Man Hours", "Baseline Cost",
                               "Start", "Finish", "Man Hours", "Cost", "% Complete", "Area"};
        Sequence<Sequence<Any>> rows(tasks.size() + 1);
        auto* out = rows.getArray();
        const auto put = [](Sequence<Any>& row, const QStringList& cells, bool numbers) {
            row.realloc(cells.size());
            for (int c = 0; c < cells.size(); ++c) {
                // Costs and % Complete are number cells; the rest stays text.
                if (numbers && (c == 4 || c == 8 || c == 9))
                    row.getArray()[c] <<= cells[c].toDouble();
                else
                    row.getArray()[c] <<= lo::toOU(cells[c]);
            }
        };
        put(out[0], head, false);
        for (int t = 0; t < tasks.size(); ++t)
            put(out[t + 1], tasks[t], true);
        const QString range = QStringLiteral("A1:K%1").arg(tasks.size() + 1);
        Reference<sheet::XCellRangeData>(ws->getCellRangeByName(lo::toOU(range)), UNO_QUERY_THROW)->setDataArray(rows);
        // The office keeps them as the texts they are.
        for (const char* a1 : {"B2", "C3", "D2", "H2"}) {
            auto cell = ws->getCellRangeByName(OUString::createFromAscii(a1))->getCellByPosition(0, 0);
            QCOMPARE(cell->getType(), table::CellContentType_TEXT);
        }
        lo::storeTo(b.doc, path, lo::filterForFile(path), QString());
    }

private slots:
    void initTestCase()
    {
        locale = qEnvironmentVariable("ZOL_TEST_LOCALE");
        QCOMPARE(QLocale::system().name(), locale);
        pfx::InstallRunHarness(progress, dlg);
        QVERIFY(tmp.isValid());
        dir = tmp.path();
        inspector = pfx::StartOfficeRuns(dir);
        tpl = dir + "/Tarvo_ZOL_Lumo_Template.xlsx";
        QVERIFY(QFile::copy(SourceDir() + "/resources/templates/Tarvo_ZOL_Lumo_Template.xlsx", tpl));
        QFile::setPermissions(tpl, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir().mkpath(dir + "/out");
    }
    void cleanupTestCase()
    {
        pfx::RemoveRunHarness();
        if (inspector)
            inspector->quit();
        inspector.reset();
    }

    // Dates with two- and four-digit years, man hours grouped as the
    // locale groups them: in France by a space, plain or no-break.
    void textDatesAndHours()
    {
        const bool french = locale == QLatin1String("fr_FR");
        const QString blHours = french ? QStringLiteral("1 234,5") : QStringLiteral("1.234,5");
        const QString actHours = french ? QStringLiteral("1\u00A0000,25") : QStringLiteral("1.000,25");
        const QString dsf = dir + "/text-dates.xlsx";
        // Baseline 03-Mar-2014 to 14-Mar-2014, 1347 man hours; Actual
        // 05-Mar-2014 to 12-Mar-2014, 1080.25 man hours.
        makeDsf(dsf, {{"T1", "03.03.2014", "07.03.14", blHours, "12000", "05.03.14", "07.03.2014", actHours, "9000",
                       "1", "North"},
                      {"T2", "05.03.14", "14.03.2014", "112,5", "1500", "05.03.2014", "12.03.14", "80", "800", "0.5",
                       "North"}});
        const QString of = dir + "/out/Summary.xlsx";
        pfx::Options o;
        o.cutOff = Day(2014, 3, 14);
        const int sd = pfx::MakeDefinition({dsf, tpl, of}, o);
        XL = std::make_unique<TzyXL>();
        Process = std::make_unique<TzyProcess>();
        dlg.seen.clear();

        QVERIFY2(Process->Process(sd), qPrintable(dlg.ids().join(',')));
        // No notice: neither a Cut Off Date outside the project nor a curve
        // without valid tasks.
        QVERIFY2(dlg.seen.isEmpty(), qPrintable(dlg.ids().join(',') + u' ' +
                                                (dlg.seen.isEmpty() ? QString() : dlg.seen.last().lines.join('|'))));

        const auto rf = [](int i) -> const TzyRF& { return RFs_PS->getItems(i); };
        QCOMPARE(rf(kValidBL).IntValue(), 2);
        QCOMPARE(rf(kInvalidBL).IntValue(), 0);
        QCOMPARE(rf(kValidACT).IntValue(), 2);
        QCOMPARE(rf(kInvalidACT).IntValue(), 0);
        QCOMPARE(rf(kStartBL).DateValue(), Day(2014, 3, 3));
        QCOMPARE(rf(kFinishBL).DateValue(), Day(2014, 3, 14));
        QCOMPARE(rf(kStartACT).DateValue(), Day(2014, 3, 5));
        QCOMPARE(rf(kFinishACT).DateValue(), Day(2014, 3, 12));
        QCOMPARE(rf(kMHTotalBL).FloatValue(), 1347.0);
        QCOMPARE(rf(kMHTotalACT).FloatValue(), 1080.25);

        // The saved Project Summary holds the same.
        Reference<frame::XComponentLoader> loader(desktop(), UNO_QUERY_THROW);
        beans::PropertyValue hidden;
        hidden.Name = "Hidden";
        hidden.Value <<= true;
        auto doc = loader->loadComponentFromURL(lo::toOU(lo::fileUrl(of)), "_blank", 0, Sequence<beans::PropertyValue>(&hidden, 1));
        QVERIFY(doc.is());
        auto sheets = Reference<sheet::XSpreadsheetDocument>(doc, UNO_QUERY_THROW)->getSheets();
        Reference<sheet::XSpreadsheet> ps(sheets->getByName(lo::toOU(tmpl::kProjectSummaryWS)), UNO_QUERY_THROW);
        const auto value = [&](int i) {
            return ps->getCellRangeByName(lo::toOU(rf(i).CellRef()))->getCellByPosition(0, 0)->getValue();
        };
        const double start = value(kStartBL), finish = value(kFinishBL), blTotal = value(kMHTotalBL),
                     actTotal = value(kMHTotalACT);
        Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
        QCOMPARE(start, Day(2014, 3, 3));
        QCOMPARE(finish, Day(2014, 3, 14));
        QCOMPARE(blTotal, 1347.0);
        QCOMPARE(actTotal, 1080.25);
    }
};

QTEST_GUILESS_MAIN(TstProcessLocales)
#include "tst_process_locales.moc"
