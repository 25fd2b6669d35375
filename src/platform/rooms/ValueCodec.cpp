/*
 * Translates Value trees to and from msgpack bytes. Encoding walks the tree through Pack and
 * PackTable, which call each other for nested containers and append to the caller's buffer through
 * ByteSink. Decoding lets msgpack parse under the given limits first, then ToValue and ToKey copy
 * the parsed objects into Values and reject what a Value cannot hold. Vectors and quaternions
 * travel as extension types with 32-bit float components. Encoder and decoder must change
 * together, or one end will misread the other.
 */
#include "ValueCodec.h"

#include <bit>
#include <cstring>
#include <exception>
#include <msgpack.hpp>

namespace rooms {

namespace {

// These tags are part of the wire format: changing one makes peers with the old number reject or
// misread the value.
constexpr std::int8_t kVector3Ext = 1;
constexpr std::int8_t kQuaternionExt = 2;

// Gives msgpack's packer the write function it expects. It holds a reference, so the buffer must
// outlive both the sink and the packer.
class ByteSink {
public:
    explicit ByteSink(Bytes& bytes) : out(bytes) {}
    void write(const char* data, size_t size) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }

private:
    Bytes& out;
};

// Writes the lowest byte first whatever the host's byte order: 1.0f has the bits 0x3f800000 and
// becomes 00 00 80 3f.
void PutFloat(char* at, float f) {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

float GetFloat(const char* at) {
    std::uint32_t bits = 0;
    // The cast through unsigned char matters where char is signed: without it a byte such as 0x80
    // would widen to 0xffffff80 and set the bits of the higher bytes.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return std::bit_cast<float>(bits);
}

void PackTable(msgpack::packer<ByteSink>& pk, const Table& table);

/// msgpack-cxx packs a whole-numbered double as an int; a float must stay a float.
void PackDouble(msgpack::packer<ByteSink>& pk, double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    char bytes[9];
    // 0xcb is msgpack's float64 marker. The eight bytes after it go highest first, as msgpack
    // requires, unlike the extension bodies: 1.0 becomes cb 3f f0 and six zero bytes.
    bytes[0] = static_cast<char>(0xcb);
    for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xff);
    pk.pack_str_body(bytes, sizeof bytes);  // raw bytes, written as they are
}

void Pack(msgpack::packer<ByteSink>& pk, const Value& value) {
    switch (value.GetType()) {
        case Value::Type::Nil: pk.pack_nil(); break;
        case Value::Type::Bool: value.AsBool() ? pk.pack_true() : pk.pack_false(); break;
        case Value::Type::Int: pk.pack_int64(value.AsInt()); break;
        case Value::Type::Float: PackDouble(pk, value.AsFloat()); break;
        case Value::Type::String: {
            const auto& s = value.AsString();
            pk.pack_str(static_cast<std::uint32_t>(s.size()));
            pk.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
            break;
        }
        case Value::Type::Vector3: {
            const auto v = value.AsVector3();
            char body[12];
            PutFloat(body, v.x);
            PutFloat(body + 4, v.y);
            PutFloat(body + 8, v.z);
            pk.pack_ext(sizeof body, kVector3Ext);
            pk.pack_ext_body(body, sizeof body);
            break;
        }
        case Value::Type::Quaternion: {
            const auto q = value.AsQuaternion();
            char body[16];
            PutFloat(body, q.x);
            PutFloat(body + 4, q.y);
            PutFloat(body + 8, q.z);
            PutFloat(body + 12, q.w);
            pk.pack_ext(sizeof body, kQuaternionExt);
            pk.pack_ext_body(body, sizeof body);
            break;
        }
        case Value::Type::Array: {
            const auto& items = *value.AsArray();
            pk.pack_array(static_cast<std::uint32_t>(items.size()));
            for (const auto& item : items) Pack(pk, item);
            break;
        }
        case Value::Type::Table: PackTable(pk, *value.AsTable()); break;
    }
}

void PackTable(msgpack::packer<ByteSink>& pk, const Table& table) {
    pk.pack_map(static_cast<std::uint32_t>(table.Size()));
    // Entries go out in key order, with byte keys before string keys because Key compares the
    // variant's index first. The order of insertion leaves no trace in the bytes.
    for (const auto& [key, item] : table) {
        if (key.IsByte()) {
            pk.pack_uint8(key.Byte());
        } else {
            pk.pack_str(static_cast<std::uint32_t>(key.String().size()));
            pk.pack_str_body(key.String().data(), static_cast<std::uint32_t>(key.String().size()));
        }
        Pack(pk, item);
    }
}

engine::Result<Key> ToKey(const msgpack::object& o) {
    // An integer key above 255 fails instead of being clamped as Key(int) would do; otherwise 300
    // and 255 would land on the same entry.
    if (o.type == msgpack::type::POSITIVE_INTEGER && o.via.u64 <= 255) return Key(static_cast<std::uint8_t>(o.via.u64));
    if (o.type == msgpack::type::STR) return Key(std::string(o.via.str.ptr, o.via.str.size));
    return engine::Result<Key>::Failure("table key is neither a byte nor a string");
}

// Copies everything out of the parsed object, so the result stays valid after the msgpack handle
// is gone. The recursion goes no deeper than the depth limit already enforced by the unpack. The
// first bad element fails the whole value.
engine::Result<Value> ToValue(const msgpack::object& o) {
    switch (o.type) {
        case msgpack::type::NIL: return Value();
        case msgpack::type::BOOLEAN: return Value(o.via.boolean);
        case msgpack::type::POSITIVE_INTEGER:
            // Value stores signed 64-bit integers, so 9223372036854775808 and above would turn
            // negative in the cast below.
            if (o.via.u64 > static_cast<std::uint64_t>(INT64_MAX)) {
                return engine::Result<Value>::Failure("integer out of range");
            }
            return Value(static_cast<std::int64_t>(o.via.u64));
        case msgpack::type::NEGATIVE_INTEGER: return Value(static_cast<std::int64_t>(o.via.i64));
        case msgpack::type::FLOAT32:
        // msgpack widens a float32 into the same f64 field, so both widths are read alike.
        case msgpack::type::FLOAT64: return Value(o.via.f64);
        case msgpack::type::STR: return Value(std::string(o.via.str.ptr, o.via.str.size));
        case msgpack::type::EXT: {
            const char* body = o.via.ext.data();
            const auto size = o.via.ext.size;
            // The size test keeps GetFloat within the body. A known tag with the wrong length
            // falls through to the failure below.
            if (o.via.ext.type() == kVector3Ext && size == 12) {
                return Value(engine::Vector3{GetFloat(body), GetFloat(body + 4), GetFloat(body + 8)});
            }
            if (o.via.ext.type() == kQuaternionExt && size == 16) {
                return Value(engine::Quaternion{GetFloat(body), GetFloat(body + 4), GetFloat(body + 8), GetFloat(body + 12)});
            }
            return engine::Result<Value>::Failure("unknown extension type");
        }
        case msgpack::type::ARRAY: {
            Array items;
            // The unpack has already parsed this many elements, so the count is not just a claim
            // in the header.
            items.reserve(o.via.array.size);
            for (std::uint32_t i = 0; i < o.via.array.size; ++i) {
                auto item = ToValue(o.via.array.ptr[i]);
                if (!item) return item;
                items.push_back(std::move(*item));
            }
            return Value(std::move(items));
        }
        case msgpack::type::MAP: {
            Table table;
            for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
                auto key = ToKey(o.via.map.ptr[i].key);
                if (!key) return engine::Result<Value>::Failure(key.error());
                auto item = ToValue(o.via.map.ptr[i].val);
                if (!item) return item;
                // With a repeated key the later entry wins, because Set overwrites.
                table.Set(std::move(*key), std::move(*item));
            }
            return Value(std::move(table));
        }
        case msgpack::type::BIN: return engine::Result<Value>::Failure("binary values are not supported");
    }
    return engine::Result<Value>::Failure("unknown value type");
}

}  // namespace

// Appends to out without clearing it, so a caller reusing a buffer has to clear it first.
void EncodeValue(const Value& value, Bytes& out) {
    ByteSink sink(out);
    msgpack::packer<ByteSink> pk(sink);
    Pack(pk, value);
}

void EncodeTable(const Table& table, Bytes& out) {
    ByteSink sink(out);
    msgpack::packer<ByteSink> pk(sink);
    PackTable(pk, table);
}

Bytes EncodeValue(const Value& value) {
    Bytes out;
    EncodeValue(value, out);
    return out;
}

engine::Result<Value> DecodeValue(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
    if (bytes.empty()) return engine::Result<Value>::Failure("empty message");
    if (bytes.size() > limits.maxBytes) return engine::Result<Value>::Failure("message too large");
    try {
        std::size_t offset = 0;
        // The arguments limit array, map, string, binary and extension sizes, then depth. maxItems
        // applies to each container separately, not to the whole message.
        const msgpack::unpack_limit limit(limits.maxItems, limits.maxItems, limits.maxBytes, limits.maxBytes,
                                          limits.maxBytes, static_cast<std::size_t>(limits.maxDepth));
        const msgpack::object_handle handle =
            msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset, nullptr, nullptr, limit);
        // The unpack stops after one complete value and leaves offset there. For the bytes 01 02
        // it stops at 1 of 2, and the message is refused.
        if (offset != bytes.size()) return engine::Result<Value>::Failure("trailing bytes after the value");
        return ToValue(handle.get());
    } catch (const std::exception& e) {
        return engine::Result<Value>::Failure(std::string("malformed value: ") + e.what());
    }
}

}  // namespace rooms
