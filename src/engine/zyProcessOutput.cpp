// The Output File checks before a run and before the save, and the save.
#include "zyProcess.h"

#include "FileAccess.h"
#include "Format.h"
#include "Progress.h"
#include "RunLooks.h"
#include "StdDlg.h"
#include "Utils.h"
#include "zyProcessPrivate.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "zyXL.h"

#include <QFileInfo>

using Utils::Format;
using namespace zyProcessPrivate;

namespace {

void SavePreferences()
{
    if (UP)
        UP->Save();
}

// The folder a file's path names it in, as the kernel reads the path: the
// path up to its name, as spelt. Never cleaned: a ".." after a link goes up
// from where the link leads, as the looks and the save read it.
QString folderOf(const QString& path)
{
    return QFileInfo(path).path();
}

} // namespace

platform::PathLook TzyProcess::lookAt(const QString& path, const QString& label)
{
    // Before the run's progress form (the checks at a run's start) a look
    // that goes on brings the form up, with its Cancel.
    const platform::PathLook found = RunLooks::look(path, label);
    // The windows' events between two looks: a row of quick ones, each
    // waited for without them, does not add up to a held window.
    Progress::Pump();
    return found;
}

bool TzyProcess::CheckOutputFolder()
{
    pollCancel();
    const platform::PathLook folder = lookAt(OFFolder, OFFolderLabel);
    switch (OutputChecks::judgeFolder(folder)) {
    case OutputChecks::Folder::There:
        return true;
    case OutputChecks::Folder::Missing:
        break;
    case OutputChecks::Folder::Cancelled:
        throw OperationAborted();
    case OutputChecks::Folder::NotAnswering:
        throw ZolError(Paragraphs(OutputChecks::notAnswering(OFFolderLabel, OFFolder)));
    case OutputChecks::Folder::Unreadable:
        throw ZolError(Paragraphs(OutputChecks::unreadable(OFFolderLabel, OFFolder, folder.error)));
    case OutputChecks::Folder::DeadLink:
        // Never made where the link leads: that may be a disk not mounted.
        throw ZolError(Paragraphs(
            {Format(UIT(1096), {OFFolderLabel}), OFFolder,
             Format(QStringLiteral("The %s is reached through a link to a folder that does not exist."),
                    {OFFolderLabel})}));
    }
    if (!UP || UP->PromptOnCreateOFFolder()) {
        const QStringList lines{Format(UIT(1096), {OFFolderLabel}), QString(), OFFolder, QString(),
                                Format(UIT(1097), {OFFolderLabel, OFLabel}), QString(),
                                Format(UIT(1098), {OFFolderLabel})};
        StdDlg::Button yes{true, Format(UIT(989), {OFFolderLabel}), UIT(294), StdDlg::mrYes, StdDlg::glYes};
        StdDlg::Button no{true,
                          Format(UIT(990), {OFFolderLabel}) + QStringLiteral("\r\n") + Format(UIT(991), {OFLabel}),
                          UIT(291), StdDlg::mrNo, StdDlg::glNo};
        const StdDlg::Answer a =
            StdDlg::ShowMsg3(StdDlg::Question, QStringLiteral("UP012"), lines, UIT(285), StdDlg::Button{}, yes, no);
        if (UP) {
            UP->SetPromptOnCreateOFFolder(!a.checked);
            SavePreferences();
        }
        if (a.modalResult == StdDlg::mrNo)
            return false;
    }
    return Utils::ForceFolder(OFFolderLabel, OFFolder);
}

OutputChecks::File TzyProcess::lookAtOutputFile()
{
    using OutputChecks::File;
    const platform::PathLook file = lookAt(OFName, OFLabel);
    const QString folder = folderOf(OFName);
    const platform::PathLook where = lookAt(folder, OFFolderLabel);
    const File found = OutputChecks::judgeFile(file, where);
    switch (found) {
    case File::Cancelled:
        throw OperationAborted();
    case File::NotAnswering:
    case File::FolderNotAnswering:
        // The share's, whichever look it held: named by the folder.
        throw ZolError(Paragraphs(OutputChecks::notAnswering(OFFolderLabel, OFFolder)));
    case File::Unreadable:
        throw ZolError(Paragraphs(OutputChecks::unreadable(OFLabel, OFName, file.error)));
    case File::FolderUnreadable:
        throw ZolError(Paragraphs(OutputChecks::unreadable(OFFolderLabel, OFFolder, where.error)));
    default:
        return found;
    }
}

bool TzyProcess::IsOutputFileReadOnly()
{
    pollCancel();
    return lookAtOutputFile() == OutputChecks::File::ReadOnly;
}

bool TzyProcess::IsOutputFolderReadOnly()
{
    pollCancel();
    return lookAtOutputFile() == OutputChecks::File::FolderReadOnly;
}

bool TzyProcess::CheckOutputFileOpen()
{
    pollCancel();
    if (lookAtOutputFile() != OutputChecks::File::There)
        return false;
    // Yes asks again while the file stays open, a bounded number of times:
    // an answer given by rote must not keep the run asking for ever.
    constexpr int kMaxAsks = 10;
    for (int asked = 0;; ++asked) {
        if (!Utils::IsFileInUse(OFLabel, OFName))
            return false;
        if (asked == kMaxAsks)
            return true;
        const QStringList lines{Format(UIT(1103), {OFLabel}), QString(), OFName, QString(),
                                Format(UIT(1104), {OFLabel}), QString(), UIT(1105)};
        const int r = StdDlg::ShowMsg2(StdDlg::Question, QStringLiteral("UP013"), lines, Format(UIT(992), {OFLabel}),
                                       UIT(294), StdDlg::mrYes, StdDlg::glYes, Format(UIT(993), {OFLabel}),
                                       UIT(291), StdDlg::mrNo, StdDlg::glNo);
        if (r == StdDlg::mrNo)
            return true;
    }
}

bool TzyProcess::ConfirmOverwrite()
{
    pollCancel();
    if ((UP && !UP->PromptOnOverwriteOF()) || lookAtOutputFile() != OutputChecks::File::There)
        return true;
    const QStringList lines{Format(UIT(1099), {OFLabel}), QString(), OFName, QString(), Format(UIT(1100), {OFLabel})};
    StdDlg::Button yes{true, Format(UIT(994), {OFLabel}), UIT(294), StdDlg::mrYes, StdDlg::glYes};
    StdDlg::Button no{true, Format(UIT(995), {OFLabel}), UIT(291), StdDlg::mrNo, StdDlg::glNo};
    const StdDlg::Answer a =
        StdDlg::ShowMsg3(StdDlg::Question, QStringLiteral("UP014"), lines, UIT(286), StdDlg::Button{}, yes, no);
    if (UP) {
        UP->SetPromptOnOverwriteOF(!a.checked);
        SavePreferences();
    }
    if (a.modalResult == StdDlg::mrNo) {
        OverwriteChecked = false;
        return false;
    }
    return true;
}

void TzyProcess::CheckDistinctFiles()
{
    pollCancel();
    // Compared as the file system knows the files (links, "..", doubled
    // slashes, another spelling of a folder), not as spelt; the looks are
    // made apart, the Output File's first. A source that cannot be looked
    // at is left to its opening to report.
    const auto placed = [&](const QString& name, const QString& label) {
        OutputChecks::Placed p;
        p.file = lookAt(name, label);
        p.name = QFileInfo(name).fileName();
        if (p.file.outcome == platform::PathLook::Outcome::Answered && !p.file.exists)
            p.folder = lookAt(folderOf(name), label);
        return p;
    };
    const auto unanswered = [&](const platform::PathLook& look, const QString& label, const QString& name) {
        if (look.outcome == platform::PathLook::Outcome::Cancelled)
            throw OperationAborted();
        if (look.outcome == platform::PathLook::Outcome::Stuck)
            throw ZolError(Paragraphs(OutputChecks::notAnswering(label, name)));
    };
    const OutputChecks::Placed out = placed(OFName, OFLabel);
    unanswered(out.file, OFFolderLabel, OFFolder);
    unanswered(out.folder, OFFolderLabel, OFFolder);
    const struct {
        const QString& label;
        const QString& name;
    } others[] = {{DSFLabel, DSFName}, {TFLabel, TFName}};
    for (const auto& o : others) {
        if (o.name.isEmpty())
            continue;
        const OutputChecks::Placed source = placed(o.name, o.label);
        unanswered(source.file, o.label, o.name);
        unanswered(source.folder, o.label, o.name);
        if (OutputChecks::sameFile(source, out))
            throw ZolError(Paragraphs({Format(UIT(714), {OFLabel, o.label}), Labelled(OFLabel, OFName),
                                       Labelled(o.label, o.name)}));
    }
}

void TzyProcess::checkOutputFile()
{
    if (!CheckOutputFolder())
        throw ZolError(Paragraphs({Format(UIT(1096), {OFFolderLabel}), OFFolder,
                                   Format(UIT(1097), {OFFolderLabel, OFLabel})}));
    const OutputChecks::File file = lookAtOutputFile();
    if (file == OutputChecks::File::ReadOnly)
        throw ZolError(Paragraphs({Format(UIT(1101), {OFLabel}), OFName, Format(UIT(1102), {OFLabel})}));
    // Found here, before the work, rather than by the save at its end.
    if (file == OutputChecks::File::FolderReadOnly)
        throw ZolError(Paragraphs({Format(UIT(1101), {OFFolderLabel}), OFFolder,
                                   Format(QStringLiteral("Unable to save the %s in the %s."), {OFLabel, OFFolderLabel})}));
    bool open = false;
    try {
        open = CheckOutputFileOpen();
    } catch (const platform::FileNotAnswering&) {
        // In the words of a save held there.
        throw ZolError(Paragraphs({Format(kXLFolderStuckText, {OFLabel}), OFName}));
    }
    if (open)
        throw ZolError(Paragraphs({Format(UIT(1103), {OFLabel}), OFName, Format(UIT(1106), {OFLabel})}));
    if (OverwriteChecked)
        return;
    OverwriteChecked = true;
    if (!ConfirmOverwrite())
        throw ZolError(Paragraphs({Format(UIT(1099), {OFLabel}), OFName}));
}

void TzyProcess::SaveOutputFile()
{
    step([&] {
        checkOutputFile();
        StepLine(Format(UIT(388), {TFLabel, OFLabel}), [&] {
            XL->SaveAs(OFLabel, OFName);
            XL->SetWorkbookLabel(OFLabel);
            XL->SetWorkbookFileName(OFName);
        });
        // The run's last use of the server: it and the Output File end here.
        if (XL)
            XL->HoldForRun(false);
        CloseWorkbookStep(OFLabel);
        QuitServerStep();
    });
}
