#include "ChildEnvironment.h"

#include <cstdlib>
#include <map>
#include <optional>

extern char** environ;

namespace platform {
namespace {

struct Setting {
    std::optional<QByteArray> given; // none: the program was given none
    QByteArray set;
};

// Written before any thread runs.
std::map<QByteArray, Setting>& settings()
{
    static std::map<QByteArray, Setting> all;
    return all;
}

} // namespace

void setForThisProcessAlone(const char* name, const QByteArray& value)
{
    const char* now = std::getenv(name);
    const auto it = settings().find(name);
    // Set over its own setting, the program was given what it was given before.
    const bool own = it != settings().end() && now && it->second.set == now;
    std::optional<QByteArray> given = own ? it->second.given
                                      : now ? std::optional<QByteArray>(QByteArray(now))
                                            : std::nullopt;
    settings()[name] = {std::move(given), value};
    ::setenv(name, value.constData(), 1);
}

QByteArrayList childEnvironment()
{
    QByteArrayList out;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const qsizetype equals = entry.indexOf('=');
        const auto it = settings().find(entry.left(equals));
        // Only while its own setting stands does it give way to what the
        // program was given: a value set since is the program's to pass on.
        if (it == settings().end() || equals < 0 || entry.mid(equals + 1) != it->second.set)
            out << entry;
        else if (it->second.given)
            out << it->first + '=' + *it->second.given;
    }
    return out;
}

} // namespace platform
