#pragma once
// A path one process writes again and again while another reads it, in
// memory both share (an anonymous shared mapping made before a fork): the
// reader gets a path written whole, never one half of one write and half of
// the next. A sequence count, odd while a write is under way, tells the
// reader whether what it copied changed meanwhile. The writer takes no
// lock and allocates nothing: it runs in a copy of the program, as
// fileWorkApart's work does.
#include <QByteArray>

#include <array>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lo {

class SharedPath {
public:
    // The longest path kept, its nul included: the whole path a walk of
    // platform::reachPath tells, reached and left as written.
    static constexpr size_t kLength = 4 * PATH_MAX + 2;

    // In the writer: `path` (nul-ended), cut at kLength - 1 bytes.
    void write(const char* path);
    // In the reader: the last path written whole (empty: none written yet);
    // none where a write was under way each time it was read (a writer
    // stopped in the middle of one, say): read again later.
    std::optional<QByteArray> read() const;

private:
    static constexpr size_t kWords = (kLength + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);

    std::atomic<std::uint32_t> m_sequence{0};
    std::atomic<std::uint32_t> m_size{0}; // bytes, its nul left out
    // The bytes as words, each read and written whole: a write under way
    // is then only ever seen through the count, not as a torn byte.
    std::array<std::atomic<std::uint64_t>, kWords> m_words{};
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free,
              "read across processes, which no lock of one process can guard");

} // namespace lo
