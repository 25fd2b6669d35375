#pragma once
// One protocol message: an operation and its parameter table.

#include <span>

#include "Protocol.h"
#include "ValueCodec.h"

namespace rooms {

struct Message {
    Op op = Op::Hello;
    Table params;

    const Value* Param(std::uint8_t key) const { return params.Get(Key(key)); }
    std::int64_t Int(std::uint8_t key, std::int64_t fallback = 0) const;
    bool Bool(std::uint8_t key, bool fallback = false) const;
    const std::string& String(std::uint8_t key) const;
    const Table& TableParam(std::uint8_t key) const;
    const Array& ArrayParam(std::uint8_t key) const;
};

Bytes EncodeMessage(const Message& message);
void EncodeMessage(const Message& message, Bytes& out);
/// Fails on anything that is not [known operation, table with byte keys].
engine::Result<Message> DecodeMessage(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});

}  // namespace rooms
