// The layout format, the recorder and the level loader.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "game/GameController.h"
#include "layout/LevelInfo.h"
#include "game/LevelMgr.h"
#include "layout/LevelRecorder.h"
#include "game/PlayerFactory.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"

namespace tower::test {
namespace {

// The two counts of 41 are different sums. The log counts what carries the block tag, 40 blocks
// and the stray; the text holds 40 blocks and the target.
TEST(Layout, RecordingFortyBlocksAndATargetRoundTripsAs41Items) {
    engine::World world;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* block = world.CreateGameObject("Block");
        block->SetTag("BlockItem");
        block->SetLayer(engine::NameToLayer("Distructable"));
        block->GetTransform()->SetPosition({0.01f * float(i), 0.8f + 0.025f * float(i), 0.5f});
        // Odd blocks are turned by 90 degrees and even ones by -90, so half of them have an angle
        // that must be brought into the range from 0 to 360 when recorded.
        block->GetTransform()->SetEulerAngles({0.0f, i % 2 ? 90.0f : -90.0f, 0.0f});
    }
    // Has the block tag but not the layer the other blocks are given, which is what keeps it out
    // of the recording.
    engine::GameObject* stray = world.CreateGameObject("Stray");
    stray->SetTag("BlockItem");
    engine::GameObject* target = world.CreateGameObject("Teddy");
    target->SetTag("Target");
    target->SetLayer(engine::NameToLayer("Target"));
    target->GetTransform()->SetPosition({0.0f, 1.9f, 0.5f});

    engine::LogCapture log;
    const std::string text = LevelRecorder::RecordText(world);
    EXPECT_TRUE(log.Contains("blocks number:41")) << "the stray block is counted but not recorded";
    const auto read = LevelInfo::Parse(text);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->items.size(), 41u);
    // The target comes after the blocks. Its type is not taken from the object's name, which stays
    // Teddy.
    EXPECT_EQ(read->items.back().type, "BearToy");
    EXPECT_EQ(read->items.back().name, "Teddy");
    EXPECT_EQ(read->items[0].type, "Block");
    for (size_t i = 0; i < 40; ++i) {
        // Relies on the tag search returning the blocks in the order they were recorded; item i is
        // compared with the i-th object found.
        const engine::Transform* original = world.FindGameObjectsWithTag("BlockItem")[i]->GetTransform();
        EXPECT_LT(engine::Vector3::Distance(read->items[i].pos, original->Position()), 1e-5f);
        // Compared as rotations, because -90 and 270 degrees are the same turn but different
        // numbers.
        EXPECT_LT(engine::Quaternion::Angle(engine::Quaternion::Euler(read->items[i].rot), original->Rotation()), 0.01f);
        EXPECT_GE(read->items[i].rot.y, 0.0f);
        EXPECT_LT(read->items[i].rot.y, 360.0f);
    }
    // Finding the text at position 0 fixes the very start of the output, including its four-space
    // indentation.
    EXPECT_EQ(text.find("{\n    \"items\": [\n        {\n            \"id\": "), 0u) << text.substr(0, 80);
    const size_t id = text.find("\"id\""), name = text.find("\"name\""), type = text.find("\"type\"");
    const size_t pos = text.find("\"pos\""), rot = text.find("\"rot\"");
    EXPECT_TRUE(id < name && name < type && type < pos && pos < rot);
}

TEST(Layout, ReaderTakesAnyKeyOrderAndMissingKeysAndRefusesBadNumbers) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        Item first;
    };
    const Case cases[] = {
        {"keys in any order", R"({"items":[{"rot":{"z":3,"y":2,"x":1},"type":"Block","pos":{"y":0.5,"x":0.25,"z":1}}]})",
         true, {0, "", "Block", {0.25f, 0.5f, 1.0f}, {1, 2, 3}}},
        {"missing keys stay zero", R"({"items":[{"type":"BearToy","pos":{"x":1}}]})", true,
         {0, "", "BearToy", {1, 0, 0}, {0, 0, 0}}},
        {"a number that is text", R"({"items":[{"type":"Block","pos":{"x":"1"}}]})", false, {}},
        {"not JSON", "{items: [", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = LevelInfo::Parse(c.text);
        ASSERT_EQ(read.ok(), c.ok);
        // A refused text gives no items, so there is nothing further to compare.
        if (!c.ok) continue;
        ASSERT_EQ(read->items.size(), 1u);
        EXPECT_EQ(read->items[0].type, c.first.type);
        EXPECT_EQ(read->items[0].pos, c.first.pos);
        EXPECT_EQ(read->items[0].rot, c.first.rot);
    }
}

// The cases run in order on one standing tower, and each block count builds on the case before.
// The unreadable rounds and the bad index leave the two blocks alone, the empty round takes them
// away, and the last one puts a single block up.
TEST(LevelLoading, BadRoundsKeepTheStandingTower) {
    GameHarness h;
    GameClient& a = h.AddClient();
    a.Levels().roundLevels = {Round(1, TwoBlockLayout()), Round(2, "{\"items\": [{\"type\": \"Block\", \"pos\": 5}]}"),
                              Round(3, "{\"items\": []}"), Round(4, "not json"), Round(5, TwoBlockLayout())};
    LevelInfo unknown;
    unknown.items.push_back({1, "Block", "Block", {0.3f, 0.8125f, 0.5f}, {0, 0, 0}});
    unknown.items.push_back({2, "Castle", "Castle", {0.0f, 0.8125f, 0.5f}, {0, 0, 0}});
    // Never placed: loading stops at the unknown piece before it, so only the first block stands
    // and the count is 1, not 2.
    unknown.items.push_back({3, "Block", "Block", {-0.3f, 0.8125f, 0.5f}, {0, 0, 0}});
    a.Controller().StartNewGame();
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "PlayingGameState"; }));
    ASSERT_EQ(a.world.FindGameObjectsWithTag("BlockItem").size(), 2u);
    struct Case {
        const char* name;
        int index;
        const char* logged;
        size_t blocksAfter;
    };
    // Indices count from 0 while the round ids start at 1: index 1 is the round with id 2, and the
    // log names the index. With five rounds, index 5 is the first one out of range.
    const Case cases[] = {
        {"an item whose numbers are not numbers", 1, "round 1 cannot be read", 2},
        {"text that is not JSON", 3, "round 3 cannot be read", 2},
        {"out of range", 5, "LoadLevel(): index 5 is out of range. 5", 2},
        {"no items clears the tower", 2, "", 0},
        {"an unknown piece stops loading there", 0, "DoLoadLevel(): no template Castle", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        // The first round has to stay readable while the match starts, so it is exchanged only
        // when its case comes up.
        if (std::string(c.logged).find("Castle") != std::string::npos) a.Levels().roundLevels[0] = Round(1, unknown.ToString());
        a.Levels().LoadLevel(c.index);
        // Blocks waiting to be destroyed can still turn up in a tag search, so the world is
        // stepped before they are counted.
        h.Step(2);
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(a.world.FindGameObjectsWithTag("BlockItem").size(), c.blocksAfter);
    }
}

TEST(PlayerFactory, TemplateFollowsTheModelTextAndSeatsHaveColours) {
    // The match is on "Pico" with its capital: "pico neo" gets the quest template, and so does a
    // model that is neither, such as "Pixel 7". Where both names occur, as in "Pico 4 Quest-like",
    // pico wins.
    const std::pair<const char*, const char*> models[] = {
        {"Pico Neo 3", "pico"}, {"Pico 4 Quest-like", "pico"}, {"Quest 2", "quest"},
        {"pico neo", "quest"},  {"Pixel 7", "quest"},          {"", "quest"},
    };
    for (const auto& [model, expected] : models) {
        SCOPED_TRACE(model);
        EXPECT_EQ(PlayerFactory::ChooseTemplate(model, "pico", "quest"), expected);
    }
    // Seats 0 to 4 have colours of their own; numbers outside them, here 7 and -1, get grey. The
    // comparison is exact, so yellow is written out as 235/255 = 0.92156863 and 4/255 =
    // 0.015686275.
    const std::pair<int, engine::Color> colours[] = {
        {0, {1, 0, 0, 1}},          {1, {0, 0, 1, 1}}, {2, {1, 0.92156863f, 0.015686275f, 1}}, {3, {0, 1, 0, 1}},
        {4, {0, 0, 0, 1}},          {7, {0.5f, 0.5f, 0.5f, 1}}, {-1, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [seat, colour] : colours) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(PlayerFactory::GetColor(seat), colour);
    }
}

}  // namespace
}  // namespace tower::test
