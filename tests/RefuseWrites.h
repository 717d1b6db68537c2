#pragma once
// A disk that refuses the writes under one folder, for the test program that
// links refuse_writes.cpp, the way the kernel refuses them: a full disk
// (ENOSPC) takes a new file and refuses its bytes; a read-only file system
// (EROFS) or a folder without rights (EACCES, which does not stop root)
// refuses the file itself. Its mkostemp and write stand in for the C
// library's.
#include <QString>

namespace refusewrites {

// From now on files made or written under `folder` are refused with
// `error`, each refusal after `holdMs` (a share slow to answer); an empty
// folder ends it.
void refuseUnder(const QString& folder, int error, int holdMs = 0);
// The refusals begun so far.
int refusals();

} // namespace refusewrites
