#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "backend/http/HandlerPool.h"

namespace {

// The queue in front of the store: full means refused at once, never waited for.
TEST(HandlerPool, AFullQueueRefusesAtOnceAndEveryQueuedJobStillRuns) {
    backend::http::HandlerPool pool(1, 2);
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool release = false;
    std::atomic<int> ran{0};
    ASSERT_TRUE(pool.TryPost([&] {
        std::unique_lock lock(mutex);
        started = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        ++ran;
    }));
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started; });  // the only thread is busy; the queue is empty
    }
    EXPECT_TRUE(pool.TryPost([&] { ++ran; }));
    EXPECT_TRUE(pool.TryPost([&] { ++ran; }));
    EXPECT_FALSE(pool.TryPost([&] { ++ran; })) << "a third waiting job is over the limit of 2";
    {
        const std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    pool.Stop();
    EXPECT_EQ(ran, 3) << "stopping runs what was queued";
    EXPECT_FALSE(pool.TryPost([&] { ++ran; })) << "nothing is taken once stopped";
}

}  // namespace
