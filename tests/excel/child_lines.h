#pragma once
// The lines a child test program prints, read as they come.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace lofix {

// Reads a child test program's lines into `said` until one begins with
// `word` or the program ends; false when neither came within `ms`.
inline bool waitForLine(QProcess& program, QStringList& said, const QString& word, int ms)
{
    return QTest::qWaitFor(
        [&] {
            program.waitForReadyRead(10);
            while (program.canReadLine())
                said << QString::fromUtf8(program.readLine()).trimmed();
            return std::any_of(said.begin(), said.end(), [&](const QString& l) { return l.startsWith(word); })
                   || program.state() == QProcess::NotRunning;
        },
        ms);
}

} // namespace lofix
