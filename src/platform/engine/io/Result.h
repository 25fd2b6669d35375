/*
 * Carries the outcome of a call that can fail: Result holds a value or a message, Status only
 * success or a message. Both convert explicitly to bool, which callers test before they use the
 * value or the error.
 */
#pragma once
// A value or an error message, for platform calls that can fail.

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
class Result {
public:
    // Implicit on purpose of use: a function returning Result<T> can simply return a T.
    Result(T value) : val(std::move(value)) {}
    static Result Failure(std::string message) {
        Result r;
        r.err = std::move(message);
        return r;
    }

    bool ok() const { return val.has_value(); }
    explicit operator bool() const { return ok(); }
    // The accessors do not check. Reading the value of a failed Result is undefined behaviour, so
    // test ok() first.
    const T& value() const& { return *val; }
    T& value() & { return *val; }
    T&& value() && { return std::move(*val); }
    const T& operator*() const& { return *val; }
    T& operator*() & { return *val; }
    const T* operator->() const { return &*val; }
    T* operator->() { return &*val; }
    const std::string& error() const { return err; }

private:
    // Private, so outside code cannot make a Result with neither value nor message by default
    // construction.
    Result() = default;
    std::optional<T> val;
    std::string err;
};

/// Success or an error message.
class Status {
public:
    // A default Status is a success, which is why functions can end with `return {};`.
    Status() = default;
    static Status Failure(std::string message) {
        Status s;
        s.failed = true;
        s.err = std::move(message);
        return s;
    }
    bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return err; }

private:
    bool failed = false;
    std::string err;
};

}  // namespace engine
