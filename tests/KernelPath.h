#pragma once
// A path as the kernel spells it, for the tests' tools that compare folders:
// the kernel names an open file (/proc/self/fd) and the toolkit names its
// temporary folders (QDir::tempPath) through no link, while the environment
// may spell the same folders through one (TMPDIR=~/tmp, /home a link). Both
// sides of a comparison are read so, or a folder is not found under itself.
// The standard library alone: the isolation check runs before any other
// initialiser of the program.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace kernelpath {

// `path` with the longest leading part of it that exists resolved (links,
// `.`, `..`), the rest, made by nothing yet and so holding no link, as
// given. Empty where it is not absolute, where the rest steps up or through
// `.`, or where what is there cannot be resolved (a folder not to be
// entered, a link to nothing).
inline std::string spelling(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return {};
    std::string probe(path);
    std::string rest;
    for (;;) {
        while (probe.size() > 1 && probe.back() == '/')
            probe.pop_back();
        char real[PATH_MAX];
        if (::realpath(probe.c_str(), real)) {
            if (std::string_view(real) == "/")
                return rest.empty() ? std::string("/") : rest;
            return real + rest;
        }
        // A link to nothing is there all the same: what is made through it
        // lies where it leads.
        struct stat st;
        if (errno != ENOENT || probe == "/" || ::lstat(probe.c_str(), &st) == 0)
            return {};
        const std::size_t cut = probe.rfind('/');
        const std::string_view step = std::string_view(probe).substr(cut + 1);
        if (step == "." || step == "..")
            return {};
        if (!step.empty())
            rest.insert(0, "/" + std::string(step));
        probe.resize(cut == 0 ? 1 : cut);
    }
}

// Whether `path` is `folder` or lies below it, both spelt by the kernel.
inline bool within(std::string_view path, std::string_view folder)
{
    if (folder.empty() || path.size() < folder.size() || path.substr(0, folder.size()) != folder)
        return false;
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

} // namespace kernelpath
