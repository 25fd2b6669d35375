#pragma once
// The values a room carries: nil, bool, int, float, string, vector3, quaternion, arrays and
// tables keyed by one byte or by a string. Properties, event payloads and call arguments.

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace rooms {

class Value;

/// A table key: one byte or a string. An int literal makes a byte key (clamped to 0..255).
class Key {
public:
    Key() = default;
    Key(std::uint8_t byte) : key(byte) {}
    Key(int byte) : key(static_cast<std::uint8_t>(byte < 0 ? 0 : (byte > 255 ? 255 : byte))) {}
    Key(std::string text) : key(std::move(text)) {}
    Key(const char* text) : key(std::string(text)) {}
    Key(std::string_view text) : key(std::string(text)) {}

    bool IsByte() const { return std::holds_alternative<std::uint8_t>(key); }
    bool IsString() const { return std::holds_alternative<std::string>(key); }
    std::uint8_t Byte() const { return IsByte() ? std::get<std::uint8_t>(key) : 0; }
    const std::string& String() const;

    auto operator<=>(const Key&) const = default;
    bool operator==(const Key&) const = default;

private:
    std::variant<std::uint8_t, std::string> key;
};

using Array = std::vector<Value>;

/// Ordered map of keys to values.
class Table {
public:
    using Map = std::map<Key, Value>;

    Table() = default;
    Table(std::initializer_list<std::pair<const Key, Value>> entries);

    void Set(Key key, Value value);
    /// nullptr when the key is absent.
    const Value* Get(const Key& key) const;
    bool Contains(const Key& key) const { return entries.count(key) > 0; }
    bool Erase(const Key& key) { return entries.erase(key) > 0; }
    /// Copies every entry of changes in; a nil value removes its key.
    void Merge(const Table& changes);
    void Clear() { entries.clear(); }
    bool Empty() const { return entries.empty(); }
    size_t Size() const { return entries.size(); }
    Value& operator[](const Key& key);

    Map::const_iterator begin() const { return entries.begin(); }
    Map::const_iterator end() const { return entries.end(); }

    bool operator==(const Table& other) const;

private:
    Map entries;
};

class Value {
public:
    enum class Type { Nil, Bool, Int, Float, String, Vector3, Quaternion, Array, Table };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data(b) {}
    Value(int i) : data(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : data(i) {}
    Value(std::uint8_t i) : data(static_cast<std::int64_t>(i)) {}
    Value(float f) : data(static_cast<double>(f)) {}
    Value(double f) : data(f) {}
    Value(const char* s) : data(std::string(s)) {}
    Value(std::string s) : data(std::move(s)) {}
    Value(std::string_view s) : data(std::string(s)) {}
    Value(engine::Vector3 v) : data(v) {}
    Value(engine::Quaternion q) : data(q) {}
    Value(Array a) : data(std::move(a)) {}
    Value(Table t) : data(std::move(t)) {}
    // Keeps a pointer from turning into a bool silently.
    template <class T>
    Value(T*) = delete;

    Type GetType() const { return static_cast<Type>(data.index()); }
    bool IsNil() const { return GetType() == Type::Nil; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsInt() const { return GetType() == Type::Int; }
    bool IsFloat() const { return GetType() == Type::Float; }
    /// Int or float.
    bool IsNumber() const { return IsInt() || IsFloat(); }
    bool IsString() const { return GetType() == Type::String; }
    bool IsVector3() const { return GetType() == Type::Vector3; }
    bool IsQuaternion() const { return GetType() == Type::Quaternion; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsTable() const { return GetType() == Type::Table; }

    // Each returns the fallback when the value has another type (ints read as floats too).
    bool AsBool(bool fallback = false) const;
    std::int64_t AsInt(std::int64_t fallback = 0) const;
    double AsFloat(double fallback = 0.0) const;
    const std::string& AsString() const;
    engine::Vector3 AsVector3(engine::Vector3 fallback = {}) const;
    engine::Quaternion AsQuaternion(engine::Quaternion fallback = engine::Quaternion::identity()) const;
    /// nullptr unless an array / a table.
    const Array* AsArray() const { return std::get_if<Array>(&data); }
    Array* AsArray() { return std::get_if<Array>(&data); }
    const Table* AsTable() const { return std::get_if<Table>(&data); }
    Table* AsTable() { return std::get_if<Table>(&data); }

    bool operator==(const Value& other) const { return data == other.data; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, engine::Vector3, engine::Quaternion, Array,
                 Table>
        data;
};

/// Readable form for logs and test failures.
std::string ToString(const Value& value);
/// Memory a value takes, roughly, containers and strings included (for the server's quotas).
size_t HeldBytes(const Value& value);

}  // namespace rooms
