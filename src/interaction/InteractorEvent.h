#pragma once
// The events an interactable raises toward the scene, each with the interactor involved.

#include <functional>
#include <vector>

namespace tower {

class Interactor;

/// A list of handlers bound in the scene; empty slots are skipped.
template <class... Args>
class SceneEvent {
public:
    void AddListener(std::function<void(Args...)> handler) { handlers.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers.clear(); }
    bool Empty() const { return handlers.empty(); }
    void Invoke(Args... args) const {
        // A handler may add handlers; only those present at the call run.
        const size_t count = handlers.size();
        for (size_t i = 0; i < count; ++i) {
            if (handlers[i]) handlers[i](args...);
        }
    }

private:
    std::vector<std::function<void(Args...)>> handlers;
};

using InteractorEvent = SceneEvent<Interactor*>;

}  // namespace tower
