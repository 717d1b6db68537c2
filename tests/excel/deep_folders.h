#pragma once
// Folders as deep as the kernel takes, for the looks at a path reached
// through a link to them.
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lofix {

// `count` folders of `length` characters, each in the one before, below
// `in`: their path below it (empty where one could not be made). Made a
// folder at a time, each from the one above: the real path may be longer
// than any one call takes.
inline QString makeDeepFolders(const QString& in, int count, int length)
{
    QStringList folders;
    int fd = ::open(QFile::encodeName(in).constData(), O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; fd >= 0 && i < count; ++i) {
        const QByteArray folder = QFile::encodeName(QString::number(i % 10) + QString(length - 1, u'f'));
        const int below = ::mkdirat(fd, folder.constData(), 0700) == 0
                              ? ::openat(fd, folder.constData(), O_DIRECTORY | O_CLOEXEC)
                              : -1;
        ::close(fd);
        fd = below;
        folders << QFile::decodeName(folder);
    }
    if (fd < 0)
        return {};
    ::close(fd);
    return folders.join(u'/');
}

} // namespace lofix
