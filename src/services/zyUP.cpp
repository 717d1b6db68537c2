/*
 * Keeps the user's preferences in one TzyUP object reached through UP and moves them to and from
 * the per-user store under RegKey. Load reads each value inside RegistryLoadErrors::attempt and
 * passes it through its setter, so a stored value gets the same repair and clamping as one set by
 * a form. Save runs every write through SaveRegistryValues. The template, folder and extension
 * getters turn the stored choice codes into paths and text. The store's error boxes, where a
 * failed load or save ends, are built here too.
 */
#include "zyUP.h"

#include "REG_Utils.h"
#include "StdDlg.h"
#include "Utils.h"
#include "zyAD.h"
#include "zyUIL.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

std::unique_ptr<TzyUP> UP;

namespace {

// Every value is read and written under the current user's root.
constexpr auto CU = platform::RootKey::CurrentUser;

// Empty until SetXLExtnSource gives it a function; one for every TzyUP.
TzyUP::XLExtnSource g_xlExtnSource;

// Appended straight to the program folder; Reset adds the extensions.
const QString kTemplateBase = QStringLiteral("Templates/Tarvo_ZOL_Lumo_Template");

} // namespace

namespace Utils {
namespace {
// The settings file as the user finds it on the disk.
QString settingsFile()
{
    // The path with the platform's separators, as the user would type it.
    return QDir::toNativeSeparators(platform::userStoreFile());
}

// The store's box: a heading, the rights line when there is one, and one
// "Details: %s" line per reason, said once each as a store that fails as a
// whole fails alike for every value; the error icon and one OK button.
void showStoreBox(const QString& heading, const QString& rights, const QStringList& details)
{
    QStringList lines;
    // Each line is padded with a space on either side, and an empty line follows the heading and
    // the rights line.
    lines << Utils::Format(QStringLiteral(" %s "), {heading}) << QString();
    if (!rights.isEmpty())
        lines << Utils::Format(QStringLiteral(" %s "), {rights}) << QString();
    // Duplicates are dropped, keeping the first order: three reads failing with one message give
    // one details line.
    QStringList unique = details;
    unique.removeDuplicates();
    for (const QString& d : unique)
        lines << Utils::Format(QStringLiteral(" %s "), {Utils::Format(UIT(1094), {d})});
    // The mark gives the button the Alt+O its hint names.
    StdDlg::ShowMsg1(StdDlg::Critical, QString(), lines, QString(), QStringLiteral("&OK"), StdDlg::mrOk,
                     StdDlg::glOk);
}
} // namespace

void ShowRegistryError(bool writing, const QStringList& details)
{
    showStoreBox(Utils::Format(UIT(writing ? 1174 : 1172), {settingsFile()}), UIT(writing ? 1175 : 1173), details);
}

void ShowPreferencesNotSaved(const QStringList& reasons)
{
    showStoreBox(Utils::Format(UIT(1158), {settingsFile()}), QString(), reasons);
}

bool RegistryLoadErrors::report() const
{
    // No collected failures means no box and true, so Load can return this directly.
    if (m_details.isEmpty())
        return true;
    ShowRegistryError(false, m_details);
    return false;
}

bool SaveRegistryValues(const std::function<void()>& write)
{
    try {
        // Constructed before write() runs, so every write joins this occasion, and commit makes
        // them reach the store together. An exception from a write or from the commit skips
        // whatever follows, shows the write box with its message and returns false.
        platform::KeyStoreWrites writes;
        write();
        writes.commit();
    } catch (const std::exception& e) {
        ShowRegistryError(true, {ExceptionMessage(e)});
        return false;
    }
    return true;
}
} // namespace Utils

TzyUP::TzyUP()
    : RegKey(QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\UP"))
{
    // The fields have no initialisers, so Reset must run before anything reads them.
    Reset();
}

// These defaults match Load's, so an empty store and a reset give equal preferences. The template
// paths are not saved; they are rebuilt from the program folder on each reset.
void TzyUP::Reset()
{
    m_AutoAlignBrowseFld = m_AutoAlignBrowseVal = m_AutoAlignBrowseWS = true;
    m_AutoSizeBrowseFld = m_AutoSizeBrowseVal = m_AutoSizeBrowseWS = true;
    m_AutoSizeCfgErr = m_AutoSizeSummary = m_AutoSizeDSM = m_AutoSizeDSF = true;
    m_DefaultTFDDLItemIndex = tfAuto;
    m_DefaultTFOther.clear();
    m_DefaultOFFolderDDLItemIndex = ofDocuments;
    m_DefaultOFFolderOther.clear();
    m_DefaultXLExtn = xeAuto;
    m_HintHidePause = 2500;
    m_HintPause = 500;
    m_ImportTaskFldDesc = true;
    m_ImportTaskFldValueCount = 3;
    m_ShowToolBarCaptions = m_ShowHints = true;
    m_PromptOnCreateOFFolder = m_PromptOnOverwriteOF = m_PromptOnProcess = m_PromptOnExit = true;
    const QString app = TzyAD::GetAppFolder();
    TemplateXLS = app + kTemplateBase + QStringLiteral(".xls");
    TemplateXLSX = app + kTemplateBase + QStringLiteral(".xlsx");
}

bool TzyUP::Load()
{
    Utils::RegistryLoadErrors errors;
    // A value that cannot be read keeps its default; the others go on.
    auto b = [&](const char* name, bool def, void (TzyUP::*set)(bool)) {
        bool v = def;
        errors.attempt([&] { v = REG_Utils::ReadBool(CU, RegKey, QLatin1String(name), def); });
        (this->*set)(v);
    };
    auto i = [&](const char* name, int def, void (TzyUP::*set)(int)) {
        int v = def;
        errors.attempt([&] { v = REG_Utils::ReadInteger(CU, RegKey, QLatin1String(name), def); });
        (this->*set)(v);
    };
    // Takes any callable, so both the text setters and the extension parse can follow it.
    auto s = [&](const char* name, const QString& def, auto set) {
        QString v = def;
        errors.attempt([&] { v = REG_Utils::ReadString(CU, RegKey, QLatin1String(name), def); });
        set(v);
    };
    // Turns a member setter taking text into a callable that s accepts.
    auto text = [this](void (TzyUP::*set)(const QString&)) {
        return [this, set](const QString& v) { (this->*set)(v); };
    };

    b("AutoAlignBrowseFld", true, &TzyUP::SetAutoAlignBrowseFld);
    b("AutoAlignBrowseVal", true, &TzyUP::SetAutoAlignBrowseVal);
    b("AutoAlignBrowseWS", true, &TzyUP::SetAutoAlignBrowseWS);
    b("AutoSizeBrowseFld", true, &TzyUP::SetAutoSizeBrowseFld);
    b("AutoSizeBrowseVal", true, &TzyUP::SetAutoSizeBrowseVal);
    b("AutoSizeBrowseWS", true, &TzyUP::SetAutoSizeBrowseWS);
    b("AutoSizeCfgErr", true, &TzyUP::SetAutoSizeCfgErr);
    b("AutoSizeSummary", true, &TzyUP::SetAutoSizeSummary);
    b("AutoSizeDSM", true, &TzyUP::SetAutoSizeDSM);
    b("AutoSizeDSF", true, &TzyUP::SetAutoSizeDSF);
    i("DefaultTFDDLItemIndex", tfAuto, &TzyUP::SetDefaultTFDDLItemIndex);
    s("DefaultTFOther", QString(), text(&TzyUP::SetDefaultTFOther));
    i("DefaultOFFolderDDLItemIndex", ofDocuments, &TzyUP::SetDefaultOFFolderDDLItemIndex);
    s("DefaultOFFolderOther", QString(), text(&TzyUP::SetDefaultOFFolderOther));
    // The extension is stored as text. StrToXLExtn yields only valid codes, so SetDefaultXLExtn
    // never refuses here and its result is ignored; unknown text such as "csv" loads as xeAuto.
    s("DefaultXLExtn", QStringLiteral("Auto"), [this](const QString& v) { SetDefaultXLExtn(StrToXLExtn(v)); });
    i("HintHidePause", 2500, &TzyUP::SetHintHidePause);
    i("HintPause", 500, &TzyUP::SetHintPause);
    b("ImportTaskFldDesc", true, &TzyUP::SetImportTaskFldDesc);
    i("ImportTaskFldValueCount", 3, &TzyUP::SetImportTaskFldValueCount);
    b("ShowToolBarCaptions", true, &TzyUP::SetShowToolBarCaptions);
    b("ShowHints", true, &TzyUP::SetShowHints);
    b("PromptOnCreateOFFolder", true, &TzyUP::SetPromptOnCreateOFFolder);
    b("PromptOnOverwriteOF", true, &TzyUP::SetPromptOnOverwriteOF);
    b("PromptOnProcess", true, &TzyUP::SetPromptOnProcess);
    b("PromptOnExit", true, &TzyUP::SetPromptOnExit);
    // Every value has been tried before this one box.
    return errors.report();
}

bool TzyUP::Save()
{
    auto b = [&](const char* name, bool v) { REG_Utils::WriteBool(CU, RegKey, QLatin1String(name), v); };
    auto i = [&](const char* name, int v) { REG_Utils::WriteInteger(CU, RegKey, QLatin1String(name), v); };
    auto s = [&](const char* name, const QString& v) { REG_Utils::WriteString(CU, RegKey, QLatin1String(name), v); };
    // The writes run in this order inside one occasion, so the first failure leaves the later
    // values unwritten. Texts go out trimmed through the getters and the extension as its name.
    return Utils::SaveRegistryValues([&] {
        b("AutoAlignBrowseFld", m_AutoAlignBrowseFld);
        b("AutoAlignBrowseVal", m_AutoAlignBrowseVal);
        b("AutoAlignBrowseWS", m_AutoAlignBrowseWS);
        b("AutoSizeBrowseFld", m_AutoSizeBrowseFld);
        b("AutoSizeBrowseVal", m_AutoSizeBrowseVal);
        b("AutoSizeBrowseWS", m_AutoSizeBrowseWS);
        b("AutoSizeCfgErr", m_AutoSizeCfgErr);
        b("AutoSizeSummary", m_AutoSizeSummary);
        b("AutoSizeDSM", m_AutoSizeDSM);
        b("AutoSizeDSF", m_AutoSizeDSF);
        i("DefaultTFDDLItemIndex", m_DefaultTFDDLItemIndex);
        s("DefaultTFOther", GetDefaultTFOther());
        i("DefaultOFFolderDDLItemIndex", m_DefaultOFFolderDDLItemIndex);
        s("DefaultOFFolderOther", GetDefaultOFFolderOther());
        s("DefaultXLExtn", XLExtnToStr(m_DefaultXLExtn));
        i("HintHidePause", m_HintHidePause);
        i("HintPause", m_HintPause);
        b("ImportTaskFldDesc", m_ImportTaskFldDesc);
        i("ImportTaskFldValueCount", m_ImportTaskFldValueCount);
        b("ShowToolBarCaptions", m_ShowToolBarCaptions);
        b("ShowHints", m_ShowHints);
        b("PromptOnCreateOFFolder", m_PromptOnCreateOFFolder);
        b("PromptOnOverwriteOF", m_PromptOnOverwriteOF);
        b("PromptOnProcess", m_PromptOnProcess);
        b("PromptOnExit", m_PromptOnExit);
    });
}

// ---- extension codes ----

bool TzyUP::IsInvalidXLExtn(int code)
{
    // Only the three ExtnCode values pass.
    return code != xeAuto && code != xeXLS && code != xeXLSX;
}

QString TzyUP::XLExtnToStr(int code)
{
    // Any other code, invalid ones included, is written as "Auto", which loads back as xeAuto.
    switch (code) {
    case xeXLS: return QStringLiteral("xls");
    case xeXLSX: return QStringLiteral("xlsx");
    default: return QStringLiteral("Auto");
    }
}

int TzyUP::StrToXLExtn(const QString& text)
{
    // Surrounding spaces are ignored; any other text, "Auto" and empty text included, gives
    // xeAuto.
    const QString t = Utils::Trim(text);
    if (Utils::SameText(t, QStringLiteral("xls")))
        return xeXLS;
    if (Utils::SameText(t, QStringLiteral("xlsx")))
        return xeXLSX;
    return xeAuto;
}

void TzyUP::SetXLExtnSource(XLExtnSource source)
{
    g_xlExtnSource = std::move(source);
}

QString TzyUP::InstalledXLExtn()
{
    // With no source installed, or an empty one, the answer is "xlsx".
    return g_xlExtnSource ? g_xlExtnSource() : QStringLiteral("xlsx");
}

// ---- texts ----

QString TzyUP::GetDefaultTFOther() const
{
    return Utils::Trim(m_DefaultTFOther);
}

QString TzyUP::GetDefaultOFFolderOther() const
{
    return Utils::Trim(m_DefaultOFFolderOther);
}

// ---- setters ----

void TzyUP::SetAutoAlignBrowseFld(bool v) { m_AutoAlignBrowseFld = v; }
void TzyUP::SetAutoAlignBrowseVal(bool v) { m_AutoAlignBrowseVal = v; }
void TzyUP::SetAutoAlignBrowseWS(bool v) { m_AutoAlignBrowseWS = v; }
void TzyUP::SetAutoSizeBrowseFld(bool v) { m_AutoSizeBrowseFld = v; }
void TzyUP::SetAutoSizeBrowseVal(bool v) { m_AutoSizeBrowseVal = v; }
void TzyUP::SetAutoSizeBrowseWS(bool v) { m_AutoSizeBrowseWS = v; }
void TzyUP::SetAutoSizeCfgErr(bool v) { m_AutoSizeCfgErr = v; }
void TzyUP::SetAutoSizeSummary(bool v) { m_AutoSizeSummary = v; }
void TzyUP::SetAutoSizeDSM(bool v) { m_AutoSizeDSM = v; }
void TzyUP::SetAutoSizeDSF(bool v) { m_AutoSizeDSF = v; }
void TzyUP::SetImportTaskFldDesc(bool v) { m_ImportTaskFldDesc = v; }
void TzyUP::SetShowToolBarCaptions(bool v) { m_ShowToolBarCaptions = v; }
void TzyUP::SetShowHints(bool v) { m_ShowHints = v; }
void TzyUP::SetPromptOnCreateOFFolder(bool v) { m_PromptOnCreateOFFolder = v; }
void TzyUP::SetPromptOnOverwriteOF(bool v) { m_PromptOnOverwriteOF = v; }
void TzyUP::SetPromptOnProcess(bool v) { m_PromptOnProcess = v; }
void TzyUP::SetPromptOnExit(bool v) { m_PromptOnExit = v; }

void TzyUP::SetDefaultTFDDLItemIndex(int v)
{
    m_DefaultTFDDLItemIndex = (v < tfNone || v > tfOther) ? int(tfAuto) : v;
}

void TzyUP::SetDefaultTFOther(const QString& v)
{
    m_DefaultTFOther = Utils::Trim(v);
}

void TzyUP::SetDefaultOFFolderDDLItemIndex(int v)
{
    m_DefaultOFFolderDDLItemIndex = (v < ofNone || v > ofOther) ? int(ofDocuments) : v;
}

void TzyUP::SetDefaultOFFolderOther(const QString& v)
{
    // Trimmed first, so the slash lands after the last real character: " /data " becomes "/data/".
    m_DefaultOFFolderOther = Utils::IncludeTrailingSlash(Utils::Trim(v));
}

bool TzyUP::SetDefaultXLExtn(int code)
{
    // A stored code that is invalid is put back to xeAuto first, even when the new code is then
    // refused. Code 5 returns true and leaves the stored code as it was, or xeAuto if that was
    // invalid.
    if (IsInvalidXLExtn(m_DefaultXLExtn))
        m_DefaultXLExtn = xeAuto;
    if (IsInvalidXLExtn(code))
        return true;
    m_DefaultXLExtn = code;
    return false;
}

// 800 becomes 1000, and 9000 becomes 5000.
void TzyUP::SetHintHidePause(int v) { m_HintHidePause = std::clamp(v, 1000, 5000); }
void TzyUP::SetHintPause(int v) { m_HintPause = std::clamp(v, 0, 2000); }
void TzyUP::SetImportTaskFldValueCount(int v) { m_ImportTaskFldValueCount = std::clamp(v, 0, 5); }

// The DSM and DSF flags are left as they are.
void TzyUP::SetAllAutoSize()
{
    SetAutoSizeBrowseFld(true);
    SetAutoSizeBrowseVal(true);
    SetAutoSizeBrowseWS(true);
    SetAutoSizeCfgErr(true);
    SetAutoSizeSummary(true);
}

void TzyUP::SetAllAutoAlign()
{
    SetAutoAlignBrowseFld(true);
    SetAutoAlignBrowseVal(true);
    SetAutoAlignBrowseWS(true);
}

// ---- derived values ----

QString TzyUP::GetDefaultTemplateFile()
{
    // Repeats the setter's rule and writes the repair back, which is why this getter is not const.
    if (m_DefaultTFDDLItemIndex < tfNone || m_DefaultTFDDLItemIndex > tfOther)
        m_DefaultTFDDLItemIndex = tfAuto;
    switch (m_DefaultTFDDLItemIndex) {
    case tfNone: return QString();
    case tfXLS: return TemplateXLS;
    case tfXLSX: return TemplateXLSX;
    case tfOther: return GetDefaultTFOther();
    // After the repair only tfAuto reaches here. The installed extension decides: "xls" picks the
    // .xls template, and anything else, the "xlsx" fallback included, picks the .xlsx one.
    default:
        return Utils::SameText(Utils::Trim(InstalledXLExtn()), QStringLiteral("xls")) ? TemplateXLS : TemplateXLSX;
    }
}

QString TzyUP::GetDefaultOFFolder()
{
    // After the repair only ofDocuments reaches the default branch.
    if (m_DefaultOFFolderDDLItemIndex < ofNone || m_DefaultOFFolderDDLItemIndex > ofOther)
        m_DefaultOFFolderDDLItemIndex = ofDocuments;
    switch (m_DefaultOFFolderDDLItemIndex) {
    case ofNone: return QString();
    case ofDesktop: return Utils::GetDesktopFolder();
    case ofOther: return GetDefaultOFFolderOther();
    default: return Utils::GetMyDocumentsFolder();
    }
}

QString TzyUP::GetDefaultXLExtnDot() const
{
    switch (m_DefaultXLExtn) {
    // An installed "xlsx" gives ".xlsx"; xeXLS and any invalid code give ".xls".
    case xeAuto: return QLatin1Char('.') + InstalledXLExtn();
    case xeXLSX: return QStringLiteral(".xlsx");
    default: return QStringLiteral(".xls");
    }
}
