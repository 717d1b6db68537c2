#pragma once
// Looks made again and again in a copy of this process while the program
// goes on with its own work: one a share holds holds the copy, not the
// program.
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>

#include <sys/types.h>

namespace lo {

// Looks at the user's folders, apart as fileWorkApart's work is (LoApart.h), while the caller goes
// on with its own work (the server writing into them): `look` runs in the
// copy again and again, a millisecond apart, until stop(), and keeps what it
// finds in `found`, memory both share. stop() waits for the copy only as
// long as a look takes: one the share holds is ended, the moment the kernel
// lets it go, and not waited for.
class LooksApart {
public:
    LooksApart(const std::function<void(std::atomic<qint64>& found)>& look, qint64 initial);
    ~LooksApart() { stop(); }
    LooksApart(const LooksApart&) = delete;
    LooksApart& operator=(const LooksApart&) = delete;
    // What the looks found; `initial` when none could be made.
    qint64 stop();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    pid_t m_pid = -1;
    qint64 m_found;
};

} // namespace lo
