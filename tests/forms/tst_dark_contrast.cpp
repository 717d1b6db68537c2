// Every form read on a dark desktop: each form is built under the light
// palette and under a dark one (Fusion with a dark palette; or, run with
// QT_QPA_PLATFORMTHEME=gtk3 and GTK_THEME=Adwaita:dark, the desktop's own
// theme on a private X display), and every text it draws must reach 4.5:1
// and every focus frame 3:1 against the colour under it. The report's own
// colour pairs in the Project Summary are a picture of the report, the same
// in both palettes, and are held to what they give under the light palette.
#include "DarkPalette.h"
#include "FormsTestKit.h"
#include "PagesTestKit.h"
#include "ReadableProbe.h"
#include "RF_PS_Consts.h"
#include "SummarySample.h"
#include "UF_About.h"
#include "UF_CfgErr.h"
#include "UF_Main.h"
#include "UF_MainFiles.h"
#include "UF_MainFilter.h"
#include "UF_MainMap.h"
#include "UF_Options.h"
#include "UF_Splash.h"
#include "UF_Summary.h"
#include "WmDisplay.h"
#include "Progress.h"
#include "zyGrid.h"
#include "zyRF.h"
#include "zyRH.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

using ReadableProbe::Places;

namespace {

bool UnderGtk() { return qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("gtk3"); }

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The data the pages show, as a user would have it half way through.
void FillDefinition()
{
    TzySD& sd = SDs->getItems(SDs->ActiveSD());
    sd.SCF.SetDataSourceFile(QStringLiteral("/data/Schedule.xlsx"));
    sd.SCO.SetGenerateBL(true);
    sd.SCO.SetGenerateACT(true);
    sd.SCO.SetGraphMH(true);
    const char* const cols[] = {"C", "", "F", "", "D", "C", "IW", "", "ab1"};
    for (int i = 1; i <= 9; ++i)
        sd.DSM.getItems(i).SetTaskFld(QString::fromLatin1(cols[i - 1]));
    sd.DSM.getItems(1).SetTaskFldDesc(QStringLiteral("Early Start"));
    sd.DSF.SetEnabled(true);
    if (sd.DSF.Count() == 0) {
        const int i = sd.DSF.Add();
        sd.DSF.getItems(i).SetTaskFld(QStringLiteral("B"));
        sd.DSF.getItems(i).SetTaskFldDesc(QStringLiteral("Discipline"));
        sd.DSF.getItems(i).SetFilterOperator(foEquals);
        sd.DSF.getItems(i).SetTaskFldValue(QStringLiteral("Civil"));
        const int j = sd.DSF.Add();
        sd.DSF.getItems(j).SetAndFlag(true);
        sd.DSF.getItems(j).SetTaskFld(QStringLiteral("H"));
        sd.DSF.getItems(j).SetFilterOperator(foIsBlank);
    }
}

// The places of every form in its main states under the palette in use.
Places CollectForms()
{
    Places all;
    auto add = [&all](const Places& p) {
        for (auto it = p.begin(); it != p.end(); ++it)
            all.insert(it.key(), it.value());
    };
    {
        TUF_Splash splash(0);
        splash.SetStatus(UIT(17));
        splash.show();
        Settle();
        add(ReadableProbe::Collect(&splash, QStringLiteral("splash")));
    }
    {
        TUF_Main form;
        form.resize(760, 640);
        form.show();
        for (int page = 0; page < 4; ++page) {
            form.GoToPage(page);
            Settle();
            // A grid's frame as the user sees it while working in it.
            for (TzyGrid* g : form.findChildren<TzyGrid*>())
                if (g->isVisible() && g->Enabled()) {
                    g->setFocus();
                    Settle();
                    add(ReadableProbe::Collect(&form, QStringLiteral("main%1focused").arg(page)));
                }
            add(ReadableProbe::Collect(&form, QStringLiteral("main%1").arg(page)));
        }
        // The preview's caption warns in red with neither quantity.
        TzySCO& sco = SDs->getItems(SDs->ActiveSD()).SCO;
        pageskit::SetOptions(form, true, true, false, false, false);
        form.GoToPage(1);
        Settle();
        add(ReadableProbe::Collect(&form, QStringLiteral("main1warns")));
        pageskit::SetOptions(form, sco.GenerateBL, sco.GenerateACT, false, true, false);
    }
    {
        TUF_Summary summary;
        summary.show();
        Settle();
        add(ReadableProbe::Collect(&summary, QStringLiteral("summary_empty")));
        SummarySample::Fill(summary);
        Settle();
        add(ReadableProbe::Collect(&summary, QStringLiteral("summary_filled")));
        summary.hide();
    }
    {
        TUF_About about;
        about.SetSources({[] { return UIT(1198); }, [] { return UIT(1185); }});
        about.Refresh();
        about.show();
        Settle();
        add(ReadableProbe::Collect(&about, QStringLiteral("about")));
        about.hide();
    }
    {
        TUF_Options options;
        options.SnapshotUP();
        options.show();
        Settle();
        add(ReadableProbe::Collect(&options, QStringLiteral("options")));
        options.hide();
    }
    {
        TUF_CfgErr cfgErr;
        DV->ClearCfgErrs();
        DV->AddCfgErr("S Curve Options", "Data Options", "Please select at least one Data Option.", "", 85, 612, 0);
        cfgErr.Populate(*DV);
        cfgErr.show();
        Settle();
        add(ReadableProbe::Collect(&cfgErr, QStringLiteral("cfgerr")));
        cfgErr.hide();
        DV->ClearCfgErrs();
    }
    return all;
}

// How far each pixel of a button's picture stands out from the button as it
// is painted: its contrast to the button's face beside the picture on the
// same line.
QList<double> PictureContrasts(QPushButton* b)
{
    const QImage shot = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize icon = b->iconSize();
    const QRect square(QPoint((shot.width() - icon.width()) / 2, (shot.height() - icon.height()) / 2), icon);
    QList<double> out;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        const QColor face = shot.pixelColor(square.left() - 4, y);
        for (int x = square.left(); x <= square.right(); ++x)
            out << zyReadable::Contrast(shot.pixelColor(x, y), face);
    }
    return out;
}

QString Describe(const QString& at, const ReadableProbe::Place& p)
{
    return QStringLiteral("%1 \"%2\": %3 on %4, %5:1")
        .arg(at, p.text.left(40), p.fg.name(), p.bg.name())
        .arg(zyReadable::Contrast(p.fg, p.bg), 0, 'f', 2);
}

} // namespace

class TstDarkContrast : public QObject {
    Q_OBJECT

    std::unique_ptr<formskit::Globals> m_globals;
    MemoryProgress m_progress;
    QPalette m_dark;
    QPalette m_lightPalette;
    Places m_light;
    Places m_darkPlaces;

private slots:
    void initTestCase()
    {
        // Under GTK the desktop's theme gives the dark palette; read it
        // before the fixed style replaces it.
        m_dark = UnderGtk() ? QApplication::palette() : DarkPalette::Make();
        if (UnderGtk())
            QVERIFY2(!zyReadable::IsLight(m_dark.color(QPalette::Window)), "GTK gave no dark palette");
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        formskit::FixLook();
        m_globals = std::make_unique<formskit::Globals>();
        platform::setWorkArea(QRect(0, 0, 1280, 1024));
        RHs_PS = std::make_unique<TzyRHs>();
        RFs_PS = std::make_unique<TzyRFs>();
        RF_PS_Consts::LoadRHs(*RHs_PS);
        RF_PS_Consts::LoadRFs(*RFs_PS);
        Progress::setForm(&m_progress);
        Progress::setPump([] {});
        FillDefinition();

        // Fusion's light palette (under GTK the style's own is the theme's).
        const QPalette light = UnderGtk() ? DarkPalette::Light() : QApplication::style()->standardPalette();
        QVERIFY(zyReadable::IsLightPalette(light));
        m_lightPalette = light;
        QApplication::setPalette(light);
        m_light = CollectForms();
        QApplication::setPalette(m_dark);
        m_darkPlaces = CollectForms();
    }
    void cleanupTestCase()
    {
        Progress::setForm(nullptr);
        RFs_PS.reset();
        RHs_PS.reset();
        m_globals.reset();
    }

    // The forms were looked at: the same places under both palettes, and
    // many of them.
    void sameFormsMeasured()
    {
        QVERIFY2(m_darkPlaces.size() > 300, qPrintable(QString::number(m_darkPlaces.size())));
        for (const char* form : {"splash", "main0", "main1", "main2", "main3", "summary_filled", "about", "options",
                                 "cfgerr"}) {
            const QString prefix = QLatin1String(form) + QLatin1Char('/');
            const auto has = [&](const Places& p) {
                return std::any_of(p.keyBegin(), p.keyEnd(), [&](const QString& k) { return k.startsWith(prefix); });
            };
            QVERIFY2(has(m_darkPlaces), form);
        }
        QCOMPARE(m_darkPlaces.keys(), m_light.keys());
        // The map grid's home, header and gutter texts, read from what the
        // grid painted.
        for (const char* cell : {"[home]", "[header 1]", "[gutter 1]"}) {
            const auto has = std::any_of(m_darkPlaces.keyBegin(), m_darkPlaces.keyEnd(), [&](const QString& k) {
                return k.startsWith(QLatin1String("main2/")) && k.endsWith(QLatin1String(cell));
            });
            QVERIFY2(has, cell);
        }
    }

    void everyPlaceReadsInDark()
    {
        QStringList faults;
        for (auto it = m_darkPlaces.begin(); it != m_darkPlaces.end(); ++it) {
            const ReadableProbe::Place& p = it.value();
            double needed = p.minimum;
            // The report's own pair, the same whatever the palette: held to
            // the light drawing.
            const auto light = m_light.find(it.key());
            if (light != m_light.end() && light->fg == p.fg && light->bg == p.bg)
                needed = std::min(needed, zyReadable::Contrast(light->fg, light->bg));
            if (zyReadable::Contrast(p.fg, p.bg) < needed - 1e-9)
                faults << Describe(it.key(), p);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" places:\n")
                                              + faults.mid(0, 40).join(QLatin1Char('\n'))));
    }

    // Every small picture button on page 0 and in the Options form, under the
    // light palette and under the dark one: enabled, its picture's strongest
    // pixel stands out 3:1 from the button (a near-white page on a light
    // button reads as greyed); disabled, the picture stands out less.
    void buttonPicturesStandOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void buttonPicturesStandOut()
    {
        QFETCH(bool, dark);
        QApplication::setPalette(dark ? m_dark : m_lightPalette);
        TUF_Main form;
        form.resize(760, 640);
        form.show();
        form.GoToPage(0);
        TUF_Options options;
        options.SnapshotUP();
        options.show();
        Settle();
        const TUF_MainFiles& p = *form.Files;
        const auto pictured = [](QWidget* in) {
            QList<QPushButton*> out;
            for (QPushButton* b : in->findChildren<QPushButton*>())
                if (!b->icon().isNull() && b->text().isEmpty())
                    out << b;
            return out;
        };
        const QList<QPushButton*> buttons = pictured(p.TS_SCF) + pictured(&options);
        for (QPushButton* b : {p.BBtn_SCF_DSF_DrivePathFilenameExtn_Open, p.BBtn_SCF_TF_DrivePathFileNameExtn_Default,
                               p.BBtn_SCF_TF_DrivePathFilenameExtn_Browse, p.BBtn_SCF_TF_DrivePathFilenameExtn_Open,
                               p.BBtn_SCF_OF_DrivePathFileNameExtn_Default, options.TemplateBrowseButton(),
                               options.TemplateOpenButton()})
            QVERIFY2(buttons.contains(b), qPrintable(b->objectName()));
        QStringList faults;
        for (QPushButton* b : buttons) {
            b->setEnabled(true);
            Settle();
            const QList<double> enabled = PictureContrasts(b);
            b->setEnabled(false);
            Settle();
            const QList<double> disabled = PictureContrasts(b);
            const QString at = b->objectName().isEmpty() ? QStringLiteral("options/") + b->toolTip().section(QLatin1Char('\n'), 0, 0)
                                                         : b->objectName();
            QCOMPARE(disabled.size(), enabled.size());
            const double most = *std::max_element(enabled.begin(), enabled.end());
            if (most < 3.0)
                faults << QStringLiteral("%1: strongest %2:1 enabled").arg(at).arg(most, 0, 'f', 2);
            // Pixel by pixel (a rounding's worth aside), and the strongest.
            int stronger = 0;
            for (qsizetype i = 0; i < enabled.size(); ++i)
                stronger += disabled[i] > enabled[i] + 0.05;
            const double mostDisabled = *std::max_element(disabled.begin(), disabled.end());
            if (stronger > 0 || mostDisabled >= most)
                faults << QStringLiteral("%1: %2 pixels stand out more disabled; strongest %3:1 enabled, %4:1 disabled")
                              .arg(at).arg(stronger).arg(most, 0, 'f', 2).arg(mostDisabled, 0, 'f', 2);
        }
        options.hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The meanings survive: a required label is still red, a red figure
    // still red, the link still blue, and none is the plain text colour.
    void meaningsKeepTheirHue()
    {
        const QColor text = m_dark.color(QPalette::Text);
        int reds = 0;
        for (auto it = m_darkPlaces.begin(); it != m_darkPlaces.end(); ++it) {
            const QColor fg = it.value().fg;
            if (!zyReadable::IsNeutral(fg) && (fg.hslHue() <= 10 || fg.hslHue() >= 350))
                ++reds;
        }
        // Page 0's required labels, the map's and filter's required headers
        // and rows, the summary's red figures.
        QVERIFY2(reds >= 10, qPrintable(QString::number(reds)));
        bool link = false;
        for (auto it = m_darkPlaces.begin(); it != m_darkPlaces.end(); ++it)
            if (it.key().startsWith(QLatin1String("about/")) && !zyReadable::IsNeutral(it.value().fg)
                && it.value().fg != text) {
                link = true;
                QVERIFY2(it.value().fg.hslHue() >= 190 && it.value().fg.hslHue() <= 250, qPrintable(it.key()));
            }
        QVERIFY(link);
    }
};

int main(int argc, char** argv)
{
    std::unique_ptr<WmDisplay> display;
    if (UnderGtk()) {
        // GTK's theme needs an X display; a private one, with its manager.
        display = std::make_unique<WmDisplay>(QSize(1280, 1024));
        if (!display->ok()) {
            std::fprintf(stderr, "no private X display\n");
            return 1;
        }
    }
    QApplication app(argc, argv);
    TstDarkContrast t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dark_contrast.moc"
