#pragma once
// A keyed entry: the key is fixed at construction, the value can be replaced.

#include <string>
#include <utility>

#include "IKeyValue.h"

namespace TelvarEngine {

template <class T>
class KeyValue : public IKeyValue {
public:
    KeyValue(std::string key_, T value_) : key(std::move(key_)), value(std::move(value_)) {}

    const std::string& Key() const override { return key; }
    const T& Value() const { return value; }
    void SetValue(T newValue) { value = std::move(newValue); }

private:
    std::string key;
    T value;
};

}  // namespace TelvarEngine
