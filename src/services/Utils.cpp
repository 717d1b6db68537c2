/*
 * Shared helpers for text, numbers, dates, paths and checks on the user's files, plus the
 * reporting of index and fatal start-up errors. The file tests look through RunLooks, and
 * answeredOrRaise turns each look into a result or an exception. Those exceptions then go one of
 * two ways: to a warning box, or to the operation's message list and on to its handler, while a
 * Cancel always passes through. The index reporter, the fatal-error presenter and the shutdown
 * hook are optional callbacks kept in file-level globals, and each falls back to standard error
 * while unset. Terminated reports whether ShowFatalError ran.
 */
#include "Utils.h"

#include "DateText.h"
#include "LocaleInfo.h"
#include "Shell.h"
#include "Bitness.h"
#include "FileAccess.h"
#include "SpecialFolders.h"
#include "zyAD.h"
#include "zyUIL.h"
#include "StdDlg.h"
#include "Progress.h"
#include "RunLooks.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

QString Splash::InitErrDetails;

namespace Utils {
namespace {

// Each of these stays empty until its setter runs, and every user tests it before calling.
IndexReporter g_indexReporter;
FatalErrorPresenter g_fatalPresenter;
FatalShutdown g_fatalShutdown;
bool g_terminated = false;

// Every code unit up to and including space counts as blank, so tabs, line breaks and other
// control characters are trimmed too.
bool isBlankChar(QChar c) { return c.unicode() <= 0x20; }

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Replaces every occurrence of `what`, ignoring the case of a..z.
QString replaceAllNoCase(const QString& s, const QString& what, const QString& with)
{
    // An empty pattern would match at every position and never advance, so the text comes back
    // unchanged.
    if (what.isEmpty())
        return s;
    // Matching happens on upper-cased copies, but the kept pieces are cut from the original. That
    // works because AsciiUpper keeps every index in place. For example, "aXbx" with "x" replaced
    // by "-" gives "a-b-".
    const QString upperS = AsciiUpper(s);
    const QString upperWhat = AsciiUpper(what);
    QString out;
    int from = 0;
    for (;;) {
        const int at = upperS.indexOf(upperWhat, from);
        if (at < 0)
            break;
        out += s.mid(from, at - from);
        out += with;
        from = at + what.size();
    }
    out += s.mid(from);
    return out;
}

// A path that the file system cannot even be asked about.
void requireValidPath(const QString& path)
{
    // An embedded NUL would cut the path short wherever it is handed on as a C string.
    for (QChar c : path)
        if (c.unicode() == 0)
            throw ZolError(QStringLiteral("The path holds a NUL character."));
}

// What a look at the user's file or folder through the program's access (made
// apart once the program installs its own) came to: a share that stopped
// answering or fails raises with what happened, for the caller's report,
// never taken for a path that is not there; a Cancel raises the silent abort.
platform::PathLook answeredOrRaise(const platform::PathLook& found)
{
    using Outcome = platform::PathLook::Outcome;
    // The switch covers every outcome, so only Answered reaches the return below.
    switch (found.outcome) {
    case Outcome::Answered:
        break;
    case Outcome::Cancelled:
        throw OperationAborted();
    case Outcome::Stuck:
        throw platform::FileNotAnswering("The file system stopped answering.");
    case Outcome::Failed:
        throw ZolError(QString::fromLocal8Bit(platform::failureReason(found.error)));
    }
    return found;
}

// A look at the user's path (named `label`), among a command's looks.
platform::PathLook lookAtUserPath(const QString& path, const QString& label)
{
    return answeredOrRaise(RunLooks::look(path, label));
}

// The standard-dialog form of the file tests' failure report.
void reportToDialog(const QString& msgId, int firstLineId, int hintId, const QString& label,
                    const QString& name, const QString& details)
{
    QStringList lines;
    // Lines are the first text with the label filled in, a blank line, the path, a blank line,
    // then the details and another blank line when there are details.
    lines << Format(UIT(firstLineId), {label}) << QString() << name << QString();
    if (!details.isEmpty())
        lines << Format(UIT(1094), {details}) << QString();
    StdDlg::ShowClose(StdDlg::Warning, msgId, lines, hintId);
}

// The message-list form: the lines go to the operation's list and the
// failure goes on to its handler.
[[noreturn]] void reportToMsgs(int firstLineId, const QString& label, const QString& name, const QString& details)
{
    // With no operation running (AD null), nothing is listed and the failure is only raised.
    if (AD) {
        AD->Msgs << Format(UIT(firstLineId), {label}) << QString() << name << QString();
    }
    throw ZolError(details);
}

} // namespace

// ---- index check ----------------------------------------------------------

QString IndexErrorText(int value, int low, int high, const QString& tag)
{
    // Before the text table exists the box still says what is wrong.
    auto text = [](int id, const char* fallback) {
        // An empty text means the id has no entry yet, for example before the table has loaded.
        const QString t = UIT(id);
        return t.isEmpty() ? QString::fromLatin1(fallback) : t;
    };
    const QString crlf = QStringLiteral("\r\n");
    return Format(text(1091, "%s Index is invalid."), {tag}) + crlf + crlf
        + Format(text(1092, "Valid Range: %d to %d."), {low, high}) + crlf + crlf
        + Format(text(1093, "Index Value: %d."), {value});
}

// The result is true when the value is out of range, meaning the check failed. For example,
// CheckIndex(5, 0, 4, "X") reports and returns true, while CheckIndex(4, 0, 4, "X") returns false
// silently.
bool CheckIndex(int value, int low, int high, const QString& tag)
{
    if (value >= low && value <= high)
        return false;
    const QString text = IndexErrorText(value, low, high, tag);
    if (g_indexReporter)
        g_indexReporter(text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    // The CRLF breaks suit a message box. On standard error they become plain line feeds.
    return true;
}

bool IsOutOfRange(int value, int low, int high)
{
    return value < low || value > high;
}

void SetIndexReporter(IndexReporter reporter)
{
    g_indexReporter = std::move(reporter);
}

// ---- text -------------------------------------------------------------------

QString Trim(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && isBlankChar(s.at(b)))
        ++b;
    while (e > b && isBlankChar(s.at(e - 1)))
        --e;
    // Nothing is trimmed, so the same string is returned without cutting a copy.
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString TrimLeft(const QString& s)
{
    int b = 0;
    while (b < s.size() && isBlankChar(s.at(b)))
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s)
{
    int e = int(s.size());
    while (e > 0 && isBlankChar(s.at(e - 1)))
        --e;
    return s.left(e);
}

QString AsciiUpper(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString AsciiLower(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

bool SameText(const QString& a, const QString& b)
{
    // AsciiUpper keeps the length, so different sizes can never match and are rejected before any
    // copy is made.
    return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

QString LeftStr(const QString& s, int count)
{
    // A negative count gives an empty string. A count past the end gives the whole string.
    return count >= s.size() ? s : s.left(qMax(0, count));
}

QString RightStr(const QString& s, int count)
{
    return count >= s.size() ? s : s.right(qMax(0, count));
}

QString MidStr(const QString& s, int start, int count)
{
    if (start > s.size())
        return QString();
    // Start is 1-based, and anything below 1 counts as 1. For example, MidStr("abcdef", 2, 3) is
    // "bcd", and MidStr("abcdef", 0, 0) is the whole text.
    const int from = qMax(1, start) - 1;
    if (count <= 0 || count > s.size())
        return s.mid(from);
    return s.mid(from, count);
}

int PosFrom(int start, const QString& s, const QString& sub)
{
    if (start < 1 || start > s.size())
        return 0;
    const int at = s.indexOf(sub, start - 1);
    // The result is 1-based and measured from start, not from the beginning of s. For example,
    // PosFrom(3, "abcabc", "c") finds index 2 and returns 1. A start outside 1..size, or no match,
    // gives 0.
    return at < 0 ? 0 : at - (start - 1) + 1;
}

QString LineFeedsToSpaces(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return r;
}

int StrToIntBlankZero(const QString& s)
{
    const QString t = Trim(s);
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    // Text that is not a whole number, including one with a fraction or an overflowing one, gives
    // 0, just as blank text does.
    return ok ? v : 0;
}

int DayNumber(const QDate& date)
{
    // Days are counted from 1899-12-30, so 1899-12-31 is 1 and 1900-01-01 is 2. Earlier dates give
    // negative numbers.
    return int(QDate(1899, 12, 30).daysTo(date));
}

QDate DayDate(qint64 day)
{
    return QDate(1899, 12, 30).addDays(day);
}

bool TextToDate(const QString& s, double& dayNumber)
{
    // Date text that names no year takes the current year. How the text is read follows the system
    // locale.
    const QDate d = ReadDateText(s, QLocale::system(), QDate::currentDate().year());
    if (!d.isValid())
        return false;
    dayNumber = double(DayNumber(d));
    return true;
}

bool IsDateText(const QString& s)
{
    // Texts shorter than three characters after trimming are never taken for dates.
    if (Trim(s).size() < 3)
        return false;
    double d = 0;
    return TextToDate(s, d);
}

// ---- lenient number parse ------------------------------------------------------

namespace {

// Where numbers are grouped by a space, users and their spreadsheets write
// a plain, a no-break or a narrow no-break space alike: each is taken for it.
QString removeThousandSeparators(const QString& s, QChar separator)
{
    QString r = replaceAllNoCase(s, QString(separator), QString());
    // QChar::isSpace holds for the no-break spaces too, so any space-like separator removes all
    // three kinds.
    if (separator.isSpace()) {
        for (char16_t space : {u'\u0020', u'\u00A0', u'\u202F'})
            r.remove(QChar(space));
    }
    return r;
}

} // namespace

double StrToFloatLenient(const QString& text)
{
    try {
        QString s = Trim(text);
        if (s.isEmpty())
            return 0;
        // Runs of spaces shrink to one, so the single-space forms of the currency symbol and sign
        // removed below still match.
        for (;;) {
            const QString before = s;
            s.replace(QStringLiteral("  "), QStringLiteral(" "));
            if (s == before)
                break;
        }
        const platform::NumberSettings ns = platform::numberSettings();
        const QChar dec = ns.decimalSeparator;
        const int firstDec = int(s.indexOf(dec));
        // Thousand separators are removed only up to and including the first decimal separator.
        // One after it stays and then ends the number. For example, with '.' as the decimal and
        // ',' as the thousand separator, "1,234.5,6" becomes "1234.5,6" and reads as 1234.5.
        if (firstDec >= 0)
            s = removeThousandSeparators(s.left(firstDec + 1), ns.thousandSeparator) + s.mid(firstDec + 1);
        else
            s = removeThousandSeparators(s, ns.thousandSeparator);
        const QString cur = ns.currencySymbol;
        if (!cur.isEmpty()) {
            s = replaceAllNoCase(s, QLatin1Char(' ') + cur, QString());
            s = replaceAllNoCase(s, cur + QLatin1Char(' '), QString());
            s = replaceAllNoCase(s, cur, QString());
        }
        // Percent and plus signs vanish wherever they stand. Spaces next to a minus are dropped so
        // that the minus touches its digits.
        for (const char* what : {" %", "% ", "%", " +", "+ ", "+"})
            s = replaceAllNoCase(s, QString::fromLatin1(what), QString());
        s = replaceAllNoCase(s, QStringLiteral(" -"), QStringLiteral("-"));
        s = replaceAllNoCase(s, QStringLiteral("- "), QStringLiteral("-"));

        const int n = int(s.size());
        int start = -1, last = -1;
        bool decimalSeen = false, negative = false, parenOpen = false;
        auto followedByNumber = [&](int i) {
            return i + 1 < n && (isAsciiDigit(s.at(i + 1)) || s.at(i + 1) == dec);
        };
        // The scan finds the number's start, then extends last over its digits and at most one
        // decimal separator. It stops at the first other character. A minus or a closing
        // parenthesis ends the number and makes it negative, and the parenthesis does so only
        // after an opening one.
        for (int i = 0; i < n; ++i) {
            const QChar c = s.at(i);
            // Until the number starts, any characters that cannot begin it are skipped, so leading
            // words are ignored.
            if (start < 0) {
                if (c == dec && i + 1 < n && isAsciiDigit(s.at(i + 1))) {
                    decimalSeen = true;
                    start = last = i;
                } else if (c == QLatin1Char('-') && followedByNumber(i)) {
                    negative = true;
                    start = last = i + 1;
                } else if (c == QLatin1Char('(') && followedByNumber(i)) {
                    parenOpen = true;
                    start = last = i + 1;
                } else if (isAsciiDigit(c)) {
                    start = last = i;
                }
                continue;
            }
            // A second decimal separator ends the number before it. For example, "1.2.3" reads as
            // 1.2.
            if (c == dec) {
                if (decimalSeen) {
                    last = i - 1;
                    break;
                }
                decimalSeen = true;
                last = i;
            } else if (c == QLatin1Char('-')) {
                last = i - 1;
                negative = true;
                break;
            } else if (c == QLatin1Char(')')) {
                last = i - 1;
                if (parenOpen)
                    negative = true;
                break;
            } else if (isAsciiDigit(c)) {
                last = i;
            } else {
                last = i - 1;
                break;
            }
        }
        if (start < 0 || last < start)
            return 0;
        QString number = s.mid(start, last - start + 1);
        if (number.isEmpty())
            return 0;
        number.replace(dec, QLatin1Char('.'));
        // A lone separator, as in "5." stripped to ".", still comes through the checks above. It
        // is rejected here.
        if (number == QLatin1String("."))
            return 0;
        bool ok = false;
        double v = number.toDouble(&ok);
        if (!ok)
            return 0;
        return negative ? -v : v;
    } catch (...) {
        return 0;
    }
}

// ---- paths --------------------------------------------------------------------

QString GetFileExt(const QString& fileName, bool withDot)
{
    // Only the last path part is searched, so a dot in a folder name is never taken for an
    // extension. For example, "dir.x/a.tar.gz" gives ".gz", or "gz" without the dot, and
    // "dir.x/file" gives an empty string.
    const QString name = ExtractFileName(Trim(fileName));
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return QString();
    const QString ext = Trim(name.mid(dot));
    return withDot ? ext : ext.mid(1);
}

QString ExtractFileNameNoExt(const QString& fileName)
{
    const QString name = ExtractFileName(Trim(fileName));
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return Trim(dot < 0 ? name : name.left(dot));
}

QString AbsolutePath(const QString& path)
{
    // "." and doubled slashes go, as they go for the kernel: two spellings
    // of one path give one text. ".." stays.
    QStringList kept;
    // Relative paths are resolved against the current folder. For example, "/a/./b//c" becomes
    // "/a/b/c", while "/a/../b" keeps its "..". A path with no parts left gives "/".
    for (const QString& part : QDir::current().absoluteFilePath(path).split(u'/', Qt::SkipEmptyParts))
        if (part != QLatin1String("."))
            kept << part;
    return u'/' + kept.join(u'/');
}

QString ExtractFilePath(const QString& fileName)
{
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    // The result keeps the trailing slash. A name without a slash gives an empty path.
    return slash < 0 ? QString() : fileName.left(slash + 1);
}

QString ExtractFileName(const QString& fileName)
{
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    return fileName.mid(slash + 1);
}

QString ExtractPathNoDrive(const QString& fileName)
{
    return Trim(ExtractFilePath(Trim(fileName)));
}

QString IncludeTrailingSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// ---- file and folder tests -----------------------------------------------------

bool DirExists(const QString& label, const QString& folder)
{
    // A blank name gives false without any look at the file system.
    if (Trim(folder).isEmpty())
        return false;
    try {
        requireValidPath(folder);
        return lookAtUserPath(folder, label).isDir;
    } catch (const OperationAborted&) {
        throw;
    } catch (const std::exception& e) {
        reportToDialog(QStringLiteral("U001"), 1131, 980, label, folder, ExceptionMessage(e));
        return false;
    }
}

bool ForceFolder(const QString& label, const QString& folder)
{
    const QString f = Trim(folder);
    // No drive exists here: a name ending in ":" is an ordinary folder.
    if (f.isEmpty() || ExtractFileName(f) == f)
        return false;
    // A bare name without a slash, or a blank one, was refused above. The result is true only when
    // a folder is made here, and false when the folder already exists.
    try {
        requireValidPath(f);
        if (lookAtUserPath(f, label).isDir)
            return false;
        answeredOrRaise(RunLooks::makeFolder(f, label));
        return true;
    } catch (const OperationAborted&) {
        throw;
    } catch (const std::exception& e) {
        reportToMsgs(1130, label, folder, ExceptionMessage(e));
    }
}

bool FileExists(const QString& label, const QString& fileName, bool /*checkDrive*/)
{
    try {
        requireValidPath(fileName);
        const platform::PathLook found = lookAtUserPath(fileName, label);
        // A folder of that name does not count as a file.
        return found.exists && !found.isDir;
    } catch (const OperationAborted&) {
        throw;
    } catch (const std::exception& e) {
        reportToDialog(QStringLiteral("U004"), 1133, 982, label, fileName, ExceptionMessage(e));
        return false;
    }
}

bool IsFileInUse(const QString& label, const QString& fileName)
{
    try {
        requireValidPath(fileName);
        // Held by another program only: a file this user may not write is
        // read-only, which no waiting for the other program mends.
        const platform::PathLook found = lookAtUserPath(fileName, label);
        // A missing path or a folder is never in use, so no lock test is made for it.
        if (!found.exists || found.isDir)
            return false;
        return RunLooks::isLocked(fileName, label);
    } catch (const OperationAborted&) {
        throw;
    } catch (const platform::FileNotAnswering&) {
        throw; // the caller names the share that stopped answering
    } catch (const std::exception& e) {
        reportToMsgs(1134, label, fileName, ExceptionMessage(e));
    }
}

bool IsFileReadOnly(const QString& label, const QString& fileName)
{
    try {
        requireValidPath(fileName);
        const platform::PathLook found = lookAtUserPath(fileName, label);
        if (!found.exists)
            return true; // no attributes to read
        // A path that exists but cannot be written counts as read-only. That holds for folders as
        // well.
        return !found.writable;
    } catch (const OperationAborted&) {
        throw;
    } catch (const std::exception& e) {
        reportToDialog(QStringLiteral("U006"), 1135, 984, label, fileName, ExceptionMessage(e));
        return false;
    }
}

// ---- shell and folders ----------------------------------------------------------

int ShellOpen(const QString& fileName, const QString& params, const QString& folder, int showCmd,
              QObject* context, platform::OpenFailed failed)
{
    return platform::shell().open(fileName, params, folder, showCmd, context, std::move(failed));
}

QString BrowseForFolder(const QString& title)
{
    return Trim(platform::browseForFolder(title));
}

QString GetDesktopFolder()
{
    return IncludeTrailingSlash(platform::desktopFolder());
}

QString GetMyDocumentsFolder()
{
    return IncludeTrailingSlash(platform::documentsFolder());
}

bool IsWow64()
{
    return platform::platformInfo().isWow64();
}

// ---- fatal start-up error ----------------------------------------------------------

QString FatalErrorText(const QString& msg, const QString& details)
{
    QStringList lines;
    lines << Format(QStringLiteral("%s: %s"), {TzyAD::ProductName(), QStringLiteral("An error has occurred.")}) << QString()
          << Format(QStringLiteral(" %s "), {msg}) << QString()
          << Format(QStringLiteral(" %s "), {details}) << QString()
          << Format(QStringLiteral(" %s "), {QStringLiteral("This is a fatal error. Unable to continue.")});
    return lines.join(QLatin1Char('\n'));
}

void ShowFatalError(const QString& msg, bool freeSplash)
{
    // The details text is whatever Splash::InitErrDetails holds at this point, and it is empty
    // unless start-up code has set it.
    const QString text = FatalErrorText(msg, Splash::InitErrDetails);
    if (g_fatalPresenter)
        g_fatalPresenter(text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
    // The text is shown before the shutdown hook runs, so the user sees it while whatever the hook
    // tears down still stands.
    if (g_fatalShutdown)
        g_fatalShutdown(freeSplash);
    // Set even when no application object exists, so that callers checking Terminated stop either
    // way.
    g_terminated = true;
    if (QCoreApplication::instance())
        QCoreApplication::exit(1);
}

void SetFatalErrorPresenter(FatalErrorPresenter presenter)
{
    g_fatalPresenter = std::move(presenter);
}

void SetFatalShutdown(FatalShutdown shutdown)
{
    g_fatalShutdown = std::move(shutdown);
}

bool Terminated()
{
    return g_terminated;
}

QString ExceptionMessage(const std::exception& e)
{
    // An aborted operation gives an empty message, so the Cancel stays silent. A ZolError gives
    // its own text, and any other exception gives what() read as UTF-8.
    if (dynamic_cast<const OperationAborted*>(&e))
        return QString();
    if (const auto* z = dynamic_cast<const ZolError*>(&e))
        return z->message();
    return QString::fromUtf8(e.what());
}

} // namespace Utils
