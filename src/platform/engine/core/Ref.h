/*
 * Pairs a raw pointer with a weak hold on the object's life token. The token, not the pointer,
 * decides whether the object is still there, and a Ref does not keep the object alive.
 */
#pragma once
// Weak reference to a world-owned object: tests false once the object is destroyed.

#include <concepts>
#include <cstddef>
#include <memory>

#include "Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object) {
        if (object) token = static_cast<const Object*>(object)->Token();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // A default Ref has an empty token, which also counts as expired.
    T* Get() const { return token.expired() ? nullptr : ptr; }
    explicit operator bool() const { return Get() != nullptr; }
    // Gives null after the object is gone, so test the Ref before using -> or *.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() { *this = Ref(); }

    // Compares live objects: two expired Refs are equal even if they once pointed to different
    // ones.
    template <class U>
    bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr = nullptr;
    std::weak_ptr<const Object::LifeToken> token;
};

}  // namespace engine
