#pragma once
// A multicast callback list whose subscribers are added and removed by object and method.
// Raising walks a copy, so a handler may subscribe or unsubscribe anyone, itself included.

#include <algorithm>
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

namespace tower {

template <class... Args>
class Event {
public:
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        if (Contains(object, method)) return;
        entries.push_back({object, typeid(method), Bytes(method), [object, method](Args... args) {
                               (object->*method)(args...);
                           }});
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        const auto key = Bytes(method);
        std::erase_if(entries, [&](const Entry& e) {
            return e.object == object && e.type == typeid(method) && e.method == key;
        });
    }
    template <class C>
    bool Contains(C* object, void (C::*method)(Args...)) const {
        const auto key = Bytes(method);
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.object == object && e.type == typeid(method) && e.method == key;
        });
    }
    void Invoke(Args... args) {
        const auto snapshot = entries;
        for (const Entry& e : snapshot) {
            const bool still = std::any_of(entries.begin(), entries.end(), [&](const Entry& live) {
                return live.object == e.object && live.type == e.type && live.method == e.method;
            });
            if (still) e.call(args...);
        }
    }
    size_t Count() const { return entries.size(); }

private:
    struct Entry {
        const void* object = nullptr;
        std::type_index type;
        std::vector<unsigned char> method;
        std::function<void(Args...)> call;
    };
    template <class M>
    static std::vector<unsigned char> Bytes(M method) {
        std::vector<unsigned char> bytes(sizeof(M));
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }
    std::vector<Entry> entries;
};

}  // namespace tower
