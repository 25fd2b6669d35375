#pragma once
// Follows the lobby's account bootstrap from outside: under way while the backend's requests
// (with their time-outs and retries) are pending, or before the first one went out; signed in
// once the lobby knows an account; failed when they have all ended without one. Failed requests
// call nobody back, so this is read from what is pending.

namespace engine {
class World;
}

namespace tower {

class SignInWatch {
public:
    enum class State { Underway, SignedIn, Failed };

    /// Call once a frame.
    State Observe(const engine::World& world);

private:
    bool sawRequests = false;  ///< the backend was asked something since the start
};

}  // namespace tower
