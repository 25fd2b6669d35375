#pragma once
// The one multicast event of the engine and the game: a list of handlers called in the order they
// were added, each with the event's arguments.
//
// The rule for changes during a call: a handler added while the event runs is first called on the
// next call; a handler removed while the event runs is not called again, not even later in the
// same call. So a handler may add or remove any handler, itself included, and an object that
// removes its handlers before it goes is never called after that, whoever removes them and when.
//
// A handler is added in one of three ways, each with its own way to remove it:
// - a plain function: Add(fn) returns an id for Remove(id);
// - an object's method: Add(object, &Class::Method), never twice, removed by the same pair;
// - a named handler of an owner: Add(owner, "name", fn) replaces the owner's handler of that name,
//   removed by Remove(owner, "name"); RemoveAll(owner) removes every handler an owner added.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    /// Destroyed during its own call (by a handler), it calls no one after that.
    ~Event() { Clear(); }

    /// Returns an id for Remove(int).
    int Add(Handler handler) {
        ++lastId;
        Insert(Anonymous(), std::to_string(lastId), std::move(handler));
        return lastId;
    }
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        if (Contains(object, method)) return;
        Insert(object, MethodKey(method), [object, method](Args... args) { (object->*method)(args...); });
    }
    /// Replaces the owner's earlier handler of that name.
    void Add(const void* owner, std::string_view name, Handler handler) {
        Remove(owner, name);
        Insert(owner, std::string(name), std::move(handler));
    }

    void Remove(int id) { RemoveWhere(Anonymous(), std::to_string(id)); }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        RemoveWhere(object, MethodKey(method));
    }
    void Remove(const void* owner, std::string_view name) { RemoveWhere(owner, name); }
    void RemoveAll(const void* owner) {
        std::erase_if(entries, [&](const std::shared_ptr<Entry>& e) { return e->owner == owner && Retire(*e); });
    }
    void Clear() {
        for (const auto& e : entries) e->removed = true;
        entries.clear();
    }

    template <class C>
    bool Contains(C* object, void (C::*method)(Args...)) const {
        return Find(object, MethodKey(method)) != nullptr;
    }
    int Count() const { return static_cast<int>(entries.size()); }
    bool Empty() const { return entries.empty(); }

    void Invoke(Args... args) const {
        // The handlers present at the call, each kept alive (and its removal seen) through the
        // call even when a handler removes it or destroys this event.
        const std::vector<std::shared_ptr<Entry>> present = entries;
        for (const auto& e : present) {
            if (!e->removed) e->handler(args...);
        }
    }

private:
    struct Entry {
        const void* owner = nullptr;
        std::string key;
        Handler handler;
        bool removed = false;
    };

    /// The owner of handlers added without one, which no object can be.
    static const void* Anonymous() {
        static const char tag = 0;
        return &tag;
    }
    template <class M>
    static std::string MethodKey(M method) {
        std::string key(typeid(M).name());
        key.push_back('/');
        const auto* bytes = reinterpret_cast<const char*>(&method);
        key.append(bytes, sizeof(M));
        return key;
    }
    static bool Retire(Entry& e) {
        e.removed = true;
        return true;
    }
    void Insert(const void* owner, std::string key, Handler handler) {
        if (!handler) return;
        entries.push_back(std::make_shared<Entry>(Entry{owner, std::move(key), std::move(handler)}));
    }
    const Entry* Find(const void* owner, std::string_view key) const {
        for (const auto& e : entries) {
            if (e->owner == owner && e->key == key) return e.get();
        }
        return nullptr;
    }
    void RemoveWhere(const void* owner, std::string_view key) {
        std::erase_if(entries,
                      [&](const std::shared_ptr<Entry>& e) { return e->owner == owner && e->key == key && Retire(*e); });
    }

    std::vector<std::shared_ptr<Entry>> entries;
    int lastId = 0;
};

}  // namespace engine
