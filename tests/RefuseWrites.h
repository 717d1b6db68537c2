#pragma once
// A disk that refuses the writes under one folder, for the test program that
// links refuse_writes.cpp, the way the kernel refuses them: a full disk
// (ENOSPC) takes a new file and refuses its bytes; a read-only file system
// (EROFS) or a folder without rights (EACCES, which does not stop root)
// refuses the file itself. Its mkostemp and write stand in for the C
// library's. The test may also hold each write at its start, to let it go
// when it chooses.
#include <QString>

namespace refusewrites {

// From now on files made or written under `folder`, by whatever path, are
// refused with `error`, each refusal after `holdMs` (a share slow to
// answer); an empty folder ends it.
void refuseUnder(const QString& folder, int error, int holdMs = 0);
// The refusals begun so far.
int refusals();

// From now on each file to be made under `folder` waits, before it meets a
// refusal or not, until the test lets it go; an empty folder lets every
// waiting file go and ends it.
void holdUnder(const QString& folder);
// Lets the file that waits longest go on.
void letGo();
// The files waiting.
int held();

} // namespace refusewrites
