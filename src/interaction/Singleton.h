#pragma once
// Base of the plain-object singletons: made once, on first use from any thread, and kept for
// the rest of the process. T may keep its constructor private and befriend Singleton<T>.

#include <atomic>
#include <memory>
#include <mutex>

namespace Framework {

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (T* ready = _instance.load(std::memory_order_acquire)) return *ready;
        const std::lock_guard<std::mutex> lock(SyncObject);
        if (T* ready = _instance.load(std::memory_order_relaxed)) return *ready;
        // A throwing constructor leaves nothing behind; the next call tries again.
        std::unique_ptr<T> created(new T());
        _instance.store(created.get(), std::memory_order_release);
        Storage() = std::move(created);
        return *_instance.load(std::memory_order_relaxed);
    }

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T>& Storage() {
        static std::unique_ptr<T> owned;
        return owned;
    }

    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex SyncObject;
};

}  // namespace Framework
