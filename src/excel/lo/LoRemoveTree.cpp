#include "LoRemoveTree.h"

#include "LoShares.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lo {

namespace {

// Removes `name` in the folder `at` and all in it, each folder entered
// through a descriptor opened without following a link: a folder swapped
// for a link meanwhile is never walked into, and only the link goes.
void removeAt(int at, const char* name, std::atomic<quint64>& progress)
{
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        // Read whole before anything goes: a folder changed while it is
        // read may skip names.
        std::vector<std::string> names;
        if (DIR* dir = ::fdopendir(::dup(fd))) {
            while (const dirent* e = ::readdir(dir))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.emplace_back(e->d_name);
            ::closedir(dir);
        }
        for (const std::string& inner : names)
            removeAt(fd, inner.c_str(), progress);
        ::close(fd);
        ::unlinkat(at, name, AT_REMOVEDIR);
    } else if (::unlinkat(at, name, 0) != 0 && errno == EISDIR) {
        ::unlinkat(at, name, AT_REMOVEDIR); // a folder that cannot be read may be empty
    }
    ++progress;
}

} // namespace

void removeAll(const std::string& path, std::atomic<quint64>& progress)
{
    // The folder it is in is reached as its path says, links and all.
    const size_t slash = path.find_last_of('/');
    const std::string above = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int at = ::open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
        return;
    removeAt(at, name.c_str(), progress);
    ::close(at);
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
