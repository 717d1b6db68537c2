#include "LoRemoveTree.h"

#include "LoShares.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lo {

void removeAll(const std::string& path, std::atomic<quint64>& progress)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // Read whole before anything goes: a folder changed while it is read
        // may skip names.
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path.c_str())) {
            while (const dirent* e = ::readdir(dir))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.emplace_back(e->d_name);
            ::closedir(dir);
        }
        for (const std::string& name : names)
            removeAll(path + '/' + name, progress);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
    ++progress;
}

bool entryExists(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 || errno != ENOENT;
}

bool removeTree(const QString& path, std::atomic<quint64>& progress, const QString& madeOn)
{
    // Taken before the look at the folder: a share unmounted after it
    // shows the folder absent on another mount.
    const MountStamp before = mountOf(QFileInfo(path).absolutePath());
    const QFileInfo there(path);
    const bool seen = there.exists() || there.isSymLink();
    removeAll(QFile::encodeName(path).toStdString(), progress);
    return knownGone(path, madeOn, seen ? before : MountStamp{});
}

} // namespace lo
