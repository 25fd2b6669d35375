/*
 * Converts messages to and from a two-element array of operation and parameters, and gives typed
 * access to the parameters. Decoding checks the overall shape, the operation number and the key
 * types, but not which parameters an operation needs. That is left to the readers, whose getters
 * fall back to a default when a value is absent.
 */
#include "Message.h"

namespace rooms {

namespace {
// Accepts 1 to 13 and 64 to 78, the two directions of the protocol; a new operation added past
// either end needs its bound moved here.
bool IsKnownOp(std::int64_t op) {
    return (op >= static_cast<int>(Op::Hello) && op <= static_cast<int>(Op::KeepAlive)) ||
           (op >= static_cast<int>(Op::Welcome) && op <= static_cast<int>(Op::Redirect));
}
}  // namespace

// A value of another type gives the fallback too, so callers can't tell it from a missing key.
std::int64_t Message::Int(std::uint8_t key, std::int64_t fallback) const {
    const Value* v = Param(key);
    return v && v->IsInt() ? v->AsInt() : fallback;
}

bool Message::Bool(std::uint8_t key, bool fallback) const {
    const Value* v = Param(key);
    return v && v->IsBool() ? v->AsBool() : fallback;
}

const std::string& Message::String(std::uint8_t key) const {
    static const Value empty;
    const Value* v = Param(key);
    return (v ? *v : empty).AsString();
}

const Table& Message::TableParam(std::uint8_t key) const {
    // Static because the caller gets a reference that must outlive this call.
    static const Table empty;
    const Value* v = Param(key);
    return v && v->IsTable() ? *v->AsTable() : empty;
}

const Array& Message::ArrayParam(std::uint8_t key) const {
    static const Array empty;
    const Value* v = Param(key);
    return v && v->IsArray() ? *v->AsArray() : empty;
}

// Appends to `out` without clearing it, so bytes already there stay in front.
void EncodeMessage(const Message& message, Bytes& out) {
    // Written by hand so the parameter table is not copied into a temporary array.
    out.push_back(0x92);  // fixarray of 2
    EncodeValue(Value(static_cast<int>(message.op)), out);
    EncodeTable(message.params, out);
}

Bytes EncodeMessage(const Message& message) {
    Bytes out;
    EncodeMessage(message, out);
    return out;
}

engine::Result<Message> DecodeMessage(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
    auto value = DecodeValue(bytes, limits);
    if (!value) return engine::Result<Message>::Failure(value.error());
    Array* parts = value->AsArray();
    if (!parts || parts->size() != 2) return engine::Result<Message>::Failure("message is not [operation, parameters]");
    const Value& op = (*parts)[0];
    // The range is checked on the full integer before the cast to the one-byte Op; otherwise 257
    // would wrap to 1 and pass as Hello.
    if (!op.IsInt() || !IsKnownOp(op.AsInt())) return engine::Result<Message>::Failure("unknown operation");
    Table* params = (*parts)[1].AsTable();
    if (!params) return engine::Result<Message>::Failure("parameters are not a table");
    // Param looks up by byte keys only, so an entry with another kind of key could not be read
    // through it.
    for (const auto& [key, item] : *params) {
        if (!key.IsByte()) return engine::Result<Message>::Failure("parameter key is not a byte");
    }
    Message message;
    message.op = static_cast<Op>(op.AsInt());
    message.params = std::move(*params);
    return message;
}

}  // namespace rooms
