/*
 * Checks the value codec and the message layer built on it. Values are encoded, decoded and
 * compared, so both directions have to agree; broken byte sequences must come back as a failed
 * result. A message travels as an encoded value, an array of an operation and a parameter table,
 * so the last test hands the message decoder encoded values of the wrong shape.
 */
#include <gtest/gtest.h>

#include "platform/rooms/Message.h"
#include "platform/rooms/ValueCodec.h"

namespace rooms {
namespace {

TEST(ValueCodec, EveryKindOfValueSurvivesTheRoundTrip) {
    Table nested{{0, 7}, {1, true}, {"name", "YOU"}};
    struct Case {
        const char* name;
        Value value;
    };
    const Case cases[] = {
        {"nil", Value()},
        {"true", true},
        {"false", false},
        {"small int", 5},
        {"negative int", -300},
        {"big int", std::int64_t{1} << 40},
        {"float", 0.25},
        {"whole float stays a float", 2.0},
        {"string", "roundScore"},
        {"empty string", ""},
        {"vector3", engine::Vector3{1.5f, -2.0f, 0.125f}},
        {"quaternion", engine::Quaternion{0.0f, 0.7071068f, 0.0f, 0.7071068f}},
        {"array", Array{1, "two", engine::Vector3{3, 3, 3}, Value()}},
        {"table with byte and string keys", nested},
        {"nested", Array{nested, Array{Array{}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodeValue(EncodeValue(c.value));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(*decoded, c.value) << ToString(*decoded) << " vs " << ToString(c.value);
        // The kind is compared besides the content, so 2.0 cannot pass by coming back as the
        // integer 2, whatever equality makes of the two.
        EXPECT_EQ(decoded->GetType(), c.value.GetType());
    }
}

TEST(ValueCodec, RefusesMalformedInput) {
    const Bytes good = EncodeValue(Array{1, "two", Table{{"k", 3}}});
    Bytes deep;
    for (int i = 0; i < 40; ++i) deep.push_back(0x91);  // array of one, nested
    // This last element completes the forty nested arrays, which leaves their depth as the reason
    // to refuse them, not a missing end.
    deep.push_back(0xc0);
    Bytes trailing = EncodeValue(5);
    trailing.push_back(0x01);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated", Bytes(good.begin(), good.end() - 2)},
        {"trailing bytes", trailing},
        {"too deep", deep},
        {"reserved byte", {0xc1}},
        {"map with an int key over 255", {0x81, 0xcd, 0x01, 0x00, 0xc0}},
        {"map with a float key", {0x81, 0xca, 0, 0, 0, 0, 0xc0}},
        {"unknown extension", {0xd4, 0x09, 0x00}},
        {"vector3 of the wrong size", {0xd6, 0x01, 0, 0, 0, 0}},
        {"binary", {0xc4, 0x01, 0x00}},
        {"array claiming 4 billion items", {0xdd, 0xff, 0xff, 0xff, 0xff}},
        {"uint64 over int64", {0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeValue(c.bytes).ok());
    }
    DecodeLimits small;
    // The limit is one byte below the real length. The same bytes decode under the default limits
    // two lines on, so the size alone causes the refusal.
    small.maxBytes = good.size() - 1;
    EXPECT_FALSE(DecodeValue(good, small).ok()) << "over the size limit";
    EXPECT_TRUE(DecodeValue(good).ok());
}

TEST(MessageCodec, AcceptsOnlyKnownOperationsWithByteKeyedTables) {
    const Message hello{Op::Hello, {{param::Version, 1}, {param::AppVersion, "1.0"}}};
    const auto decoded = DecodeMessage(EncodeMessage(hello));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->op, Op::Hello);
    EXPECT_EQ(decoded->String(param::AppVersion), "1.0");
    EXPECT_EQ(decoded->Int(param::Version), 1);

    struct Case {
        const char* name;
        Value value;
    };
    // Built as plain values and encoded with EncodeValue, because the typed Message used above has
    // no place for a third part or a string as its operation.
    const Case cases[] = {
        {"not an array", Table{}},
        {"three parts", Array{1, Table{}, 3}},
        {"unknown operation", Array{200, Table{}}},
        {"operation as string", Array{"hello", Table{}}},
        {"parameters not a table", Array{1, Array{}}},
        {"string parameter key", Array{1, Table{{"version", 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeMessage(EncodeValue(c.value)).ok());
    }
}

}  // namespace
}  // namespace rooms
