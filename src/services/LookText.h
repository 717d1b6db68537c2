#pragma once
// The words for a file or folder that a share holds or fails, which the
// text table has none for: told as what happened, never as a missing file
// or folder. Paragraphs: the first names what stopped answering or cannot
// be read (`label`), then its name, then what follows from it or, for a
// failure, the system's reason.
#include <QString>
#include <QStringList>

namespace LookText {

QStringList notAnswering(const QString& label, const QString& name);
QStringList unreadable(const QString& label, const QString& name, int error);

} // namespace LookText
