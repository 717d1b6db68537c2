#pragma once
// Files as users keep them elsewhere or share them: trees of folders, files
// and links made from a row's description (a dotfiles folder linked into
// place, a file in a shared folder), and a group other than the user's own
// to give a file, as a team's.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <grp.h>
#include <unistd.h>

namespace keptfiles {

// Makes under `root` what `entries` describe, in their order: "d:<folder>",
// "f:<file>" (empty) or "l:<link>=<target>", the target as a link holds it
// ("@" at its start stands for `root`); the folders above each made.
inline bool makeTree(const QString& root, const QStringList& entries)
{
    for (const QString& e : entries) {
        const QString what = e.mid(2);
        if (e.startsWith(QLatin1String("d:"))) {
            if (!QDir().mkpath(root + u'/' + what))
                return false;
            continue;
        }
        const QString path = root + u'/' + what.section(u'=', 0, 0);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        if (e.startsWith(QLatin1String("f:"))) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            continue;
        }
        QString target = what.section(u'=', 1);
        if (target.startsWith(u'@'))
            target = root + target.mid(1);
        if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0)
            return false;
    }
    return true;
}

// A group other than the one this user's files are made with, that the user
// may give a file: root any (one the system has), a plain user one of the
// groups they are in. -1 where there is none.
inline gid_t otherGroup()
{
    const gid_t own = ::getegid();
    if (::geteuid() == 0) {
        for (const char* name : {"users", "nogroup", "daemon"})
            if (const group* g = ::getgrnam(name); g && g->gr_gid != own)
                return g->gr_gid;
        return gid_t(-1);
    }
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] != own)
            return groups[i];
    return gid_t(-1);
}

} // namespace keptfiles
