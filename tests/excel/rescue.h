// A test's way out of a wait that holds its own thread: what holds it (a
// share's daemon, a held sync's mark) is let go from a thread of its own
// once `after` has passed, unless stopped before. The held call then ends
// and the test fails on what the program decided, instead of waiting for ever.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Rescue {
public:
    Rescue(std::chrono::milliseconds after, std::function<void()> letGo)
        : m_thread([this, after, letGo = std::move(letGo)] {
              std::unique_lock lock(m_lock);
              if (!m_wake.wait_for(lock, after, [this] { return m_stopped; })) {
                  m_fired = true;
                  letGo();
              }
          })
    {
    }
    ~Rescue() { stop(); }
    Rescue(const Rescue&) = delete;
    Rescue& operator=(const Rescue&) = delete;

    void stop()
    {
        {
            std::lock_guard lock(m_lock);
            m_stopped = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopped = false;
    bool m_fired = false; // read once stopped: the thread has been joined
    std::thread m_thread;
};
