// A Process on the in-memory spreadsheet server under the light palette and
// under a dark one: the Project Summary the run fills reads in every cell on
// the dark desktop (its own fills kept, their text readable on them; the
// other cells in the palette's colours, red figures still red), and the
// Output File is the same whichever palette the desktop has.
#include "DarkPalette.h"
#include "FakeRunEnv.h"
#include "Progress.h"
#include "ReadableProbe.h"
#include "UF_Summary.h"
#include "zyGrid.h"

#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Everything a workbook holds that the run writes: values, shown texts and
// colours, sheet by sheet.
QStringList Dump(FakeWorkbook& wb)
{
    QStringList out;
    for (const FakeSheet& ws : wb.sheets) {
        out << QStringLiteral("sheet ") + ws.name;
        for (auto it = ws.values.begin(); it != ws.values.end(); ++it)
            out << QStringLiteral("%1,%2 %3 %4 %5")
                       .arg(it.key().first)
                       .arg(it.key().second)
                       .arg(int(it.value().kind))
                       .arg(it.value().number, 0, 'g', 17)
                       .arg(it.value().text);
        for (auto it = ws.texts.begin(); it != ws.texts.end(); ++it)
            out << QStringLiteral("%1,%2 shown %3").arg(it.key().first).arg(it.key().second).arg(it.value());
        QStringList colours;
        for (auto it = ws.fontColors.begin(); it != ws.fontColors.end(); ++it)
            colours << QStringLiteral("font %1 %2").arg(it.key()).arg(it.value(), 6, 16, QLatin1Char('0'));
        for (auto it = ws.interiorColors.begin(); it != ws.interiorColors.end(); ++it)
            colours << QStringLiteral("fill %1 %2").arg(it.key()).arg(it.value(), 6, 16, QLatin1Char('0'));
        colours.sort();
        out << colours;
    }
    return out;
}

struct Run {
    ReadableProbe::Places summary;
    QStringList output;
    int redFigures = 0;
};

} // namespace

class TstDarkProcess : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeRunEnv::Fixture> m_env;
    std::shared_ptr<FakeOffice> m_office;
    formskit::Prompter* m_prompter = nullptr;
    QTemporaryDir m_tmp;
    MemoryProgress m_progress;

    Run runUnder(const QPalette& palette, const QString& name)
    {
        Run r;
        // A server holding the schedule and the template as a user starts with.
        m_office = FakeRunEnv::FreshOffice();
        const QString plan = QStringLiteral("/data/plan.xlsx");
        MakeFakeSchedule(m_office->addWorkbook(plan).addSheet(QStringLiteral("Tasks")), 60, 50);
        QApplication::setPalette(palette);
        const QString of = m_tmp.filePath(name + QStringLiteral(".xlsx"));
        FakeRunEnv::Define(plan, of, 30);
        SDs->getItems(SDs->ActiveSD()).PD.SetProjectTitle(QStringLiteral("Harbour Works"));
        TUF_Summary summary;
        Process = std::make_unique<TzyProcess>();
        Process->SetSummaryGrid(&summary.SummaryGrid());
        Process->SetShowOpenOutputFile([&summary] { summary.ShowOpenOutputFile(); });
        const bool ok = Process->Process(SDs->ActiveSD());
        Process->SetSummaryGrid(nullptr);
        if (!ok || !m_office->files.contains(of))
            return r;
        summary.show();
        QCoreApplication::processEvents();
        ReadableProbe::AddGrid(r.summary, QStringLiteral("summary"), *summary.SG_ProjectSummary());
        summary.hide();
        r.output = Dump(m_office->files[of]);
        // The figures the run shows red: slippage, growth, late tasks.
        const TzyGrid& g = *summary.SG_ProjectSummary();
        for (int i = 1; i <= RFs_PS->Count(); ++i) {
            const TzyRF& rf = RFs_PS->getItems(i);
            const QColor fg = g.GetCellPaintFontColor(rf.Col(), rf.Row());
            if (!zyReadable::IsNeutral(fg) && (fg.hslHue() <= 10 || fg.hslHue() >= 350))
                ++r.redFigures;
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<FakeRunEnv::Fixture>();
        m_prompter = new formskit::Prompter;
        Progress::setForm(&m_progress);
        Progress::setPump([] {});
        Progress::setFormatSources([] { return Process->StepFmt; }, [] { return Process->NoStepFmt; });
        UP->SetPromptOnProcess(false);
    }
    void cleanupTestCase()
    {
        Progress::setForm(nullptr);
        delete m_prompter;
        m_env.reset();
    }

    void summaryReadsAndOutputIsTheSame()
    {
        const Run light = runUnder(QApplication::style()->standardPalette(), QStringLiteral("light"));
        const Run dark = runUnder(DarkPalette::Make(), QStringLiteral("dark"));
        QVERIFY2(!light.output.isEmpty(), qPrintable(m_prompter->requests.empty()
                                                         ? QString()
                                                         : m_prompter->requests.front().lines.join(' ')));
        QVERIFY(!dark.output.isEmpty());

        // The Output File: the same, colour by colour.
        QCOMPARE(dark.output, light.output);

        // Every cell the run filled reads on the dark desktop; the report's
        // own colour pairs are as they are under the light palette.
        QCOMPARE(dark.summary.keys(), light.summary.keys());
        QVERIFY(dark.summary.size() > 60);
        QStringList faults;
        for (auto it = dark.summary.begin(); it != dark.summary.end(); ++it) {
            const ReadableProbe::Place& p = it.value();
            const ReadableProbe::Place& l = light.summary[it.key()];
            double needed = p.minimum;
            if (l.fg == p.fg && l.bg == p.bg)
                needed = std::min(needed, zyReadable::Contrast(l.fg, l.bg));
            if (zyReadable::Contrast(p.fg, p.bg) < needed - 1e-9)
                faults << QStringLiteral("%1 \"%2\": %3 on %4").arg(it.key(), p.text, p.fg.name(), p.bg.name());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Red figures stay red, as many as in light.
        QVERIFY(light.redFigures > 0);
        QCOMPARE(dark.redFigures, light.redFigures);
    }
};

QTEST_MAIN(TstDarkProcess)
#include "tst_dark_process.moc"
