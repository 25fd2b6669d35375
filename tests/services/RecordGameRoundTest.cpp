/*
 * Builds a small tower in code, has the manager record it as a round and reads the result back
 * from the backend, the layout as JSON and the photo as uploaded media. BuildScene must run first:
 * it makes a new world and points the manager and the level camera at the objects in it. The photo
 * check relies on a scene that stands still, because a second shot has to give the same bytes as
 * the uploaded one. A separate test covers the form of the photo's name.
 */
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "backend/RecordKind.h"
#include "layout/LevelInfo.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/picture/PictureCodec.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Renderer.h"
#include "services/DataSourceFactory.h"
#include "services/GameRoundMgr.h"
#include "services/LevelCamera.h"

namespace services_test {
namespace {

class RecordGameRoundTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        StartBackend();
    }

    /// A standing tower of `blocks` boxes with the target on top, and the photographing camera.
    void BuildScene(int blocks) {
        engine::World& w = NewWorld(BackendUrl());
        w.AddSystem<engine::Renderer>();
        {
            engine::World::ConstructionScope scope(w);
            manager = w.CreateGameObject("GameRoundMgr")->AddComponent<tower::GameRoundMgr>();
            manager->dataFolder = data->Path() / "app";
        }
        for (int i = 0; i < blocks; ++i) {
            engine::GameObject* block = w.CreateGameObject("Block_" + std::to_string(i));
            block->SetTag("BlockItem");
            block->SetLayer(engine::NameToLayer("Distructable"));
            // Blocks are 0.18 high and 0.2 apart, so block i has its centre at 0.1 + 0.2 * i: 0.1
            // for the first and 0.9 for the fifth. Odd blocks are turned by 90 degrees and lie
            // across the one below.
            block->GetTransform()->SetPosition({0.0f, 0.1f + 0.2f * static_cast<float>(i), 0.0f});
            block->GetTransform()->SetEulerAngles({0.0f, 90.0f * static_cast<float>(i % 2), 0.0f});
            block->GetTransform()->SetLocalScale({0.6f, 0.18f, 0.2f});
            block->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, engine::Color(0.8f, 0.1f * static_cast<float>(i), 0.2f, 1.0f));
        }
        // The name carries the "(Clone)" suffix on purpose: the recorded layout must list the item
        // as plain "BearToy".
        engine::GameObject* target = w.CreateGameObject("BearToy(Clone)");
        target->SetTag("Target");
        target->SetLayer(engine::NameToLayer("Target"));
        // The centre is 0.15 above the top of the stack, at y = 1.15 for five blocks and 0.15 for
        // none.
        target->GetTransform()->SetPosition({0.0f, 0.2f * static_cast<float>(blocks) + 0.15f, 0.0f});
        target->GetTransform()->SetLocalScale({0.25f, 0.25f, 0.25f});
        target->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere, engine::Color(0.9f, 0.1f, 0.1f, 1.0f));

        engine::GameObject* eye = w.CreateGameObject("LevelCamera");
        eye->GetTransform()->SetPosition({0.0f, 0.6f, -2.5f});
        eye->GetTransform()->LookAt({0.0f, 0.5f, 0.0f});
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->targetTexture = engine::RenderTexture::Create(64, 48);
        // No object in the scene is given this pure blue, so a pixel of another colour can be
        // counted as drawn.
        camera->backgroundColor = engine::Color(0.0f, 0.0f, 1.0f, 1.0f);
        levelCamera = eye->AddComponent<tower::LevelCamera>();
        StepFrames(2);
    }

    tower::GameRoundMgr* manager = nullptr;
    tower::LevelCamera* levelCamera = nullptr;
};

TEST_F(RecordGameRoundTest, StandingTowerBecomesARoundWithItsLayoutAndUploadedPicture) {
    struct Case {
        const char* label;
        int blocks;
    };
    for (const Case c : {Case{"tower of five", 5}, Case{"target alone", 0}}) {
        SCOPED_TRACE(c.label);
        BuildScene(c.blocks);
        // Both cases store into the same backend, so the wait looks for one row more than before
        // instead of a fixed number.
        const size_t before = Rows(backend::RecordKinds::GameRound()).size();
        manager->RecordGameRound(levelCamera);
        ASSERT_TRUE(StepUntil([&] { return Rows(backend::RecordKinds::GameRound()).size() == before + 1; }));
        const engine::Json round = Rows(backend::RecordKinds::GameRound()).back();
        EXPECT_EQ(round["account_id"], 0);
        EXPECT_EQ(round["shared"], true);
        EXPECT_EQ(round["usage"], "0");
        const int mediaId = round["media_id"];
        ASSERT_GT(mediaId, 0);

        auto layout = tower::LevelInfo::Parse(round["info"].get<std::string>());
        ASSERT_TRUE(layout) << layout.error();
        // The target adds one item: five blocks give six, with the blocks in the order of their
        // creation and the target last.
        ASSERT_EQ(layout->items.size(), static_cast<size_t>(c.blocks) + 1);
        for (int i = 0; i < c.blocks; ++i) {
            EXPECT_EQ(layout->items[static_cast<size_t>(i)].type, "Block_" + std::to_string(i));
            EXPECT_NEAR(layout->items[static_cast<size_t>(i)].pos.y, 0.1f + 0.2f * static_cast<float>(i), 1e-4);
        }
        EXPECT_EQ(layout->items.back().type, "BearToy");
        // A line break in the text shows that the layout is stored as JSON spread over several
        // lines.
        EXPECT_NE(round["info"].get<std::string>().find('\n'), std::string::npos);

        std::optional<std::string> downloaded;
        tower::DataSourceFactory::GetDataSource(*world)->GetMediaService()->DownloadMedia(
            mediaId, {}, [&](const rest::Response* response, const tower::MediaContext&) { downloaded = response->body; });
        ASSERT_TRUE(StepUntil([&] { return downloaded.has_value(); }));
        // Nothing has moved since the recording, so a new photo must encode to exactly the
        // downloaded bytes. That covers the shot, the PNG encoding, the upload and the download in
        // one comparison.
        const auto again = levelCamera->TakeAPhoto();
        ASSERT_TRUE(again);
        const engine::Bytes png = *engine::EncodePng(again->picture);
        EXPECT_EQ(*downloaded, std::string(png.begin(), png.end()));
        const auto picture = engine::DecodePicture(png);
        const engine::Color32 sky{0, 0, 255, 255};
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 64);
        EXPECT_EQ(picture->height, 48);
        int drawn = 0;  // pixels of the tower, not the sky
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) drawn += picture->GetPixel(x, y) != sky ? 1 : 0;
        }
        // A loose lower bound that only proves something was drawn: 104 of the 3072 pixels for
        // five blocks, 4 for the target alone.
        EXPECT_GE(drawn, c.blocks * 20 + 4);
        EXPECT_EQ(picture->GetPixel(0, 0), sky);
    }
}

TEST(LevelCameraTest, PhotoIsNamedAfterTheLocalTimeToTheMillisecond) {
    const std::string name = tower::LevelCamera::PhotoName();
    // Four digits for the year, two each for month, day, hour, minute and second, and three for
    // the milliseconds make 17.
    ASSERT_EQ(name.size(), 17u);
    EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 121 stands for 2021. Of the whole name, only the year is
    // compared with the clock.
    EXPECT_EQ(name.substr(0, 4), std::to_string(local.tm_year + 1900));
}

}  // namespace
}  // namespace services_test
