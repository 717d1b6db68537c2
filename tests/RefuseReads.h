#pragma once
// A file the system refuses to open for reading, for the test program that
// links refuse_reads.cpp: as a file of mode 000, or one another user owns,
// is refused to a plain user (root reads it). Its open stands in for the C
// library's.
#include <QString>

namespace refusereads {

// From now on opening `file` for reading, by whatever path leads to it,
// fails with `error`; an empty path ends it.
void refuseReading(const QString& file, int error);
// The opens refused so far.
int refusals();

// Whether an open with `flags` passes a mode after them: one that makes a
// file does (O_CREAT, O_TMPFILE). O_TMPFILE holds O_DIRECTORY's bit: an open
// of a folder passes none.
bool modeFollows(int flags);

} // namespace refusereads
