/*
 * Turns C++ argument types into a Value and back, with one ArgCodec specialisation for each
 * supported type. To() builds the outgoing Value; where a type can be received, From() checks what
 * kind of Value arrived and returns an empty optional on a mismatch, so a wrong argument is told
 * apart from a legal one instead of being converted. From() takes the client in each codec so that
 * generic code can call them alike, though only the Player* codec uses it.
 */
#pragma once
// Typed arguments of remote calls: each type's Value form out and back. A player travels as
// its actor number and arrives as that room's player (nullptr when absent or nil).

#include <cstdint>
#include <optional>
#include <string>

#include "Value.h"

namespace rooms {

class Client;
class Player;

/// The room player of an actor number on this client, or nullptr.
Player* FindPlayer(const Client* client, std::int64_t actorNumber);
int ActorNumberOf(const Player* player);

// Declared but not defined, so an argument type without a specialisation below fails at compile
// time.
template <class T>
struct ArgCodec;

template <>
struct ArgCodec<bool> {
    static Value To(bool b) { return b; }
    static std::optional<bool> From(const Value& v, const Client*) {
        return v.IsBool() ? std::optional<bool>(v.AsBool()) : std::nullopt;
    }
};

template <>
struct ArgCodec<int> {
    static Value To(int i) { return i; }
    static std::optional<int> From(const Value& v, const Client*) {
        return v.IsInt() ? std::optional<int>(static_cast<int>(v.AsInt())) : std::nullopt;
    }
};

template <>
struct ArgCodec<std::int64_t> {
    static Value To(std::int64_t i) { return i; }
    static std::optional<std::int64_t> From(const Value& v, const Client*) {
        return v.IsInt() ? std::optional<std::int64_t>(v.AsInt()) : std::nullopt;
    }
};

template <>
struct ArgCodec<float> {
    static Value To(float f) { return f; }
    // The narrowing happens here, so a sent double of 0.1 arrives as the nearest float.
    static std::optional<float> From(const Value& v, const Client*) {
        return v.IsNumber() ? std::optional<float>(static_cast<float>(v.AsFloat())) : std::nullopt;
    }
};

template <>
struct ArgCodec<double> {
    static Value To(double f) { return f; }
    static std::optional<double> From(const Value& v, const Client*) {
        return v.IsNumber() ? std::optional<double>(v.AsFloat()) : std::nullopt;
    }
};

template <>
struct ArgCodec<std::string> {
    static Value To(const std::string& s) { return s; }
    static std::optional<std::string> From(const Value& v, const Client*) {
        return v.IsString() ? std::optional<std::string>(v.AsString()) : std::nullopt;
    }
};

// Outgoing only: there is no From(), so text sent from a literal is received through the
// std::string codec.
template <>
struct ArgCodec<const char*> {
    static Value To(const char* s) { return s; }
};

template <>
struct ArgCodec<engine::Vector3> {
    static Value To(engine::Vector3 p) { return p; }
    static std::optional<engine::Vector3> From(const Value& v, const Client*) {
        return v.IsVector3() ? std::optional<engine::Vector3>(v.AsVector3()) : std::nullopt;
    }
};

template <>
struct ArgCodec<engine::Quaternion> {
    static Value To(engine::Quaternion q) { return q; }
    static std::optional<engine::Quaternion> From(const Value& v, const Client*) {
        return v.IsQuaternion() ? std::optional<engine::Quaternion>(v.AsQuaternion()) : std::nullopt;
    }
};

template <>
struct ArgCodec<Value> {
    static Value To(const Value& v) { return v; }
    static std::optional<Value> From(const Value& v, const Client*) { return v; }
};

template <>
struct ArgCodec<Table> {
    static Value To(const Table& t) { return t; }
    // AsTable() gives a pointer, so the kind is checked before it is dereferenced; the caller gets
    // its own Table.
    static std::optional<Table> From(const Value& v, const Client*) {
        return v.IsTable() ? std::optional<Table>(*v.AsTable()) : std::nullopt;
    }
};

template <>
struct ArgCodec<Array> {
    static Value To(const Array& a) { return a; }
    static std::optional<Array> From(const Value& v, const Client*) {
        return v.IsArray() ? std::optional<Array>(*v.AsArray()) : std::nullopt;
    }
};

template <>
struct ArgCodec<Player*> {
    static Value To(const Player* p) { return p ? Value(ActorNumberOf(p)) : Value(); }
    // Nil gives a filled optional holding nullptr, and so does a number FindPlayer() doesn't know;
    // only a Value of another kind gives an empty optional. Test the optional first, then the
    // pointer.
    static std::optional<Player*> From(const Value& v, const Client* client) {
        if (v.IsNil()) return std::optional<Player*>(nullptr);
        if (!v.IsInt()) return std::nullopt;
        return std::optional<Player*>(FindPlayer(client, v.AsInt()));
    }
};

template <>
struct ArgCodec<const Player*> {
    static Value To(const Player* p) { return ArgCodec<Player*>::To(p); }
};

}  // namespace rooms
