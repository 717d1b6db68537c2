#pragma once
// What the Output File's checks make of the looks at the Output File Folder
// and at the Output File. A share that stopped answering, or that fails, is
// told as such: never as a folder that is missing, nor as a file that is
// not there.
#include "FileAccess.h"
#include "LookText.h"

#include <QString>

namespace OutputChecks {

using platform::PathLook;

// The look at the Output File Folder. DeadLink: not there because a link on
// the way leads to nothing, which making the folder cannot mend.
enum class Folder { There, Missing, DeadLink, NotAnswering, Unreadable, Cancelled };
Folder judgeFolder(const PathLook& folder);

// The looks at the Output File and at the folder it is saved in, in the
// checks' order: a look that did not answer, then a file that cannot be
// overwritten, then a folder no file can be created in.
enum class File { None, There, ReadOnly, FolderReadOnly, NotAnswering, FolderNotAnswering, Unreadable,
                  FolderUnreadable, Cancelled };
File judgeFile(const PathLook& file, const PathLook& folder);

// A file as the checks looked at it: the look at the file and, when it is
// not there yet, at its folder (the name it would take there beside it).
struct Placed {
    PathLook file;
    PathLook folder;
    QString name;
};
// Whether two paths name the same file as the file system knows it (links,
// "..", another spelling of a folder): the same file, or the same name in
// the same folder when neither is there yet. A look that did not answer
// tells nothing: the checks that follow report it.
bool sameFile(const Placed& a, const Placed& b);

using LookText::notAnswering;
using LookText::unreadable;

} // namespace OutputChecks
