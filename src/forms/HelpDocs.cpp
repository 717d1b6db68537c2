/*
 * Opens the three help documents and tells the user when a file cannot be opened. Open looks up
 * its texts in kTexts by the enum value and asks AD, when present, for the document's file and
 * folder. It then either hands the file to OpenWithDesktop or shows a warning built from the row's
 * three line texts. OpenWithDesktop gives the shell a callback along with the file, so failures
 * seen at once and failures the shell reports later end in the same warning, built by
 * NotOpenedLines.
 */
#include "HelpDocs.h"

#include "Shell.h"
#include "StdDlg.h"
#include "Utils.h"
#include "zyAD.h"
#include "zyUIL.h"

namespace HelpDocs {
namespace {

constexpr int kShowDefault = 10;

struct DocumentTexts {
    int label;
    const char* msgId;
    int firstLine, secondLine, thirdLine; // the first and third take the product name
    int hint;
};

// Rows must follow the order of the Document enum, because Open indexes this array with the enum
// value directly: Tutorial reads row 0 and WhitePaper reads row 2.
const DocumentTexts kTexts[] = {
    {584, "MF013", 1176, 1177, 1178, 957},
    {585, "MF012", 1179, 1180, 1181, 958},
    {586, "MF011", 1182, 1183, 1184, 959},
};

} // namespace

bool Open(Document document, QObject* window)
{
    const DocumentTexts& t = kTexts[document];
    QString file, folder;
    // Without AD, file and folder stay empty, and that empty path is what the existence check
    // below receives.
    if (AD) {
        switch (document) {
        case Tutorial:
            file = AD->getTutorialFile();
            folder = AD->getTutorialFolder();
            break;
        case UserManual:
            file = AD->getUserManualFile();
            folder = AD->getUserManualFolder();
            break;
        case WhitePaper:
            file = AD->getWhitePaperFile();
            folder = AD->getWhitePaperFolder();
            break;
        }
    }
    if (Utils::FileExists(UIT(t.label), file, true))
        return OpenWithDesktop(QString::fromLatin1(t.msgId), UIT(t.label), file, FileKind::PdfDocument, folder, t.hint,
                               window);
    const QString product = TzyAD::ProductName();
    // Seven lines: the first text with the product name, a blank, the expected path, a blank, the
    // second text, a blank, then the third text with the product name.
    const QStringList lines{Utils::Format(UIT(t.firstLine), {product}), QString(), file, QString(),
                            UIT(t.secondLine), QString(), Utils::Format(UIT(t.thirdLine), {product})};
    StdDlg::ShowClose(StdDlg::Warning, QString::fromLatin1(t.msgId), lines, t.hint);
    return false;
}

QStringList NotOpenedLines(const QString& label, const QString& file, FileKind kind, platform::OpenerFailure why)
{
    using platform::OpenerFailure;
    // A program that opens the kind: the desktop has none, or not one that works.
    const int programAdvice = kind == FileKind::PdfDocument ? 1161 : kind == FileKind::Workbook ? 1162 : 1163;
    QStringList lines{Utils::Format(UIT(1169), {label}), QString(), file, QString()};
    switch (why) {
    case OpenerFailure::NoOpener:
        lines << UIT(1160) << QString() << UIT(1171) << QString() << UIT(programAdvice);
        break;
    case OpenerFailure::NoProgram:
        lines << UIT(1170) << QString() << UIT(programAdvice);
        break;
    case OpenerFailure::NoProgramOrFailed:
        lines << UIT(1166) << QString() << UIT(programAdvice);
        break;
    case OpenerFailure::FileGone:
        lines << UIT(1177); // as for a missing document
        break;
    case OpenerFailure::Failed:
        lines << UIT(1167);
        break;
    }
    return lines;
}

bool OpenWithDesktop(const QString& msgId, const QString& label, const QString& file, FileKind kind,
                     const QString& folder, int hintId, QObject* window)
{
    // Captures by value, because the shell keeps the callback and may call it after this function
    // has returned.
    const auto notOpened = [msgId, label, file, kind, hintId](platform::OpenerFailure why) {
        StdDlg::ShowClose(StdDlg::Warning, msgId, NotOpenedLines(label, file, kind, why), hintId);
    };
    // Only the two results reported at once are handled here; any other result counts as started,
    // and later failures are left to the callback.
    switch (Utils::ShellOpen(file, QString(), folder, kShowDefault, window, notOpened)) {
    case platform::kShellNoOpener:
        notOpened(platform::OpenerFailure::NoOpener);
        return false;
    case platform::kShellNotStarted:
        notOpened(platform::OpenerFailure::Failed);
        return false;
    default:
        return true;
    }
}

} // namespace HelpDocs
