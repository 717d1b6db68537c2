#pragma once
// The looks at the user's files and folders during one Process command, from
// its validation to the run's end, through one owner. A look that goes on
// once the command has run a moment, while no progress form is up, brings
// the form up, with its Cancel, whoever asks, and the form stays up for the
// command's later looks until a message or a form of the command shows, or
// the run's own form takes its place; a look the share did not answer
// stands for the rest of the command, so the same path is never waited on
// twice, and a Cancel pressed while a look went on ends every later one.
#include "FileAccess.h"

#include <QString>

namespace RunLooks {

// How long a command may go on before the progress form comes up for the
// look under way: a moment, so that a sound disk never shows it; counted
// from the command's start, as a busy machine may keep each of its many
// looks under it. With the form up, a look adds its line once it has gone
// on that long itself.
constexpr int kSlowLookMs = 250;
// What is left of the moment `commandMs` into a command; 0 once past.
int formDueInMs(qint64 commandMs);
constexpr int kHeldBackMs = 3 * kSlowLookMs;
// While one stands, no look brings the form up or adds its line to a form
// already up: a look that is told within a moment or so whatever comes (one
// behind a held look) waits with the windows' events handled, and is told
// without the form. A look that goes on once none stands brings the form up
// then, as it would have; so does one under way once the command has run
// kHeldBackMs, as such looks may follow one another, each within its own
// moment, the whole command long on a busy machine.
class FormHeldBack {
public:
    FormHeldBack();
    ~FormHeldBack();
    FormHeldBack(const FormHeldBack&) = delete;
    FormHeldBack& operator=(const FormHeldBack&) = delete;
};

// The command's looks, from here to the scope's end; a scope opened within
// another is part of it.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool m_outer = false;
};

// What is at `path` (named `label` on the form), through the program's access
// (platform::fileAccess). Outside a command: the plain look.
platform::PathLook look(const QString& path, const QString& label);
// The folder made with every missing folder above it, then looked at
// (platform::IFileAccess::makeFolder), as a look is.
platform::PathLook makeFolder(const QString& path, const QString& label);
// Whether another program holds the file (platform::IFileAccess::isLocked),
// as a look is; raises platform::FileNotAnswering or OperationAborted as the
// access does, and at once for a path the command has seen unanswered.
bool isLocked(const QString& file, const QString& label);

// The user cancelled one of the command's looks: every later look ends so.
bool Cancelled();

// The run's own progress form came up (`up`): the looks wait under it, and
// the looks' form, where it was up, is the run's from here; or it closed.
void runForm(bool up);
// The looks' form, where it is up, closed for a message or a form of the
// command.
void giveWay();

} // namespace RunLooks
