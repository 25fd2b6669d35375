/*
 * Runs the menu screens against a started backend and checks both the component state and the
 * pixels of the drawn picture. The fixture seeds accounts with CreatePlayers, assembles the view,
 * rig, lobby and camera with BuildScene, and then offers TextAt to read a label and InkPixels to
 * tell whether that label was really drawn. Answers from the backend arrive over several frames,
 * so the tests wait with StepUntil for a visible result before they check anything that depends on
 * it. BuildScene has to run before the view, rig or camera is used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "UiWorld.h"
#include "lobby/LobbyMgr.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/picture/PictureCodec.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/UIText.h"
#include "services/DataSourceFactory.h"
#include "game/LevelMgr.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "services/GameRoundMgr.h"
#include "ui/LeaderBoardPresenter.h"
#include "ui/LoadMenuPresenter.h"
#include "ui/MenuBar.h"
#include "ui/MenuButton.h"
#include "ui/StartButton.h"
#include "ui/UserProfilePresenter.h"

namespace ui_test {
namespace {

using TelvarEngine::Localization::Language;
using TelvarEngine::Localization::VEKLocalization;

// The camera's pixel size, the captured picture and the bounds in InkPixels all use this one size;
// if they differed, screen points would no longer match picture pixels.
constexpr int Width = 1280;
constexpr int Height = 720;

// A seeded account and the total stored in its statistic. Names must stay unique, because the
// leaderboard check looks up the expected points by name.
struct Player {
    const char* name;
    int points;
};
// More players than the board has rows; the backend's order is kept.
const Player Players[] = {{"Ann", 25000}, {"Bo", 18000},  {"Chen", 12500}, {"Dara", 9999}, {"Eli", 7000},
                          {"Femi", 5200}, {"Gus", 4100},  {"Hana", 3000},  {"Ivo", 2500},  {"Jun", 1200},
                          {"Kai", 800},   {"Lio", 300}};

class ScreensRender : public services_test::ServiceFixture {
protected:
    std::shared_ptr<engine::Settings> settings;
    // This pointer, the rig and the camera are null until BuildScene sets them. They point at
    // components the world owns and must not be used once that world is gone.
    tower::GameView* view = nullptr;
    TestRig* rig = nullptr;
    engine::Camera* camera = nullptr;

    // Prepares the settings, the localization prefab and the panel templates first, then creates
    // the objects that may need them.
    void BuildScene(engine::World& world) {
        settings = std::make_shared<engine::Settings>(FreshFolder() / "settings.json");
        TelvarEngine::TelvarContext::Of(world).UseSettings(settings);
        TelvarEngine::Localization::LocalizationContent::RegisterPrefab(world);
        tower::RegisterUiTemplates(world);
        // The scope lasts to the end of the method, so every object below is created and wired
        // inside it, including the rig's anchors and the lobby's serial.
        const engine::World::ConstructionScope scope(world);
        engine::GameObject* game = world.CreateGameObject("Game");
        view = game->AddComponent<tower::GameView>();
        auto* model = game->AddComponent<tower::GameModel>();
        engine::GameObject* root = world.CreateGameObject("Rig");
        rig = root->AddComponent<TestRig>();
        // Looping over the addresses of the three fields lets one line create an anchor and store
        // it in the rig.
        for (engine::Transform** anchor : {&rig->uiRoot, &rig->uiRootLeft, &rig->uiRootRight}) {
            *anchor = world.CreateGameObject("Anchor", root->GetTransform())->GetTransform();
        }
        model->SetCurrentPlayer(rig);
        engine::GameObject* services = world.CreateGameObject("Services");
        services->AddComponent<tower::LobbyMgr>()->deviceInfo.serial = "screens-test-device";
        engine::GameObject* eye = world.CreateGameObject("Eye");
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition({0.0f, 1.35f, -0.85f});
        camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = 56.0f;
        camera->SetPixelSize(Width, Height);
        // At 255 a channel this is about 140 + 153 + 168 = 461, above the limit of 330 in
        // InkPixels. Open background therefore counts as ink, and that check only tells something
        // about text lying on a dark panel.
        camera->backgroundColor = engine::Color{0.55f, 0.6f, 0.66f, 1.0f};
        world.AddSystem<engine::Renderer>();
    }

    // Stores the players one after another. Each needs two calls in a chain, since the statistic
    // can only be made with the account_id the backend hands back for the account.
    void CreatePlayers(engine::World& world) {
        tower::IDataSourceService* source = tower::DataSourceFactory::GetDataSource(world);
        int created = 0;
        for (const Player& p : Players) {
            tower::Account account;
            account.name = p.name;
            const int points = p.points;
            source->GetAccountService()->CreateAccount(account, [source, points, &created](const tower::Account& made) {
                tower::Statistic statistic;
                statistic.account_id = made.account_id;
                statistic.total_count = points;
                // Counted when the statistic is stored, not when the account is, so the wait below
                // covers both calls.
                source->GetStatisticService()->CreateStatistic(statistic, [&created](const tower::Statistic&) { ++created; });
            });
            // One at a time, so the backend's list keeps this order.
            const int before = created;
            ASSERT_TRUE(StepUntil([&] { return created > before; }));
        }
    }

    /// How many pixels in the element's screen rectangle are bright: text on the dark backdrop.
    int InkPixels(const engine::Picture& picture, const engine::UIText& text) const {
        engine::Vector3 corners[4];
        text.WorldCorners(corners);
        // The bounds start inside out, so the first corner replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const engine::Vector3& c : corners) {
            // The element may be tilted towards the camera, so the upright box around its four
            // projected corners is searched.
            const engine::Vector3 s = camera->WorldToScreenPoint(c);
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
        }
        int ink = 0;
        // Clamping to the picture keeps GetPixel in range; an element wholly outside it gives an
        // empty loop and 0.
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(Height, static_cast<int>(y1)); ++y) {
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(Width, static_cast<int>(x1)); ++x) {
                // Screen y counts from the bottom and picture rows from the top: y 0 reads row
                // 719.
                const engine::Color32 c = picture.GetPixel(x, Height - 1 - y);
                // The comparison adds 1 or 0. The three channels are judged by their sum, so 110,
                // 110, 110 gives 330 and is not ink, while 111, 111, 111 gives 333 and is.
                ink += c.r + c.g + c.b > 3 * 110;
            }
        }
        return ink;
    }

    // Looks in the first child of the anchor, so the panel must already be shown there. The
    // reference is to the live component: it follows later text changes and lasts only as long as
    // the panel.
    static const engine::UIText& TextAt(const engine::Transform* anchor, const std::string& path) {
        const engine::Transform* t = anchor->Children().at(0)->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject()->GetComponent<engine::UIText>();
    }
};

bool IsNumber(const std::string& s) {
    // all_of is true for an empty string, hence the separate test. The unsigned char matters
    // because isdigit is undefined for the negative values that bytes of non-ASCII names can have
    // as plain char.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

TEST_F(ScreensRender, MainMenuWithLeaderboardAndProfileFromTheBackendInEnglishAndChinese) {
    StartBackend();
    engine::World& w = NewWorld(BackendUrl());
    // The players are stored before the scene exists, so the leaderboard's request finds all
    // twelve.
    CreatePlayers(w);
    BuildScene(w);
    const tower::LobbyMgr* lobby = tower::LobbyMgr::Instance(w);
    VEKLocalization::LoadIfNotInScene(w);
    ASSERT_TRUE(StepUntil([&] { return !lobby->accounts.empty() && VEKLocalization::IsInitialized(w); }));
    view->ShowMainMenuPanel();

    const engine::Transform* left = rig->uiRootLeft;
    const engine::Transform* right = rig->uiRootRight;
    const engine::Transform* centre = rig->uiRoot;
    // Names arrive account by account, in any order; the profile shows this device's account.
    ASSERT_TRUE(StepUntil([&] {
        // A row shows its account id, or nothing, until the account's name has come.
        for (int row = 0; row < 10; ++row) {
            const std::string name = TextAt(right, "Frame/Name" + std::to_string(row)).text;
            if (name.empty() || IsNumber(name)) return false;
        }
        // The device's own account is new and has no points, so "0" means that its statistics have
        // arrived.
        return TextAt(left, "Frame/Score0").text == "0";
    }));
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        const std::string n = std::to_string(row);
        const std::string name = TextAt(right, "Frame/Name" + n).text;
        // Pairs each row's name with its own points, for example "Chen" with "12500", so a name
        // shown beside another player's score fails.
        const auto it = std::find_if(std::begin(Players), std::end(Players), [&](const Player& p) { return name == p.name; });
        ASSERT_NE(it, std::end(Players)) << name;
        EXPECT_EQ(TextAt(right, "Frame/Score" + n).text, std::to_string(it->points));
    }
    EXPECT_EQ(TextAt(right, "Frame/Name0").text, "Ann");
    EXPECT_EQ(TextAt(left, "Frame/Name0").text, lobby->accounts.front().name);
    EXPECT_FALSE(lobby->accounts.front().name.empty());
    EXPECT_EQ(TextAt(left, "Frame/Medals0").text, "0");

    struct Row {
        Language language;
        const char* file;
    };
    for (const Row& row : {Row{Language::English, "screens-main-menu-english.png"},
                           Row{Language::Chinese, "screens-main-menu-chinese.png"}}) {
        SCOPED_TRACE(row.file);
        ASSERT_TRUE(VEKLocalization::ChangeLanguage(w, row.language));
        StepFrames(2);
        // The expected words are read from the store under the same key, so this checks that each
        // label follows the language, not the wording itself.
        for (const auto& [anchor, path, key] :
             {std::tuple{right, "Frame/Title", "LeaderBoard"}, std::tuple{left, "Frame/Title", "UserProfile"},
              std::tuple{centre, "Frame/Title", "HelloWorld"}, std::tuple{centre, "Frame/PlayIntro", "PlayIntro"}}) {
            EXPECT_EQ(TextAt(anchor, path).text, VEKLocalization::GetValueOf(w, key).value()) << key;
        }
        EXPECT_EQ(TextAt(centre, "Frame/LoginStatus").text, "") << "signed in";

        auto picture = w.GetSystem<engine::Renderer>()->Capture(w, *camera, Width, Height);
        ASSERT_TRUE(picture) << picture.error();
        const auto png = engine::EncodePng(*picture);
        ASSERT_TRUE(png);
        // The PNG goes to the working directory and is not compared with a stored picture; the
        // checks below use the picture in memory.
        ASSERT_TRUE(engine::WriteFileAtomic(std::filesystem::current_path() / row.file, *png));

        for (const auto& [anchor, path] :
             {std::pair{right, "Frame/Title"}, std::pair{right, "Frame/Name0"}, std::pair{right, "Frame/Score9"},
              std::pair{left, "Frame/Title"}, std::pair{left, "Frame/Name0"}, std::pair{centre, "Frame/Title"},
              std::pair{centre, "Frame/PlayIntro"}}) {
            // More than 12 bright pixels is a low bar: it shows that something was drawn in the
            // label's place, not that the glyphs are right.
            EXPECT_GT(InkPixels(*picture, TextAt(anchor, path)), 12) << path;
        }
        // The profile has one account, so row 3 has no text. Zero ink here also shows that the
        // panel's backdrop stays under the brightness limit, without which the counts above would
        // mean nothing.
        EXPECT_EQ(InkPixels(*picture, TextAt(left, "Frame/Name3")), 0) << "an empty row stays empty";
    }
}

TEST_F(ScreensRender, ProfileRefreshesWhileEnabledWhenTheLobbyGetsAnAccount) {
    StartBackend();
    engine::World& w = NewWorld(BackendUrl());
    BuildScene(w);
    tower::LobbyMgr* lobby = tower::LobbyMgr::Instance(w);
    // The account is there before the menu opens, so the first id below comes from the profile's
    // own delayed update and not from a lobby event.
    ASSERT_TRUE(StepUntil([&] { return !lobby->accounts.empty(); }));
    view->ShowMainMenuPanel();
    auto* profile = rig->uiRootLeft->Children().at(0)->GetGameObject()->GetComponent<tower::UserProfilePresenter>();
    ASSERT_NE(profile, nullptr);
    StepFrames(2);
    EXPECT_TRUE(profile->accountIds.empty()) << "the first update comes a second after the start";
    ASSERT_TRUE(StepUntil([&] { return !profile->accountIds.empty(); }));
    const int id = lobby->accounts.front().account_id;
    EXPECT_EQ(profile->accountIds, std::vector<int>{id});
    ASSERT_TRUE(StepUntil([&] { return TextAt(rig->uiRootLeft, "Frame/Score0").text == "0"; }));

    // Raising the event by hand calls the listeners at once; no frame is stepped before the check.
    lobby->OnAccountGetted.Invoke();
    EXPECT_EQ(profile->accountIds, (std::vector<int>{id, id})) << "ids are appended again, rows found by the first";
    profile->SetEnabled(false);
    lobby->OnAccountGetted.Invoke();
    EXPECT_EQ(profile->accountIds.size(), 2u) << "a disabled profile does not listen";
    // Enabling again must attach exactly one listener: the count goes from 2 to 3, and a second
    // listener left attached would make it 4.
    profile->SetEnabled(true);
    lobby->OnAccountGetted.Invoke();
    EXPECT_EQ(profile->accountIds.size(), 3u);
}

TEST_F(ScreensRender, LevelPageShowsTheShippedLevelsPicturesAndStartsAtExactlyCountSelections) {
    StartBackend(true);
    engine::World& w = NewWorld(BackendUrl());
    BuildScene(w);
    tower::GameRoundMgr* rounds = nullptr;
    {
        const engine::World::ConstructionScope scope(w);
        engine::GameObject* levels = w.CreateGameObject("Levels");
        rounds = levels->AddComponent<tower::GameRoundMgr>();
        // The folder is set inside the scope and is new for each run, so no rounds or pictures
        // saved earlier are picked up.
        rounds->dataFolder = FreshFolder();
        levels->AddComponent<tower::LevelMgr>();
    }
    ASSERT_TRUE(StepUntil([&] {
        if (!rounds->gameRounds || rounds->TotalLevels() < 8) return false;
        // Eight levels fill the two pages of four compared below, and a level's picture can arrive
        // later than the list, so each is waited for.
        for (int i = 0; i < 8; ++i) {
            if (!rounds->GetRoundTexture(i)) return false;
        }
        return true;
    }));
    VEKLocalization::LoadIfNotInScene(w);
    ASSERT_TRUE(StepUntil([&] { return VEKLocalization::IsInitialized(w); }));
    ASSERT_TRUE(VEKLocalization::ChangeLanguage(w, Language::English));

    camera->GetTransform()->SetPosition({0.0f, 1.45f, -0.05f});
    camera->GetTransform()->LookAt({0.0f, 1.0f, 0.5f});
    engine::GameObject* bar = w.Instantiate("MenuBar");
    bar->GetComponent<tower::MenuBar>()->ShowLoadMenuPanel();
    StepFrames(2);
    auto* page = bar->GetComponentInChildren<tower::LoadMenuPresenter>();
    ASSERT_NE(page, nullptr);
    // Compares size and pixels, not texture pointers, so a page that holds its own copy of a
    // picture still matches.
    const auto samePicture = [](const engine::Picture& a, const engine::Picture& b) {
        return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
    };
    // True when slot 0 to 3 show levels first to first + 3; a slot without a texture counts as not
    // showing its level.
    const auto showsLevels = [&](int first) {
        for (int slot = 0; slot < 4; ++slot) {
            const auto& texture = page->pages[static_cast<size_t>(slot)]->mainTexture;
            if (!texture || !samePicture(texture->GetPicture(), *rounds->GetRoundTexture(first + slot))) return false;
        }
        return true;
    };
    EXPECT_TRUE(showsLevels(0));
    page->LoadNextLevels();
    EXPECT_TRUE(showsLevels(4));
    EXPECT_FALSE(showsLevels(0)) << "the shipped levels' pictures differ";

    auto* start = bar->GetComponentInChildren<tower::StartButton>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->render && start->button && start->collider);
    const tower::LevelMgr* levels = tower::LevelMgr::Instance(w);
    ASSERT_EQ(levels->count, 5);
    // The second page is open, so slot 3 means level 4 + 3 = 7. Four selections are one short of
    // the count of 5, and the button must stay off.
    for (int slot : {3, 0, 1, 2}) page->OnRoundSelected(slot);  // levels 7, 4, 5, 6
    StepFrames(1);
    EXPECT_FALSE(start->isActive);
    EXPECT_FALSE(start->button->Enabled());
    EXPECT_FALSE(start->collider->Enabled());
    // Selections outlast a page change: the four made on the other page still count, and slot 2
    // now means level 2.
    page->LoadPrevLevels();
    page->OnRoundSelected(2);  // level 2: the fifth
    StepFrames(1);
    EXPECT_TRUE(start->isActive);
    EXPECT_TRUE(start->button->Enabled());
    EXPECT_TRUE(start->collider->Enabled());
    EXPECT_EQ(start->render->SharedMaterial(), start->active);

    const auto picture = w.GetSystem<engine::Renderer>()->Capture(w, *camera, Width, Height);
    ASSERT_TRUE(picture) << picture.error();
    const auto png = engine::EncodePng(*picture);
    ASSERT_TRUE(png);
    ASSERT_TRUE(engine::WriteFileAtomic(std::filesystem::current_path() / "screens-level-page.png", *png));

    // Fires the button's event directly, with no pointer involved; the chosen rounds are then read
    // from LevelMgr.
    start->button->onButtonDown.Invoke();
    std::vector<int> played;
    for (const tower::GameRound& round : levels->roundLevels) played.push_back(round.round_id);
    std::vector<int> expected;
    // The order 7, 4, 5, 6, 2 is the order of selection, so a list sorted by level would fail.
    for (int level : {7, 4, 5, 6, 2}) expected.push_back(rounds->GetGameRound(level)->round_id);
    EXPECT_EQ(played, expected) << "the rounds of the match in selection order";

    // Selecting a chosen level again takes it back, so five become four and the button turns off.
    page->OnRoundSelected(2);
    StepFrames(1);
    EXPECT_FALSE(start->isActive) << "four again";
    EXPECT_EQ(start->render->SharedMaterial(), start->inActive);
}

}  // namespace
}  // namespace ui_test
