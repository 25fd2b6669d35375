#pragma once
// MessagePack form of rooms::Value. Vector3 and Quaternion travel as extension types 1 and 2
// (little-endian float32 components).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Value.h"
#include "platform/engine/io/Result.h"

namespace rooms {

using Bytes = std::vector<std::uint8_t>;

struct DecodeLimits {
    size_t maxBytes = 64 * 1024;
    int maxDepth = 16;
    std::uint32_t maxItems = 16 * 1024;  ///< elements of one array or map
};

void EncodeValue(const Value& value, Bytes& out);
Bytes EncodeValue(const Value& value);
void EncodeTable(const Table& table, Bytes& out);
/// The value of exactly these bytes; an error for truncated, oversized, deep or trailing input.
engine::Result<Value> DecodeValue(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});

}  // namespace rooms
