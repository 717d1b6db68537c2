#pragma once
// The temporary folder (TMPDIR), which may lie on a share that stops
// answering, as the user's files may: each look at it and each change in it
// is made apart (see LoApart.h) and bounded, so that a share that holds it
// holds a process left to the kernel, never the program nor a thread of it.
#include "LoApart.h"
#include "XLBackend.h"

#include <QString>

#include <atomic>
#include <functional>

namespace lo {

// The temporary folder as the environment names it (TMPDIR, else /tmp),
// absolute and clean. Not QDir::tempPath(), which follows its links, asking
// the file system from this process: a share that stopped answering would
// hold the program there.
QString tempFolderPath();
// The failure of a temporary folder that stopped answering, naming it.
XLError tempFolderStuck();
// The failure of a temporary folder that refused a change (`error`).
XLError tempFolderRefused(int error);

// Work in the temporary folder, apart, waited for as a look at the user's
// files is (see pathWorkApart): to the stall time, and only a moment while
// earlier work there, given up, is still held; a Cancel honoured where
// asked, and `giveUp` ending the wait as a Cancel does. Raises
// tempFolderStuck() where the folder did not answer, OperationAborted on a
// Cancel or a give-up; otherwise gives the work's outcome, Done or Failed.
// What the work may have made by its progress when given up (`madeBy`; an
// empty path: nothing) is left to the next sweep.
ApartResult tempWorkApart(const std::function<int(std::atomic<quint64>& progress)>& work, bool honourCancel,
                          const std::atomic<bool>* giveUp = nullptr,
                          const std::function<QString(quint64 progress)>& madeBy = {});
// Cleanup in the temporary folder (a removal, a record of what is left),
// apart: waited for to a short bound, less while earlier work there is
// held, never cancelled; one held longer goes on by itself, done the moment
// the folder answers.
ApartResult tempCleanupApart(const std::function<int(std::atomic<quint64>& progress)>& work);

// How long the wait for the removal of what a save or a server left lets it
// stand still: a removal held longer goes on by itself.
inline constexpr int kCleanupMs = 2000;

} // namespace lo
