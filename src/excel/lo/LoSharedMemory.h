#pragma once
// Memory shared with the copies of this process forked after it is made (an
// anonymous shared mapping), through which work apart tells its parent what
// it did. A copy keeps its own mapping for as long as it runs; this process
// lets its own go with the last owner here.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include <sys/mman.h>

namespace lo {

// `bytes` of shared memory, zeroed; none where the system refused it (errno
// says why).
inline std::shared_ptr<char> mapSharedBytes(size_t bytes)
{
    void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return {};
    return std::shared_ptr<char>(static_cast<char*>(at), [bytes](char* p) { ::munmap(p, bytes); });
}

// A T made in shared memory; none where the system refused it (errno says
// why). Its parts read across processes hold no pointer nor lock: plain
// data and atomics free of locks.
template <class T>
std::shared_ptr<T> makeShared()
{
    static_assert(std::is_trivially_destructible_v<T>, "a copy may still use it: nothing to undo");
    const std::shared_ptr<char> bytes = mapSharedBytes(sizeof(T));
    if (!bytes)
        return {};
    T* made = new (bytes.get()) T;
    return std::shared_ptr<T>(bytes, made);
}

} // namespace lo
