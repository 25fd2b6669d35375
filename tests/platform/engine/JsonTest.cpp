/*
 * Checks that structs declared as JSON records are written to text and read back by the same field
 * lists. Layout nests a list of Piece, which nests vectors, so one document exercises objects,
 * lists, text and numbers. Reading returns either a record or an error message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/json/Json.h"

namespace {

struct Piece {
    int id = 0;
    std::string name;
    std::string type;
    engine::Vector3 pos;
    engine::Vector3 rot;
};
// The listed order is the order in which the keys are written, and the names become the keys.
ENGINE_JSON_RECORD(Piece, id, name, type, pos, rot)

struct Layout {
    std::vector<Piece> items;
};
ENGINE_JSON_RECORD(Layout, items)

}  // namespace

TEST(JsonRecords, WriterKeepsFieldOrderAndFloatPrecision) {
    const Piece p{7, "Block", "Block", {0.3f, 1.0f, -2.5f}, {0, 90, 0}};
    // The float 0.3f prints as 0.3, not as its longer double expansion, and whole floats keep a
    // ".0" while the int id does not.
    EXPECT_EQ(engine::ToJson(p),
              R"({"id":7,"name":"Block","type":"Block","pos":{"x":0.3,"y":1.0,"z":-2.5},"rot":{"x":0.0,"y":90.0,"z":0.0}})");
    const std::string indented = engine::ToJson(Layout{{p}}, 4);
    EXPECT_NE(indented.find("\n    \"items\": [\n        {\n            \"id\": 7,"), std::string::npos) << indented;
}

TEST(JsonRecords, ReaderIgnoresUnknownKeysAndDefaultsMissingOnes) {
    // The second item puts rot before id, so key order must not matter to the reader.
    const auto layout = engine::FromJson<Layout>(
        R"({"extra": true, "items": [{"type": "Block", "pos": {"y": 2}, "unknown": [1,2]}, {"rot": {"z": 45.5}, "id": 3}]})");
    // Stops here on an error, because the lines below dereference the result.
    ASSERT_TRUE(layout) << layout.error();
    ASSERT_EQ(layout->items.size(), 2u);
    EXPECT_EQ(layout->items[0].type, "Block");
    EXPECT_EQ(layout->items[0].id, 0);
    EXPECT_EQ(layout->items[0].name, "");
    EXPECT_FLOAT_EQ(layout->items[0].pos.y, 2.0f);
    EXPECT_FLOAT_EQ(layout->items[1].rot.z, 45.5f);
    EXPECT_EQ(layout->items[1].id, 3);
}

// The first case is cut-off text. The others are valid JSON of the wrong shape, and each must give
// an error with a message instead of a default value.
TEST(JsonRecords, WrongTypesAndBrokenTextAreErrors) {
    struct Case { const char* name; const char* text; };
    const Case cases[] = {
        {"not json", R"({"items": [)"},
        {"number as text", R"({"items": [{"pos": {"x": "one"}}]})"},
        {"text as number", R"({"items": [{"name": 5}]})"},
        {"list as object", R"({"items": {"id": 1}})"},
        {"document not an object", R"([1, 2])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = engine::FromJson<Layout>(c.text);
        EXPECT_FALSE(layout);
        EXPECT_FALSE(layout.error().empty());
    }
}
