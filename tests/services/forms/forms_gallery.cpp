// Renders the service forms to PNG files for a visual check:
//   forms_gallery <folder>
#include "DarkPalette.h"
#include "FormsTestEnv.h"
#include "GallerySave.h"
#include "Format.h"
#include "Glyphs.h"
#include "Progress.h"
#include "ServiceForms.h"
#include "StdDlg.h"
#include "UF_Progress.h"
#include "UF_StdDlg.h"

#include <QDir>
#include <QPainter>
#include <cstdio>

namespace {

// Output folder, set once in main from the first argument; every picture written by save and
// glyphSheet goes here.
QString g_folder;

// Routes every form picture through Gallery::Save with the shared folder, so callers only supply
// the picture's name.
void save(QWidget* w, const QString& name)
{
    Gallery::Save(w, g_folder, name);
}

// All dialog pictures reuse the single UF_StdDlg form: Prepare refills it from the request, and
// the save must follow at once because the next Prepare replaces that content.
void dialog(const QString& name, const StdDlg::Request& r)
{
    UF_StdDlg->Prepare(r);
    save(UF_StdDlg, name);
}

// Fills only the level, message id and lines; every button slot keeps the request's default until
// the caller assigns it by index.
StdDlg::Request request(int level, const QString& id, const QStringList& lines)
{
    StdDlg::Request r;
    r.level = level;
    r.msgId = id;
    r.lines = lines;
    return r;
}

// Draws the seven button glyphs and four level pictures twice each, once enlarged and once at
// their own size, so their scaling can be judged side by side.
void glyphSheet()
{
    const int glyphs[] = {StdDlg::glCancel, StdDlg::glClose, StdDlg::glContinue, StdDlg::glNo,
                          StdDlg::glOk, StdDlg::glRetry, StdDlg::glYes};
    // A width of 7 * 72 + 8 = 512 gives seven 72-pixel columns after an 8-pixel left margin.
    QImage sheet(7 * 72 + 8, 4 * 72 + 8 + 80, QImage::Format_ARGB32);
    sheet.fill(QColor(0xEF, 0xEF, 0xEF));
    QPainter p(&sheet);
    int x = 8;
    // Each button glyph is drawn into a 64 by 64 box at y 8 and unscaled at y 80, one 72-pixel
    // column apart.
    for (int g : glyphs) {
        p.drawPixmap(QRect(x, 8, 64, 64), Glyphs::Button16(g));
        p.drawPixmap(x, 80, Glyphs::Button16(g));
        x += 72;
    }
    x = 8;
    // Each level picture is drawn into a 128 by 128 box at y 104 and unscaled at y 240, 136 pixels
    // apart.
    for (auto pic : {Glyphs::Picture::Critical, Glyphs::Picture::Warning, Glyphs::Picture::Info, Glyphs::Picture::Question}) {
        p.drawPixmap(QRect(x, 104, 128, 128), Glyphs::Level32(pic));
        p.drawPixmap(x, 240, Glyphs::Level32(pic));
        x += 136;
    }
    // The painter must end before the image is saved; otherwise drawing still held by the painter
    // could be left out of the file.
    p.end();
    sheet.save(QDir(g_folder).filePath(QStringLiteral("glyphs.png")));
}

} // namespace

// The order matters. The application must exist before any widget, and the folder must exist
// before the first save. Init's fixed style, font and work area must be set before the forms are
// built, so they lay out with those metrics. The forms must be created before UF_StdDlg or
// UF_Progress is used.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_folder = QString::fromLocal8Bit(argv[1]); // always given (by_hand.cpp)
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    QDir().mkpath(g_folder);
    FormsTestEnv::Init();
    DarkPalette::ApplyIfAsked();
    ServiceForms::CreateServiceForms();

    // The empty strings become blank lines between the message, the file path and the detail; the
    // first two dialogs share this list.
    const QStringList typical{QStringLiteral("Unable to open the Output File."), QString(),
                              QStringLiteral("/home/user/Documents/Projects/Output/ZOL_Output_2026.xlsx"), QString(),
                              Utils::Format(UIT(1094), {QStringLiteral("Permission denied")}), QString()};

    auto r = request(StdDlg::Critical, QStringLiteral("XL001"), typical);
    // Slot 2 receives the closing button here, while the warning below also fills slot 1 with an
    // alternative action.
    r.buttons[2] = StdDlg::CloseButton(UIT(1212));
    dialog(QStringLiteral("stddlg_1_critical"), r);

    // Assigning a freshly built request replaces the whole previous one, so buttons set for the
    // last dialog do not carry over.
    r = request(StdDlg::Warning, QStringLiteral("U010"), typical);
    r.buttons[1] = StdDlg::RetryButton(QStringLiteral("Try again."));
    r.buttons[2] = StdDlg::CancelButton(QStringLiteral("Give up."));
    dialog(QStringLiteral("stddlg_2_warning"), r);

    r = request(StdDlg::Information, QStringLiteral("UP001"), {UIT(1066), QString()});
    r.buttons[2] = StdDlg::CloseButton(UIT(1212));
    dialog(QStringLiteral("stddlg_3_information"), r);

    const QString product = QStringLiteral("Tarvo ZOL Lumo");
    r = request(StdDlg::Question, QStringLiteral("MF001"), {Utils::Format(QStringLiteral("Exit %s?"), {product})});
    r.hasCheckBox = true;
    r.checkCaption = Utils::Format(UIT(287), {product});
    r.buttons[1] = StdDlg::YesButton(Utils::Format(UIT(955), {product}));
    r.buttons[2] = StdDlg::NoButton(Utils::Format(UIT(956), {product}));
    dialog(QStringLiteral("stddlg_4_question_checkbox"), r);

    // The first line is 18 + 12 * 45 = 558 characters long, enough to show how the dialog handles
    // an overlong line followed by a short one.
    r = request(StdDlg::Warning, QStringLiteral("W001"),
                {QStringLiteral("A very long line: ") + QString(QStringLiteral("The quick brown fox jumps over the lazy dog. ")).repeated(12),
                 QString(), QStringLiteral("Short line after it.")});
    r.buttons[2] = StdDlg::CloseButton(UIT(1212));
    dialog(QStringLiteral("stddlg_5_long_line"), r);

    // Eighty lines are far more than fit in the 768-pixel work area, so this picture shows the
    // dialog at its tallest.
    QStringList many;
    for (int i = 1; i <= 80; ++i)
        many << QStringLiteral("Configuration error %1: the field is empty.").arg(i);
    r = request(StdDlg::Critical, QStringLiteral("UDV004"), many);
    r.buttons[2] = StdDlg::CloseButton(UIT(1212));
    dialog(QStringLiteral("stddlg_6_tall"), r);

    // With no lines at all, this picture shows the dialog with nothing but its buttons.
    r = request(StdDlg::Information, QStringLiteral("E001"), {});
    r.buttons[2] = StdDlg::CloseButton(UIT(1212));
    dialog(QStringLiteral("stddlg_7_empty"), r);

    // Follows the same opening as the progress tests: reset, caption, total, clear the cancel
    // flag, hide the step bar, then show.
    TUF_Progress* p = UF_Progress;
    p->ResetProgress();
    p->SetCaption(Utils::Format(QStringLiteral(" %s "), {UIT(252)}));
    p->SetTotalSteps(12);
    p->SetCancelled(false);
    p->ShowStepProgress(false);
    p->Show();
    // Six finished steps, built from the step texts UIT(318) to UIT(323), each with the completion
    // text appended.
    for (int i = 0; i < 6; ++i) {
        p->AddStep(Utils::Format(UIT(318 + i), {250, 250}));
        p->AppendToLastLine(UIT(391));
    }
    p->AddLine(QStringLiteral("Output File: /home/user/Documents/ZOL_Output.xlsx"));
    p->AddStep(Utils::Format(UIT(320), {0, 250}));
    // With a maximum of 250, the 97 updates that follow leave the step bar part way, at 97 of 250.
    p->StartStepProgress(250);
    for (int i = 1; i <= 97; ++i)
        p->UpdateStepLine(Utils::Format(UIT(320), {i, 250}));
    // Updates reach the screen only at flushes, so the pending ones are forced out before the
    // picture is taken.
    p->FlushNow();
    save(p, QStringLiteral("progress_1_running"));

    p->ResetProgress();
    p->SetTotalSteps(3);
    p->Show();
    // "Wide " repeated 30 times adds 150 characters, so the picture shows the form widened for a
    // long step.
    p->AddStep(QStringLiteral("Reading Task Field Values of ") + QString(QStringLiteral("Wide ")).repeated(30));
    p->FlushNow();
    save(p, QStringLiteral("progress_2_wide_line"));
    p->Close();

    glyphSheet();
    // The forms are freed only after every picture, including the glyph sheet, has been written.
    ServiceForms::FreeServiceForms();
    return 0;
}
