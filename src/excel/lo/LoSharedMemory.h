#pragma once
// Memory shared with the copies of this process forked after it is made (an
// anonymous shared mapping), through which work apart tells its parent what
// it did. A copy keeps its own mapping for as long as it runs; this process
// lets its own go with the last owner here.
#include <QByteArray>
#include <QByteArrayList>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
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

// Text the copy that does work apart writes and this process reads once the
// copy has ended: memory both share, of a fixed size. The copy keeps its own
// mapping for as long as it runs.
class SharedText {
public:
    explicit SharedText(size_t size) : m_mapped(mapSharedBytes(size)), m_at(m_mapped.get()), m_size(size) {}

    // In the copy: adds `data`, each piece ended by a nul; false, adding
    // nothing, once it would not fit.
    bool append(const std::string& data)
    {
        if (!m_at || used() + data.size() + 1 > m_size - sizeof(size_t))
            return false;
        std::memcpy(m_at + sizeof(size_t) + used(), data.c_str(), data.size() + 1);
        setUsed(used() + data.size() + 1);
        return true;
    }
    // Here, once the copy has ended: the pieces it added.
    QByteArrayList pieces() const
    {
        if (!m_at || used() == 0)
            return {};
        QByteArrayList out = QByteArray(m_at + sizeof(size_t), qsizetype(used())).split('\0');
        out.removeLast(); // after the last nul
        return out;
    }

private:
    size_t used() const
    {
        size_t n = 0;
        std::memcpy(&n, m_at, sizeof n);
        return n;
    }
    void setUsed(size_t n) { std::memcpy(m_at, &n, sizeof n); }

    std::shared_ptr<char> m_mapped;
    char* m_at = nullptr;
    size_t m_size;
};

} // namespace lo
