#include "SharedPath.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace lo {

namespace {

// How often a read is tried again while a write is under way: a write takes
// microseconds, so only a writer stopped or kept from a processor in the
// middle of one outlasts them.
constexpr int kReadTries = 1000;

} // namespace

void SharedPath::write(const char* path)
{
    const size_t size = strnlen(path, kLength - 1);
    const std::uint32_t at = m_sequence.load(std::memory_order_relaxed);
    m_sequence.store(at + 1, std::memory_order_relaxed);
    // The count odd before any byte of the path changes.
    std::atomic_thread_fence(std::memory_order_release);
    m_size.store(std::uint32_t(size), std::memory_order_relaxed);
    for (size_t i = 0; i * sizeof(std::uint64_t) < size; ++i) {
        std::uint64_t word = 0;
        std::memcpy(&word, path + i * sizeof word, std::min(sizeof word, size - i * sizeof word));
        m_words[i].store(word, std::memory_order_relaxed);
    }
    // Even again once every byte is in place.
    m_sequence.store(at + 2, std::memory_order_release);
}

std::optional<QByteArray> SharedPath::read() const
{
    QByteArray path;
    for (int tries = 0; tries < kReadTries; ++tries) {
        if (tries > 0)
            std::this_thread::yield();
        const std::uint32_t before = m_sequence.load(std::memory_order_acquire);
        if (before % 2 != 0)
            continue;
        const size_t size = std::min<size_t>(m_size.load(std::memory_order_relaxed), kLength - 1);
        path.resize(qsizetype(size));
        for (size_t i = 0; i * sizeof(std::uint64_t) < size; ++i) {
            const std::uint64_t word = m_words[i].load(std::memory_order_relaxed);
            std::memcpy(path.data() + i * sizeof word, &word, std::min(sizeof word, size - i * sizeof word));
        }
        // What was copied is settled before the count is read again.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) == before)
            return path;
    }
    return std::nullopt;
}

} // namespace lo
