#pragma once
// Counts the rewrites of one file as the disk sees them: an atomic rewrite is
// a rename into the file's folder or a link of a file written unnamed, an
// edit in place a change closed on it (a file opened for writing and closed
// unchanged is none). Watches the folder (made if missing) from construction
// on.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

class StoreWrites {
public:
    explicit StoreWrites(const QString& file)
        : m_name(QFile::encodeName(QFileInfo(file).fileName()))
    {
        const QString folder = QFileInfo(file).absolutePath();
        QDir().mkpath(folder);
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE);
    }
    ~StoreWrites()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StoreWrites(const StoreWrites&) = delete;
    StoreWrites& operator=(const StoreWrites&) = delete;

    bool ok() const { return m_fd >= 0; }

    // The rewrites seen so far.
    int count()
    {
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
                if (ev->len > 0 && m_name == ev->name)
                    take(ev->mask);
                at += ssize_t(sizeof(inotify_event) + ev->len);
            }
        }
        return m_count;
    }

private:
    void take(uint32_t mask)
    {
        if (mask & (IN_MOVED_TO | IN_CREATE)) {
            ++m_count;
            // Its first writing is the creation's.
            m_created = (mask & IN_CREATE) != 0;
            m_changed = false;
        }
        if (mask & IN_MODIFY)
            m_changed = true;
        if (mask & IN_CLOSE_WRITE) {
            if (m_changed && !m_created)
                ++m_count;
            m_changed = m_created = false;
        }
    }

    QByteArray m_name;
    bool m_changed = false;
    bool m_created = false;
    int m_fd = -1;
    int m_count = 0;
};
