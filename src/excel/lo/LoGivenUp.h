#pragma once
// Entries of ours in the temporary folder that this process gave up (their
// making or removal held, or their folder not gone), with the process that
// worked on them last: a sweep takes them once that process has ended, the
// share's answer, late or not, then in. Noted in turn, so that a sweep drops
// those it found gone only when noted before it looked.
#include <QString>

#include <functional>

#include <sys/types.h>

namespace lo {

struct GivenUp {
    QString path;
    pid_t worker = -1;
    quint64 noted = 0;
};

void noteGivenUp(const QString& path, pid_t worker);
// How many were noted so far: the turn of the last one.
quint64 givenUpNotedCount();
// Whether this process gave up `path` and what worked on it has ended.
bool givenUpAndSettled(const QString& path);
void forgetGivenUp(const std::function<bool(const GivenUp&)>& gone);

} // namespace lo
