/*
 * Runs posted jobs on a fixed set of threads, which take them from one bounded queue in order of
 * arrival.
 */
#include "HandlerPool.h"

namespace backend::http {

HandlerPool::HandlerPool(std::size_t threadCount, std::size_t queueLimit) : queueLimit(queueLimit) {
    for (std::size_t i = 0; i < threadCount; ++i) threads.emplace_back([this] { Work(); });
}

HandlerPool::~HandlerPool() { Stop(); }

bool HandlerPool::TryPost(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex);
        // The limit covers waiting jobs, not those already running.
        if (stopping || jobs.size() >= queueLimit) return false;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
    return true;
}

void HandlerPool::Stop() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) {
        // Lets the destructor call Stop again after an earlier Stop has joined the threads.
        if (t.joinable()) t.join();
    }
}

void HandlerPool::Work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // An empty queue here means stopping, so jobs accepted before Stop still run.
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job();
    }
}

}  // namespace backend::http
