#pragma once
// Removal of a folder of ours and all in it, made in a copy of the program
// (see LoApart.h), counting each entry removed as progress.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <string>

namespace lo {

// Removes `path` and all in it, following no link from `path` down (a link
// goes itself, never what it leads to). The copy it runs in must take no lock
// another of the program's threads may have held as it was made: the
// system's calls here, Qt's file classes (QFileInfo, QFile, QDir) beside it
// in the same copies, neither taking such a lock.
void removeAll(const std::string& path, std::atomic<quint64>& progress);
// Whether something is at `path`, or cannot be told absent.
bool entryExists(const QByteArray& path);
// Removes a folder and all in it; whether it is known to be gone from the
// share it was made on (`madeOn`, as a save's record names it).
bool removeTree(const QString& path, std::atomic<quint64>& progress, const QString& madeOn);

} // namespace lo
