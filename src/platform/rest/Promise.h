/*
 * Holds one outcome, a value or an error, and hands it to a callback at most once. Resolve() and
 * Reject() store the outcome, Then() and Catch() store the callbacks, and Notify() delivers as
 * soon as a matching pair is present, so settling and subscribing may come in either order.
 * Nothing here locks, so both belong on one thread.
 */
#pragma once
// The later result of a request: resolved with a value or rejected with a RequestError, on the
// thread that polls the client. Copies share one state.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Response.h"
#include "platform/engine/log/Log.h"

namespace rest {

template <class T>
class Promise {
public:
    using ResolveCallback = std::function<void(const T&)>;
    using RejectCallback = std::function<void(const RequestError&)>;

    Promise() : state(std::make_shared<State>()) {}

    /// Runs on success. When it throws, the Catch callback receives the exception's text.
    Promise& Then(ResolveCallback callback) {
        // Each promise has room for one callback of a kind, so a second Then() replaces the first.
        state->onResolve = std::move(callback);
        if (state->value) Notify();
        return *this;
    }
    Promise& Catch(RejectCallback callback) {
        state->onReject = std::move(callback);
        if (state->error) Notify();
        return *this;
    }

    void Resolve(T value) {
        // The first outcome wins; a later Resolve() or Reject() is dropped silently.
        if (IsSettled()) return;
        state->value = std::move(value);
        Notify();
    }
    void Reject(RequestError error) {
        if (IsSettled()) return;
        state->error = std::move(error);
        Notify();
    }

    bool IsSettled() const { return state->value || state->error; }
    bool IsResolved() const { return state->value.has_value(); }
    bool IsRejected() const { return state->error.has_value(); }
    // The pointer leads into the shared state and is good only while some copy of the promise
    // lives.
    const T* Value() const { return state->value ? &*state->value : nullptr; }
    const RequestError* Error() const { return state->error ? &*state->error : nullptr; }

private:
    struct State {
        std::optional<T> value;
        std::optional<RequestError> error;
        ResolveCallback onResolve;
        RejectCallback onReject;
        bool delivered = false;
    };

    void Notify() {
        if (state->delivered) return;
        if (state->value && state->onResolve) {
            // Set before the call, so that nothing the callback does to this promise can deliver
            // the outcome twice.
            state->delivered = true;
            try {
                state->onResolve(*state->value);
            } catch (const std::exception& e) {
                // The promise still counts as resolved here. Without a reject callback yet, the
                // exception is only logged.
                if (state->onReject) {
                    state->onReject(RequestError{0, e.what(), 0, {}});
                } else {
                    engine::LogError("Promise::Then(): the callback failed: {0}", e.what());
                }
            }
        } else if (state->error && state->onReject) {
            state->delivered = true;
            state->onReject(*state->error);
        }
    }

    std::shared_ptr<State> state;
};

}  // namespace rest
