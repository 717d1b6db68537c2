#pragma once
// The three documents of the Help menu: each is opened with the desktop's
// viewer through the injectable shell, or, when its file is missing, the
// user is told where it should be.
#include "Shell.h"

#include <QString>
#include <QStringList>

class QObject;

namespace HelpDocs {

enum Document { Tutorial, UserManual, WhitePaper };

// What a file handed to the desktop's opener is: the advice names a Debian
// package with a program for it.
enum class FileKind { PdfDocument, Workbook, WebPage };

// The lines of the message that `file` (the `label`, a `kind`) was not
// opened: the file named, why, and what to install where that can help.
QStringList NotOpenedLines(const QString& label, const QString& file, FileKind kind, platform::OpenerFailure why);

// True when the file exists and the desktop's opener started on it; false
// after the document's message (missing file, or no program to open it).
// `window` is the one asking (see OpenWithDesktop).
bool Open(Document document, QObject* window);

// Hands `file` (a path or a web address, a `kind`) to the desktop's opener
// without waiting for it. When the opener is missing or cannot be started
// the user is told so, naming the file under `msgId` (may be empty) with the
// Close hint `hintId`, at once (false then); a started opener that fails,
// however late, is told the same way with its cause, unless `window` is gone
// by then. A file gone before the shell saw it is left to the callers' own
// file checks.
bool OpenWithDesktop(const QString& msgId, const QString& label, const QString& file, FileKind kind,
                     const QString& folder, int hintId, QObject* window);

} // namespace HelpDocs
