#pragma once
// A save that never damages the user's file: the workbook is written into a
// hidden folder of ours beside the target (see BesideFolder) and renamed into
// place only once complete, while the free space of its file systems is
// watched, so that a disk that ran full is named as such. Also the private
// copy of a workbook opened read-only, made with the same care. Whatever may
// wait on the user's folder (a share that stops answering) is waited for
// apart (see LoApart.h): bounded, Cancel answered, the windows alive.
#include "XLBackend.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>

#include <QString>

#include <functional>
#include <vector>

namespace lo {

// The server's part of a save, which the safe save wraps. Injectable, so
// that the save's files can be tried without a server.
struct SaveWriter {
    // Writes the workbook to `path` (in the folder beside the target);
    // raises XLError, or OperationAborted on a Cancel.
    std::function<void(const QString& path)> write;
    // After a failed write: whether the server stands held by the folder it
    // wrote to (that folder is then not waited for).
    std::function<bool()> heldByFolder;
    // After a failed write: the size in bytes of the file a save of the
    // workbook makes, learnt by writing it again into the temporary folder;
    // -1 when that write failed too. Less room left than that tells a disk
    // that ran full. Raises OperationAborted on a Cancel.
    std::function<qint64()> saveSize;
    // The bytes the server has written so far, wherever (the file, its own
    // temporaries, its pipes); -1 when unknown, as where it is not given.
    // What a failed write wrote tells whether it could have filled a disk.
    std::function<qint64()> written;
};

// Saves to `fileName` (relative to the current folder) through `writer`.
// Raises XLError (its kind telling a full disk, a folder that stopped
// answering), or OperationAborted on a Cancel; the file already there is
// then as it was. But for two kinds, raised once the replace had begun:
// ReplaceHeld (the stall bound reached while the rename was under way: the
// file may be either) and SavedFolderNotDurable (the file is the new one). A
// Cancel pressed once the rename was asked for is not taken: the rename is
// waited for (to the stall bound), and a save that then completes returns,
// the Cancel dropped.
void saveSafely(const QString& fileName, const SaveWriter& writer);

// The user's `fileName` as the kernel reads it (platform::readPath):
// absolute, with no "..", so that the file read, copied or stamped is the
// one the looks found. Where a ".." asks the links before it, the walk is
// made apart as a look is; raises as the save's looks do, and XLError
// "Cannot read" with the system's reason.
QString readingOf(const QString& fileName);

// Makes the program's look for a lock on the user's file
// (platform::fileAccess()) apart, bounded by the stall time and ended by a
// Cancel: it raises platform::FileNotAnswering or OperationAborted instead.
void installFileAccessApart();

// Copies the user's `from` to the private `to`, apart: a share that stops
// answering cannot hold the run, the windows nor the program's end, and
// Cancel answers meanwhile. `fileName` names the file in the messages.
void copyBounded(const QString& fileName, const QString& from, const QString& to);

// Why the private copy of `fileName` (`size` bytes) could not be made in the
// temporary folder, given the system's `error`. The folder's room is looked
// at apart, bounded as a look at the user's folder is: a Cancel meanwhile
// raises OperationAborted.
QString tempFolderFailure(qint64 size, int error, const QString& fileName);

// The charts of a workbook held from laying themselves out while it is
// written as .xlsx. That export converts every chart to the older format's
// records too, asking each for its laid-out plot area, which it then never
// writes: a chart whose data changed is drawn anew for it, every point, and
// that took most of the save of a filled template (a second or more, for a
// three-year block). A chart whose plot area was placed by hand is left
// alone (its place is worked out from its layout), and so is every chart
// saved in any other format: the .xls file holds the laid-out plot areas.
class ChartsHeld {
public:
    ChartsHeld(const css::uno::Reference<css::sheet::XSpreadsheetDocument>& doc, const QString& filter);
    ~ChartsHeld() { release(); }
    ChartsHeld(const ChartsHeld&) = delete;
    ChartsHeld& operator=(const ChartsHeld&) = delete;

private:
    void hold(const css::uno::Reference<css::sheet::XSpreadsheetDocument>& doc);
    void release();

    std::vector<css::uno::Reference<css::frame::XModel>> m_held;
};

} // namespace lo
