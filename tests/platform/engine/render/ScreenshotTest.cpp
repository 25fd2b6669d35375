/*
 * Runs the built program as a separate process, has it write a screenshot, and checks the exit
 * code and the pixels. Shoot builds the command line and loads the picture; ExpectTestScene builds
 * the same scene in this process to learn where each part should appear, then counts pixels of the
 * expected colour around those points. The same check serves the headless run and the one in a
 * window. A separate table covers the choice of frame rate.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/core/World.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/picture/PictureCodec.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/shell/Application.h"
#include "platform/engine/shell/TestScene.h"

namespace engine {
namespace {

constexpr int Width = 640;
constexpr int Height = 360;

// Pixels near a screen point (pixels from the bottom-left) that pass `test`.
int CountAround(const Picture& p, Vector3 screen, int halfWidth, int halfHeight, const std::function<bool(Color32)>& test) {
    const int cx = static_cast<int>(screen.x), cy = Height - 1 - static_cast<int>(screen.y);
    int n = 0;
    // Both ends are included, so half sizes of 4 look at 9 * 9 = 81 pixels. The square has to lie
    // inside the picture, as nothing is clipped here.
    for (int y = cy - halfHeight; y <= cy + halfHeight; ++y) {
        for (int x = cx - halfWidth; x <= cx + halfWidth; ++x) n += test(p.GetPixel(x, y));
    }
    return n;
}

// Runs blocktower with `prefix` in front and `flags` after, writing a screenshot; the picture it wrote.
Result<Picture> Shoot(const std::string& prefix, const std::string& flags) {
    const std::filesystem::path out = std::filesystem::path(testing::TempDir()) / "blocktower-shot.png";
    // The name is shared by all runs, so an older picture goes first; otherwise a run that wrote
    // none could pass with it.
    std::filesystem::remove(out);
    const std::string command = prefix + "\"" + BLOCKTOWER_EXE + "\" " + flags + " --screenshot \"" + out.string() +
                                "\" --width " + std::to_string(Width) + " --height " + std::to_string(Height);
    const std::filesystem::path log = std::filesystem::path(testing::TempDir()) / "blocktower-shot.log";
    // Output and errors go to the log, and a non-zero exit, which is also how timeout reports a
    // run it had to stop, becomes a failure.
    if (std::system((command + " >\"" + log.string() + "\" 2>&1").c_str()) != 0) {
        return Result<Picture>::Failure("failed: " + command);
    }
    const auto text = ReadFileText(log);
    if (text && !prefix.empty() && text->find("running headless") != std::string::npos) {
        return Result<Picture>::Failure("no window was opened: " + *text);
    }
    // The picture is loaded before returning, so the next run may overwrite the file.
    return LoadPicture(out);
}

void ExpectTestScene(const Result<Picture>& picture);

TEST(BlocktowerScreenshot, HeadlessPictureShowsTheBoxAndBothLinesOfText) {
    ExpectTestScene(Shoot("", "--headless --test-scene"));
}

TEST(BlocktowerScreenshot, WindowOnAVirtualDisplayGivesTheSamePicture) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    ExpectTestScene(Shoot("xvfb-run -a ", "--test-scene --frames 3"));
}

TEST(BlocktowerScreenshot, RunsTheAskedNumberOfFramesAndExitsCleanly) {
    const std::string command = std::string("\"") + BLOCKTOWER_EXE + "\" --headless --frames 5 --fps 0";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string bad = std::string("\"") + BLOCKTOWER_EXE + "\" --headless --frames nonsense 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

TEST(BlocktowerScreenshot, FastPaceHonoursFramesAndTakesThePictureAfterTheLastOne) {
    // No backend: the menu's texts come from the shipped tables a few frames after the start.
    const std::string game = "--headless --pace fast --backend https://127.0.0.1:9/ --data-dir \"" +
                             (std::filesystem::path(testing::TempDir()) / "blocktower-shot-data").string() + "\"";
    const auto first = Shoot("timeout 120 ", game + " --frames 1");
    const auto later = Shoot("timeout 120 ", game + " --frames 90");
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(later) << later.error();
    EXPECT_NE(first->pixels, later->pixels) << "the 90th frame shows what the first did not yet";
    const std::string frames = std::string("timeout 120 \"") + BLOCKTOWER_EXE + "\" " + game + " --frames 30";
    EXPECT_EQ(std::system(frames.c_str()), 0) << "stops after its frames instead of running on";
}

TEST(FrameRate, FollowsTheDisplayUpToNinetyUnlessAsked) {
    struct Case { const char* name; double asked; int displayHz; double fps; };
    // -1 stands for nothing asked: the display's rate is used up to 90, and 60 if it reports 0. A
    // rate that was asked for wins over both, so 30 stays 30 on a 144 Hz display.
    const Case cases[] = {
        {"a 60 Hz display", -1.0, 60, 60.0},
        {"a 144 Hz display is capped", -1.0, 144, 90.0},
        {"a display that does not say", -1.0, 0, 60.0},
        {"asked for 30", 30.0, 144, 30.0},
        {"asked for no cap", 0.0, 60, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseFrameRate(c.asked, c.displayHz), c.fps);
    }
}

// Returns void because a failed ASSERT leaves the function with a plain return; without that stop,
// a failed result would be dereferenced below.
void ExpectTestScene(const Result<Picture>& picture) {
    ASSERT_TRUE(picture) << picture.error();
    ASSERT_EQ(picture->width, Width);
    ASSERT_EQ(picture->height, Height);

    // Where the scene's parts fall on screen, from the same scene built here.
    World world;
    const TestScene scene = TestScene::Build(world);
    world.Step(1.0f / 60.0f);
    scene.camera->SetPixelSize(Width, Height);
    const Vector3 box = scene.camera->WorldToScreenPoint(scene.box->GetTransform()->Position());
    const Vector3 english = scene.camera->WorldToScreenPoint(scene.english->GetTransform()->Position());
    const Vector3 chinese = scene.camera->WorldToScreenPoint(scene.chinese->GetTransform()->Position());

    // Red is judged mostly by proportion, so a shaded face still counts: {70, 30, 30} passes,
    // {200, 120, 20} does not.
    auto red = [](Color32 c) { return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b; };
    auto yellow = [](Color32 c) { return c.r > 150 && c.g > 130 && c.b < 110; };
    auto cyan = [](Color32 c) { return c.r < 110 && c.g > 150 && c.b > 140; };
    struct Case { const char* name; Vector3 at; int halfWidth; int halfHeight; std::function<bool(Color32)> test; int atLeast; };
    // The box asks for all 81 pixels of its 9 * 9 square. Text covers only part of its area, so 60
    // inked pixels are enough, out of 241 * 41 for the English line.
    const Case cases[] = {
        {"box colour where the box stands", box, 4, 4, red, 81},
        {"english text ink", english, 120, 20, yellow, 60},
        {"chinese text ink", chinese, 80, 20, cyan, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(CountAround(*picture, c.at, c.halfWidth, c.halfHeight, c.test), c.atLeast);
    }
    EXPECT_EQ(CountAround(*picture, box, 10, 10, yellow) + CountAround(*picture, box, 10, 10, cyan), 0)
        << "no text over the box";
    // The centre is 20 pixels in from the left and 19 rows down, so the square covers columns 10
    // to 30 and rows 9 to 29.
    EXPECT_EQ(CountAround(*picture, {20, Height - 20.0f, 0}, 10, 10, red), 0) << "the corner is background";
}

}  // namespace
}  // namespace engine
