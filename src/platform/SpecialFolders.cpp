/*
 * Finds the folders the program reads and writes: the user's desktop and documents through
 * QStandardPaths, the executable's folder, and the program and document folders derived from it. A
 * folder counts as holding the program's data when it has a Templates subfolder. The executable's
 * folder is tried first, then the installed data folder reached by a relative path from it, with
 * the executable's folder as the last fallback. The document folder follows whichever folder that
 * search chose. A non-empty environment variable replaces both results and is a second place to
 * look for the path-look helper.
 */
#include "SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

// Where an installed program's data and documents lie, seen from its
// executable's folder (set by the build from the install layout).
#ifndef ZOL_DATA_FROM_EXE
#define ZOL_DATA_FROM_EXE "../../share/tarvo-zol-lumo"
#endif
#ifndef ZOL_DOC_FROM_EXE
#define ZOL_DOC_FROM_EXE "../../share/doc/tarvo-zol-lumo"
#endif

namespace platform {

namespace {

bool holdsOwnData(const QString& dir)
{
    return QFileInfo(dir + QStringLiteral("/Templates")).isDir();
}

QString installedFolder(const QString& exeDir, const char* relative)
{
    return QDir::cleanPath(exeDir + QLatin1Char('/') + QLatin1String(relative));
}

} // namespace

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString executableFolder()
{
    // Without an application object there is no folder to ask for, so the result is empty, and
    // programFolderFor returns that empty string unchanged.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString programFolderFor(const QString& exeDir)
{
    if (exeDir.isEmpty() || holdsOwnData(exeDir))
        return exeDir;
    const QString installed = installedFolder(exeDir, ZOL_DATA_FROM_EXE);
    return holdsOwnData(installed) ? installed : exeDir;
}

QString programDocumentFolderFor(const QString& exeDir)
{
    const QString data = programFolderFor(exeDir);
    // Equality means the data sits beside the executable, so the documents do too; otherwise the
    // installed document folder is returned without checking that it exists.
    if (data == exeDir)
        return exeDir;
    return installedFolder(exeDir, ZOL_DOC_FROM_EXE);
}

QString programFolder()
{
    const QString env = qEnvironmentVariable("ZOL_PROGRAM_DIR");
    return env.isEmpty() ? programFolderFor(executableFolder()) : env;
}

QString programDocumentFolder()
{
    const QString env = qEnvironmentVariable("ZOL_PROGRAM_DIR");
    return env.isEmpty() ? programDocumentFolderFor(executableFolder()) : env;
}

QString pathLookProgram()
{
    // The executable's own folder is tried before the override folder; an empty entry is skipped
    // before access() runs, and X_OK asks whether this process may execute the file.
    for (const QString& folder : {executableFolder(), qEnvironmentVariable("ZOL_PROGRAM_DIR")}) {
        const QString program = folder + QStringLiteral("/zol_path_look");
        if (!folder.isEmpty() && ::access(QFile::encodeName(program).constData(), X_OK) == 0)
            return program;
    }
    return {};
}

} // namespace platform
