#include "zyOutputChecks.h"

namespace OutputChecks {

using Outcome = PathLook::Outcome;

Folder judgeFolder(const PathLook& folder)
{
    switch (folder.outcome) {
    case Outcome::Cancelled:
        return Folder::Cancelled;
    case Outcome::Stuck:
        return Folder::NotAnswering;
    case Outcome::Failed:
        return Folder::Unreadable;
    case Outcome::Answered:
        break;
    }
    // A file of the folder's name is no folder either: creating it fails,
    // and says so.
    if (folder.isDir)
        return Folder::There;
    return folder.deadLink ? Folder::DeadLink : Folder::Missing;
}

File judgeFile(const PathLook& file, const PathLook& folder)
{
    if (file.outcome == Outcome::Cancelled || folder.outcome == Outcome::Cancelled)
        return File::Cancelled;
    if (file.outcome == Outcome::Stuck)
        return File::NotAnswering;
    if (folder.outcome == Outcome::Stuck)
        return File::FolderNotAnswering;
    if (file.outcome == Outcome::Failed)
        return File::Unreadable;
    if (folder.outcome == Outcome::Failed)
        return File::FolderUnreadable;
    // The save replaces the file in its folder: a file whose folder cannot
    // be written cannot be overwritten either.
    const bool folderReadOnly = folder.isDir && !folder.writable;
    const bool there = file.exists && !file.isDir;
    if (there)
        return !file.writable || folderReadOnly ? File::ReadOnly : File::There;
    return folderReadOnly ? File::FolderReadOnly : File::None;
}

bool sameFile(const Placed& a, const Placed& b)
{
    const auto answered = [](const PathLook& l) { return l.outcome == Outcome::Answered; };
    const auto same = [&](const PathLook& x, const PathLook& y) {
        return answered(x) && answered(y) && x.exists && y.exists && x.device == y.device && x.inode == y.inode;
    };
    if (!answered(a.file) || !answered(b.file) || a.file.exists != b.file.exists)
        return false;
    if (a.file.exists)
        return same(a.file, b.file);
    return same(a.folder, b.folder) && a.name == b.name;
}

} // namespace OutputChecks
