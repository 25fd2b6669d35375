#pragma once
// A few threads running request handlers against the store, fed by a bounded queue: when the
// queue is full a new job is refused at once rather than waiting.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend::http {

class HandlerPool {
public:
    HandlerPool(std::size_t threads, std::size_t queueLimit);
    ~HandlerPool();
    HandlerPool(const HandlerPool&) = delete;
    HandlerPool& operator=(const HandlerPool&) = delete;

    /// Queues the job; false (and the job dropped) when the queue is full or stopping.
    bool TryPost(std::function<void()> job);
    /// Runs what is queued, then joins the threads; safe to call twice.
    void Stop();

private:
    void Work();

    const std::size_t queueLimit;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;
};

}  // namespace backend::http
