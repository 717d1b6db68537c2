// Prints where the program, run from this probe's folder, finds what it
// carries, one "<kind> <path>" line each: its templates, its sample and the
// Help documents, and the executable that makes its looks apart. Placed beside the program's executable (in the build tree,
// or copied into an installed tree), it follows the program's own rules. It
// reads and writes none of the user's files, so it runs by hand as well.
#include "zyAD.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "SpecialFolders.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        std::fprintf(stderr, "usage: %s\n  prints where the program beside it finds what it carries\n", argv[0]);
        return 2;
    }
    InitUILs();
    const TzyAD ad;
    TzyUP up;
    up.Reset();
    auto line = [](const char* kind, const QString& path) { std::printf("%s %s\n", kind, qPrintable(path)); };
    line("template", up.GetTemplateXLS());
    line("template", up.GetTemplateXLSX());
    line("sample", TzyAD::GetAppFolder() + QStringLiteral("Samples/Tarvo_ZOL_Lumo_Sample.xlsx"));
    line("document", ad.getTutorialFile());
    line("document", ad.getUserManualFile());
    line("document", ad.getWhitePaperFile());
    line("look", platform::pathLookProgram());
    return 0;
}
