#pragma once
// The environment of the processes the program starts. What the program sets
// for itself alone before the toolkit starts (a runtime folder where the
// session names none) stays its own: every process it starts gets the
// environment the program was given.
#include <QByteArray>
#include <QByteArrayList>

namespace platform {

// Sets `name` to `value` in this process for itself alone. Call it before any
// other thread runs: the environment is not guarded.
void setForThisProcessAlone(const char* name, const QByteArray& value);

// This process's environment ("NAME=value" entries), with each value it
// set for itself alone, while that stands, given back as the program was
// given it (left out where it was given none).
QByteArrayList childEnvironment();

} // namespace platform
