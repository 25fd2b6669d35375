#pragma once
// A parameterless multicast notification. Listeners are added and removed by owner and
// method name, so the same pair is never subscribed twice.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TelvarEngine {

class Notification {
public:
    /// Replaces an earlier listener of the same owner and method.
    void Add(const void* owner, std::string_view method, std::function<void()> listener) {
        Remove(owner, method);
        listeners.push_back({owner, std::string(method), std::move(listener)});
    }
    void Remove(const void* owner, std::string_view method) {
        std::erase_if(listeners, [&](const Entry& e) { return e.owner == owner && e.method == method; });
    }
    void RemoveAll(const void* owner) {
        std::erase_if(listeners, [&](const Entry& e) { return e.owner == owner; });
    }
    int Count() const { return static_cast<int>(listeners.size()); }

    /// Listeners added or removed while it runs take effect on the next call.
    void Invoke() const {
        const auto snapshot = listeners;
        for (const auto& e : snapshot) {
            if (e.listener) e.listener();
        }
    }

private:
    struct Entry {
        const void* owner = nullptr;
        std::string method;
        std::function<void()> listener;
    };
    std::vector<Entry> listeners;
};

}  // namespace TelvarEngine
