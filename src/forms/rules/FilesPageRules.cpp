/*
 * The Files page's rules, kept apart from its widgets: the key filters and length limits of its
 * edits, which caches a changed edit makes stale, how file names get their extensions on leaving
 * an edit, on save and on load, and which indicator hints show. Extension fixes and hints go
 * through TzyDV checks, which return true for a value that fails, and a fix is made only then.
 * Folder and file comparisons resolve paths through the program's file access before comparing.
 */
#include "FilesPageRules.h"

#include "FileAccess.h"
#include "Format.h"
#include "Utils.h"
#include "zyDV.h"
#include "zyUIL.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace FilesPage {

namespace {

// These four codes pass every filter, so they reach the edit even where other control characters
// are refused.
bool alwaysPasses(QChar c)
{
    const ushort u = c.unicode();
    return u == 8 || u == 9 || u == 13 || u == 27;
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString label(int id)
{
    return UIT(id);
}

} // namespace

// Steps through the Edit enum's order: with shift it moves back and stops at eDSF, otherwise it
// moves on and stops at eClient, so these must stay the enum's first and last edits.
Edit EnterTarget(Edit e, bool shift)
{
    if (shift)
        return e == eDSF ? e : Edit(e - 1);
    return e == eClient ? e : Edit(e + 1);
}

// The same numbers MainTexts::MaxLengths sets on the matching line edits; the password and project
// edits take the default of 255.
int MaxLengthOf(Edit e)
{
    switch (e) {
    case eDSF:
    case eTF:
    case eOF:
        return 260;
    case eTaskWS:
    case ePSWS:
    case eCDWS:
        return 31;
    case eTHR:
        return 7;
    default:
        return 255;
    }
}

KeyFilter FilterOf(Edit e)
{
    switch (e) {
    case eDSF:
    case eTF:
    case eOF:
        return KeyFilter::PathFileName;
    case eTaskWS:
    case ePSWS:
    case eCDWS:
        return KeyFilter::Worksheet;
    case eTHR:
        return KeyFilter::HeaderRow;
    default:
        return KeyFilter::None;
    }
}

// Example: '?' is refused by Worksheet while 'A' passes; HeaderRow refuses all but 0..9, so '-'
// and '+' are refused too; None refuses nothing.
bool Refuses(KeyFilter f, QChar c)
{
    if (alwaysPasses(c))
        return false;
    switch (f) {
    case KeyFilter::PathFileName:
        return isControl(c);
    case KeyFilter::Worksheet:
        return c.unicode() < 256 && QStringLiteral("*/:?[\\]").contains(c);
    case KeyFilter::HeaderRow:
        return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    case KeyFilter::None:
        break;
    }
    return false;
}

// For HeaderRow the range shown runs from 1 to maxRows - 1, e.g. 1 to 99 for maxRows 100; None
// gives an empty string.
QString BalloonText(KeyFilter f, int maxRows)
{
    switch (f) {
    case KeyFilter::PathFileName:
        // Named as a user knows them, not by their codes.
        return UIT(682) + QLatin1Char('\n') + QStringLiteral("control characters");
    case KeyFilter::Worksheet:
        return UIT(682) + QLatin1Char('\n') + QStringLiteral("\\ / : * ? [ ]");
    case KeyFilter::HeaderRow:
        return UIT(708) + QLatin1Char('\n') + Utils::Format(UIT(736), {1, maxRows - 1});
    case KeyFilter::None:
        break;
    }
    return QString();
}

QString MaxLengthBalloon(int maxLength)
{
    return Utils::Format(UIT(703), {maxLength});
}

// eDSF sets wsl1 and then falls through to the task worksheet and header row case; eTF sets wsl2;
// every file and worksheet edit sets update, while the project edits leave all flags false.
CacheReset OnChange(Edit e)
{
    CacheReset r;
    switch (e) {
    case eDSF:
        r.wsl1 = true;
        [[fallthrough]];
    case eTaskWS:
    case eTHR:
        r.fieldList = r.valueLists = true;
        r.update = true;
        break;
    case eTF:
        r.wsl2 = true;
        r.update = true;
        break;
    case ePSWS:
    case eCDWS:
    case eOF:
        r.update = true;
        break;
    default:
        break;
    }
    return r;
}

// Only a dot after the last '/' counts as an extension: "x/report.xls" with ".xlsx" gives
// "x/report.xlsx", and "x/a.b/report" gives "x/a.b/report.xlsx".
QString ChangeFileExt(const QString& name, const QString& extDot)
{
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return (dot > slash ? name.left(dot) : name) + extDot;
}

// Returns the trimmed name with extDot only when CheckFileExtension fails it; for a passing name
// it returns nullopt and the caller keeps its text, untrimmed.
std::optional<QString> DefaultExtension(TzyDV& dv, const QString& fieldLabel, const QString& name,
                                        const QString& extDot)
{
    const QString trimmed = Utils::Trim(name);
    if (!dv.CheckFileExtension(fieldLabel, trimmed))
        return std::nullopt;
    return ChangeFileExt(trimmed, extDot);
}

// Returns the trimmed output name with the template's extension when CheckExtensionMatch finds the
// two apart, else nullopt.
std::optional<QString> TemplateExtension(TzyDV& dv, const QString& outputFile, const QString& templateFile)
{
    const QString of = Utils::Trim(outputFile);
    const QString tf = Utils::Trim(templateFile);
    if (!dv.CheckExtensionMatch(label(610), of, label(605), tf))
        return std::nullopt;
    return ChangeFileExt(of, Utils::GetFileExt(tf, true));
}

namespace {

void applyDefault(TzyDV& dv, QString& text, int labelId, const QString& extDot)
{
    if (auto fixed = DefaultExtension(dv, label(labelId), text, extDot))
        text = *fixed;
}

// The Output File: the Template File's extension first, else the default.
void applyOutput(TzyDV& dv, Texts& t, const QString& extDot)
{
    if (auto fixed = TemplateExtension(dv, t[eOF], t[eTF]))
        t[eOF] = *fixed;
    else
        applyDefault(dv, t[eOF], 610, extDot);
}

} // namespace

// Project fields are only trimmed; a Template File change also brings the Output File's extension
// into line with it, but never applies the Output File's default.
Texts OnExit(TzyDV& dv, Edit e, Texts t, const QString& extDot)
{
    switch (e) {
    case eTitle:
    case eNumber:
    case eClient:
        t[e] = Utils::Trim(t[e]);
        break;
    case eDSF:
        applyDefault(dv, t[eDSF], 600, extDot);
        break;
    case eTF:
        applyDefault(dv, t[eTF], 605, extDot);
        if (auto fixed = TemplateExtension(dv, t[eOF], t[eTF]))
            t[eOF] = *fixed;
        break;
    case eOF:
        applyOutput(dv, t, extDot);
        break;
    default:
        break;
    }
    return t;
}

// Fixes the names in order, so the Output File is matched against the already fixed Template File.
Texts ForSave(TzyDV& dv, Texts t, const QString& extDot)
{
    applyDefault(dv, t[eDSF], 600, extDot);
    applyDefault(dv, t[eTF], 605, extDot);
    applyOutput(dv, t, extDot);
    return t;
}

StoredFiles ForLoad(TzyDV& dv, StoredFiles f, const QString& extDot)
{
    // Kept before f.tf may change, so the Output File follows the stored template's extension, not
    // the fixed one.
    const QString storedTF = f.tf;
    if (auto fixed = DefaultExtension(dv, label(600), f.dsf, extDot))
        f.dsf = *fixed;
    if (auto fixed = DefaultExtension(dv, label(605), f.tf, extDot))
        f.tf = *fixed;
    if (auto fixed = TemplateExtension(dv, f.of, storedTF))
        f.of = *fixed;
    else if (auto fixed = DefaultExtension(dv, label(610), f.of, extDot))
        f.of = *fixed;
    return f;
}

// An indicator whose checks all pass keeps no hint.
std::array<std::optional<QString>, IndicatorCount> IndicatorHints(TzyDV& dv, const Texts& t)
{
    const QString dsf = Utils::Trim(t[eDSF]);
    const QString tf = Utils::Trim(t[eTF]);
    const QString of = Utils::Trim(t[eOF]);
    const QString lDSF = label(600), lTF = label(605), lOF = label(610);
    const QString lPS = label(608), lCD = label(609);

    std::array<std::optional<QString>, IndicatorCount> out;
    // The first failing check of a chain gives the hint.
    const auto chain = [&](Indicator i, std::initializer_list<std::function<bool()>> checks) {
        for (const auto& check : checks)
            if (check()) {
                // MsgShort is read right after the failing check, so it carries that check's
                // message.
                out[i] = dv.MsgShort;
                return;
            }
    };
    chain(iDSF, {[&] { return dv.CheckPath(lDSF, dsf); }, [&] { return dv.CheckFileExtension(lDSF, dsf); }});
    chain(iTaskWS, {[&] { return dv.CheckWorksheetName(label(603), t[eTaskWS]); }});
    chain(iTHR, {[&] {
              // A blank header row text is taken as 0.
              return dv.CheckTaskHeaderRow(lDSF, dsf, label(604), Utils::StrToIntBlankZero(t[eTHR]));
          }});
    chain(iTF, {[&] { return dv.CheckPath(lTF, tf); }, [&] { return dv.CheckFileExtension(lTF, tf); },
                [&] { return dv.CheckSameValue(lTF, tf, lDSF, dsf); }});
    chain(iPSWS, {[&] { return dv.CheckWorksheetName(lPS, t[ePSWS]); }});
    chain(iCDWS, {[&] { return dv.CheckWorksheetName(lCD, t[eCDWS]); },
                  [&] { return dv.CheckSameValue(lCD, t[eCDWS], lPS, t[ePSWS]); }});
    chain(iOF, {[&] { return dv.CheckPath(lOF, of); }, [&] { return dv.CheckFileExtension(lOF, of); },
                [&] { return dv.CheckExtensionMatch(lOF, of, lTF, tf); },
                [&] { return dv.CheckSameValue(lOF, of, lDSF, dsf); },
                [&] { return dv.CheckSameValue(lOF, of, lTF, tf); }});
    return out;
}

QString FieldLabel(FileKind k)
{
    return label(k == FileKind::DataSource ? 600 : k == FileKind::Template ? 605 : 610);
}

QString FolderLabel(FileKind k)
{
    return label(k == FileKind::DataSource ? 601 : k == FileKind::Template ? 606 : 611);
}

QString BrowseTitle(FileKind k)
{
    return label(k == FileKind::DataSource ? 1027 : k == FileKind::Template ? 1028 : 1030);
}

// The field's own folder wins when it exists; data source and template files otherwise open a
// Samples or Templates folder under the program when the current folder is the program's, else the
// current folder; output files use defaultOFFolder unless it is empty.
QString BrowseFolder(FileKind k, const QString& ownFolder, bool ownFolderExists, const QString& currentDir,
                     const QString& programDir, const QString& defaultOFFolder)
{
    if (ownFolderExists)
        return ownFolder;
    switch (k) {
    case FileKind::DataSource:
    case FileKind::Template:
        if (SameFolder(currentDir, programDir))
            return Utils::IncludeTrailingSlash(programDir)
                   + (k == FileKind::DataSource ? QStringLiteral("Samples/") : QStringLiteral("Templates/"));
        return currentDir;
    case FileKind::Output:
        return defaultOFFolder.isEmpty() ? currentDir : defaultOFFolder;
    }
    return currentDir;
}

namespace {
// Resolved only once a look made apart by the program's access has found
// the path answering: a share that stopped answering would hold the
// resolution, and the window with it.
QString canonicalOrClean(const QString& path)
{
    const platform::PathLook found = platform::fileAccess().look(path);
    if (found.outcome != platform::PathLook::Outcome::Answered || !found.exists)
        return QDir::cleanPath(path);
    // canonicalFilePath is empty when the path cannot be resolved, and the cleaned path is used
    // then.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}
} // namespace

// Two blank names are never the same folder, even when equal.
bool SameFolder(const QString& a, const QString& b)
{
    if (Utils::Trim(a).isEmpty() || Utils::Trim(b).isEmpty())
        return false;
    return canonicalOrClean(a) == canonicalOrClean(b);
}

// Equal strings match without touching the file system; otherwise a blank name never matches.
bool SameFile(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (Utils::Trim(a).isEmpty() || Utils::Trim(b).isEmpty())
        return false;
    return canonicalOrClean(a) == canonicalOrClean(b);
}

} // namespace FilesPage
