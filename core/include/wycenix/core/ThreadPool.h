#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace wycenix {

// Worker threads running posted tasks in the order they were posted. A task never waits for
// another to end: when every worker is busy (a request hanging on a silent service), posting
// starts one more. Idle workers stay for the next tasks, so the pool holds as many threads as
// were ever busy at once. The destructor lets the queued tasks finish, then joins the workers.
class ThreadPool {
public:
    ThreadPool() = default;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    void post(std::function<void()> task);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::size_t m_idle = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace wycenix
