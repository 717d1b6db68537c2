// Renders the splash and the main form on each of its pages to PNG files;
// then the pages again on a small screen (800 x 560) in Noto Sans, Debian's
// desktop font (main_small_page<n>.png).
#include "DarkPalette.h"
#include "FormsTestKit.h"
#include "UF_Main.h"
#include "UF_Splash.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <cstdio>
#include <QRect>

int main(int argc, char* argv[])
{
    // The application object comes first because the look, the fonts and every widget below need
    // it.
    QApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]); // always given (by_hand.cpp)
    // mkpath makes the folder and any missing parents, and it succeeds when the folder already
    // exists, so a rerun into the same folder works.
    QDir().mkpath(out);
    formskit::FixLook();
    DarkPalette::ApplyIfAsked();
    // globals lives until main returns, so both main forms are built and grabbed while it exists.
    formskit::Globals globals;

    {
        // The splash exists only inside this block, so it is destroyed before the main form is
        // built.
        TUF_Splash splash;
        splash.SetStatus(UIT(17));
        splash.show();
        // Pending layout and paint for the new status are handled here, so the grab shows that
        // status and not the one before.
        QCoreApplication::processEvents();
        splash.grab().save(out + QStringLiteral("/splash.png"));
        splash.SetStatus(UIT(31));
        QCoreApplication::processEvents();
        splash.grab().save(out + QStringLiteral("/splash_complete.png"));
    }

    TUF_Main form;
    form.show();
    QCoreApplication::processEvents();
    // Pages 0 to 3 are written as main_page0.png to main_page3.png.
    for (int page = 0; page < 4; ++page) {
        form.GoToPage(page);
        QCoreApplication::processEvents();
        form.grab().save(out + QStringLiteral("/main_page%1.png").arg(page));
    }
    // Resizing to minimumSize shows the layout at the smallest size the form allows.
    form.resize(form.minimumSize());
    QCoreApplication::processEvents();
    form.grab().save(out + QStringLiteral("/main_minimum.png"));

    // An empty result means the font could not be added; the run then stops with exit code 1
    // before any small-page file is written.
    const QString noto = formskit::AddFont(QStringLiteral("truetype/noto/NotoSans-Regular.ttf"));
    if (noto.isEmpty()) {
        std::fprintf(stderr, "Noto Sans is not installed (fonts-noto-core)\n");
        return 1;
    }
    // The look is set again, with these arguments, before the second form is created, so only that
    // form is built with it.
    formskit::FixLook(9, noto);
    {
        // small stays alive until the end of this block, so lower is created, shown and grabbed
        // while it exists.
        formskit::WorkArea small(QRect(0, 0, 800, 560));
        TUF_Main lower;
        // EnablePages(true) is called only on this second form, before it is shown.
        lower.EnablePages(true);
        lower.show();
        QCoreApplication::processEvents();
        for (int page = 0; page < 4; ++page) {
            lower.GoToPage(page);
            QCoreApplication::processEvents();
            lower.grab().save(out + QStringLiteral("/main_small_page%1.png").arg(page));
        }
    }
    // The output folder is printed only on success, so a caller can find the pictures.
    std::printf("%s\n", qPrintable(out));
    return 0;
}
