#pragma once
// The looks at the user's files and folders during one Process command, from
// its validation to the run's end, through one owner. A look that goes on
// past a moment while no progress form is up brings the form up, with its
// Cancel, whoever asks; a look the share did not answer stands for the rest
// of the command, so the same path is never waited on twice, and a Cancel
// pressed while a look went on ends every later one.
#include "FileAccess.h"

#include <QString>

namespace RunLooks {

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

// Whether a look that goes on brings the progress form up (a look made
// under the run's own form waits under it).
enum class Form { Raise, Up };

// What is at `path` (named `label` on the form), through the program's access
// (platform::fileAccess). Outside a command: the plain look.
platform::PathLook look(const QString& path, const QString& label, Form form = Form::Raise);

} // namespace RunLooks
