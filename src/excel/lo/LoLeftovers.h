#pragma once
// What our processes that no longer run have left, and what this one gave
// up: the folders of ours (see LoOurFolders.h) and the records that name
// them, in the temporary folder. A later start tells them ours, their owner
// gone, by their names, and removes them: never a file of another program,
// nor of a process that still runs, but for what this one gave up itself,
// nor an entry of another user's or one others may write (the folder may
// be shared), nor what such a record names.
#include "LoCall.h"

#include <QStringList>

#include <atomic>

#include <sys/types.h>

namespace lo {

// Puts on record a server that was ended but could not die, with the
// folders it leaves ("zol-abandoned-<its pid>-<its start time>-XXXXXX" in the
// temporary folder): the first sweep after it has died removes them. A
// cleanup (tempCleanupApart).
void recordAbandoned(pid_t pid, const QStringList& leftFolders);

// Removes what our processes that no longer run have left, and what this
// one gave up: their entries in the temporary folder and the files their
// records name. A record stays until what it names is known to be gone, not
// merely out of sight while its share is away. Gives how many entries went.
// The temporary folder is looked at as tempWorkApart's work, and a failure
// to answer raised as it raises. With the cancel honoured, a Cancel pressed
// meanwhile raises OperationAborted; so does `giveUp` set meanwhile.
int sweepLeftovers(CallRunner::Cancel cancel = CallRunner::Cancel::Ignored,
                   const std::atomic<bool>* giveUp = nullptr);

} // namespace lo
