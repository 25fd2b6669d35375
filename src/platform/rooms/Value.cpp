/*
 * Handles lookup, merging, printing and size accounting for a tree of tagged values, in which
 * arrays and tables hold further values. Typed reads test which alternative is held and return a
 * fallback on a mismatch instead of throwing, so a caller can read a value without checking its
 * type first. ToString and HeldBytes call themselves for nested containers, so their stack use
 * grows with nesting depth.
 */
#include "Value.h"

#include <fmt/format.h>

namespace rooms {

namespace {
// String getters return references, so a mismatch needs a string that outlives the call; this
// static one serves them all.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}
}  // namespace

const std::string& Key::String() const {
    if (const auto* s = std::get_if<std::string>(&key)) return *s;
    return EmptyString();
}

Table::Table(std::initializer_list<std::pair<const Key, Value>> list) : entries(list) {}

void Table::Set(Key key, Value value) { entries.insert_or_assign(std::move(key), std::move(value)); }

const Value* Table::Get(const Key& key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

// The merge is shallow: a nested table replaces the old one whole, and nils inside it are stored,
// not applied. Merging {a: nil, c: 3} into {a: 1, b: 2} leaves {b: 2, c: 3}.
void Table::Merge(const Table& changes) {
    for (const auto& [key, value] : changes) {
        if (value.IsNil()) {
            entries.erase(key);
        } else {
            entries.insert_or_assign(key, value);
        }
    }
}

// An absent key is inserted with a nil value, which Size and Contains then count; Get looks
// without inserting.
Value& Table::operator[](const Key& key) { return entries[key]; }

// Types count as well as numbers: an int 1 and a float 1.0 under the same key make two tables
// unequal.
bool Table::operator==(const Table& other) const { return entries == other.entries; }

bool Value::AsBool(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&data)) return *b;
    return fallback;
}

// Floats are not truncated: a held 2.5 yields the fallback, whereas AsFloat does widen an int 3 to
// 3.0.
std::int64_t Value::AsInt(std::int64_t fallback) const {
    if (const auto* i = std::get_if<std::int64_t>(&data)) return *i;
    return fallback;
}

double Value::AsFloat(double fallback) const {
    if (const auto* f = std::get_if<double>(&data)) return *f;
    if (const auto* i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
    return fallback;
}

const std::string& Value::AsString() const {
    if (const auto* s = std::get_if<std::string>(&data)) return *s;
    return EmptyString();
}

engine::Vector3 Value::AsVector3(engine::Vector3 fallback) const {
    if (const auto* v = std::get_if<engine::Vector3>(&data)) return *v;
    return fallback;
}

engine::Quaternion Value::AsQuaternion(engine::Quaternion fallback) const {
    if (const auto* q = std::get_if<engine::Quaternion>(&data)) return *q;
    return fallback;
}

std::string ToString(const Value& value) {
    switch (value.GetType()) {
        case Value::Type::Nil: return "nil";
        case Value::Type::Bool: return value.AsBool() ? "true" : "false";
        case Value::Type::Int: return fmt::format("{}", value.AsInt());
        case Value::Type::Float: return fmt::format("{}", value.AsFloat());
        case Value::Type::String: return fmt::format("\"{}\"", value.AsString());
        case Value::Type::Vector3: {
            const auto v = value.AsVector3();
            return fmt::format("({}, {}, {})", v.x, v.y, v.z);
        }
        case Value::Type::Quaternion: {
            const auto q = value.AsQuaternion();
            return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
        }
        case Value::Type::Array: {
            std::string out = "[";
            for (const auto& item : *value.AsArray()) {
                // The opening bracket is one character, so a longer string means an item came
                // before and needs a separator.
                if (out.size() > 1) out += ", ";
                out += ToString(item);
            }
            return out + "]";
        }
        case Value::Type::Table: {
            std::string out = "{";
            for (const auto& [key, item] : *value.AsTable()) {
                if (out.size() > 1) out += ", ";
                out += key.IsByte() ? fmt::format("{}", key.Byte()) : fmt::format("\"{}\"", key.String());
                out += ": " + ToString(item);
            }
            return out + "}";
        }
    }
    return "?";
}

size_t HeldBytes(const Value& value) {
    // A map entry carries its key and value plus the tree node's links (about four words).
    constexpr size_t kMapNodeBytes = sizeof(Key) + sizeof(Value) + 4 * sizeof(void*);
    switch (value.GetType()) {
        case Value::Type::String: return sizeof(Value) + value.AsString().capacity();
        case Value::Type::Array: {
            size_t bytes = sizeof(Value);
            for (const Value& item : *value.AsArray()) bytes += HeldBytes(item);
            return bytes;
        }
        case Value::Type::Table: {
            size_t bytes = sizeof(Value);
            for (const auto& [key, item] : *value.AsTable()) {
                // HeldBytes(item) already includes sizeof(Value), as does the node size, so one is
                // subtracted to count it once. A byte key adds nothing beyond its node.
                bytes += kMapNodeBytes - sizeof(Value) + HeldBytes(item) + (key.IsString() ? key.String().capacity() : 0);
            }
            return bytes;
        }
        default: return sizeof(Value);
    }
}

}  // namespace rooms
