#pragma once
// A list of listeners called in the order they were added (a button's onClick, a slider's
// onValueChanged). Listeners may add or remove listeners while it is invoked.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.push_back({++lastId, std::move(listener)});
        return lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& e : snapshot) e.listener(args...);
    }

private:
    struct Entry {
        int id = 0;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int lastId = 0;
};

}  // namespace engine
