/*
 * Drives tower::GameView through its show and clear calls and checks which panels hang under the
 * anchors of the test rig, where they sit, what they say and when they go away. Small Op lambdas
 * wrap the calls so that tables can list sequences of them, and WhatIsShown turns the resulting
 * scene into a map that is compared in one go. Each table row builds its own UiWorld, so no panel
 * carries over from one row to the next. The sequence tests call Step() before they read the
 * scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiWorld.h"
#include "interaction/HintRender.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/engine/ui/Canvas.h"

namespace ui_test {
namespace {

using Op = std::function<void(tower::GameView&)>;

const Op Time = [](tower::GameView& v) { v.ShowTimePanel(); };
const Op Popup = [](tower::GameView& v) { v.ShowGamePopupPanel("hello", "there", 4.0f); };
const Op MainMenu = [](tower::GameView& v) { v.ShowMainMenuPanel(); };
const Op Network = [](tower::GameView& v) { v.ShowNetworkPanel(); };
const Op Scoring = [](tower::GameView& v) { v.ShowScoringPopupPanel(5.0f); };
const Op Winner = [](tower::GameView& v) { v.ShowWinnerPopupPanel("Ann", 5.0f); };
const Op Points = [](tower::GameView& v) { v.ShowRoundPoints(100); };
const Op Tip = [](tower::GameView& v) { v.ShowTipPanel(); };
const Op ClearTime = [](tower::GameView& v) { v.ClearTimePanel(); };
const Op ClearTip = [](tower::GameView& v) { v.CLearTipPanel(); };

using Shown = std::map<std::string, std::vector<std::string>>;  // anchor -> panel names

// Lists the live panels of six anchors by name, in child order. The map entry is made only when a
// panel is found, so an anchor without panels has no key and a bare scene equals {}. For the same
// reason Name() is not called on an anchor that has nothing to list, which matters once a test has
// set uiRootLeft to null.
Shown WhatIsShown(const TestRig& rig) {
    Shown out;
    for (const engine::Transform* anchor :
         {rig.uiRoot, rig.uiRootLeft, rig.uiRootRight, rig.sideUiRoot, rig.frontUiRoot, rig.rightHand}) {
        for (const engine::GameObject* panel : LiveChildren(anchor)) out[anchor->Name()].push_back(panel->Name());
    }
    return out;
}

TEST(GameView, PanelsAreRemovedPerAnchorAsEachOperationSays) {
    struct Row {
        const char* name;
        std::vector<Op> ops;
        Shown expected;
    };
    // The whole map is compared, so a row also fails on a leftover panel under an anchor it does
    // not mention. In the scoring row, MainMenu first fills UiRoot, UiRootLeft and UiRootRight,
    // and ScoringPanel must be all that remains.
    const std::vector<Row> rows = {
        {"two timers leave one", {Time, Time}, {{"FrontUI", {"TimePanel"}}}},
        {"the timer goes, a popup stays", {Popup, Time, ClearTime}, {{"FrontUI", {"GamePopupPanel"}}}},
        {"main menu drops the timer, keeps the popup",
         {Time, Popup, MainMenu},
         {{"FrontUI", {"GamePopupPanel"}},
          {"UiRoot", {"MainMenuPanel"}},
          {"UiRootLeft", {"UserProfilePanel"}},
          {"UiRootRight", {"LeaderBoardPanel"}}}},
        {"scoring clears all three central anchors", {MainMenu, Scoring}, {{"UiRoot", {"ScoringPanel"}}}},
        {"network panel replaces the menu", {MainMenu, Network}, {{"UiRoot", {"NetworkPanel"}}}},
        {"winner replaces the network panel", {Network, Winner}, {{"UiRoot", {"WinnerPanel"}}}},
        {"popups stack, round points add up", {Popup, Popup, Points, Points},
         {{"FrontUI", {"GamePopupPanel", "GamePopupPanel"}}, {"SideUiRoot", {"ScorePoints", "ScorePoints"}}}},
        {"a second tip replaces the first", {Tip, Tip}, {{"RightHand", {"TipPanel"}}}},
        {"clearing the tip", {Tip, ClearTip}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiWorld w;
        for (const Op& op : row.ops) op(*w.view);
        w.Step();
        EXPECT_EQ(WhatIsShown(*w.rig), row.expected);
    }
}

TEST(GameView, WithoutARigOrAnAnchorNothingHappens) {
    const std::vector<Op> all = {Time, Popup, MainMenu, Network, Scoring, Winner, Points, Tip, ClearTime, ClearTip};
    {
        UiWorld w(false);
        for (const Op& op : all) op(*w.view);
        w.Step();
        // Without a rig there are no anchors to list, so the check searches the whole world for
        // canvases instead.
        EXPECT_TRUE(w.world.FindObjectsOfType<engine::Canvas>(true).empty());
    }
    {
        // The central anchor decides the main menu; a missing side anchor only skips its panel;
        // a popup needs only the front anchor.
        UiWorld w;
        Popup(*w.view);
        w.rig->uiRootLeft = nullptr;
        MainMenu(*w.view);
        engine::Transform* const root = w.rig->uiRoot;
        w.rig->uiRoot = nullptr;
        // With uiRoot null, Network, Scoring, Winner and MainMenu must neither add nor remove a
        // panel, so the menu shown earlier survives them. Popup still works and adds the second
        // GamePopupPanel under FrontUI.
        for (const Op& op : {Network, Scoring, Winner, Popup, MainMenu}) op(*w.view);
        // WhatIsShown reads the anchors from the rig, so the pointer goes back first; otherwise
        // the surviving MainMenuPanel would be absent from the map.
        w.rig->uiRoot = root;
        w.Step();
        const Shown expected = {{"FrontUI", {"GamePopupPanel", "GamePopupPanel"}},
                                {"UiRoot", {"MainMenuPanel"}},
                                {"UiRootRight", {"LeaderBoardPanel"}}};
        EXPECT_EQ(WhatIsShown(*w.rig), expected);
    }
}

TEST(GameView, APanelCreatedAtTheAnchorKeepsThatPoseAsItsLocalPose) {
    UiWorld w;
    // Turning the rig makes world and local rotation differ. Unturned, the checks below could not
    // tell a panel that took the anchor's world rotation from one that kept identity.
    w.rig->GetTransform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    w.view->ShowMainMenuPanel();
    w.view->ShowGamePopupPanel("a", "b", 4.0f);
    w.view->ShowTimePanel();
    const engine::Vector3 root = w.rig->uiRoot->Position();
    const engine::Transform* menu = LiveChildren(w.rig->uiRoot).at(0)->GetTransform();
    // The expected local position is the anchor's world position, not zero, while the menu's local
    // rotation stays identity.
    EXPECT_NEAR((menu->LocalPosition() - root).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::Quaternion::Angle(menu->LocalRotation(), engine::Quaternion::identity()), 0.0f, 1e-3f);
    EXPECT_NEAR(menu->LocalScale().x, 0.001f, 1e-7f) << "the template's scale stays";

    w.view->ShowNetworkPanel();
    const engine::Transform* network = LiveChildren(w.rig->uiRoot).back()->GetTransform();
    // Unlike the menu, the network panel takes the anchor's world rotation as its local one.
    EXPECT_NEAR(engine::Quaternion::Angle(network->LocalRotation(), w.rig->uiRoot->Rotation()), 0.0f, 1e-3f);

    // Children come in creation order: the popup was shown before the timer, so index 0 is the
    // popup and index 1 the timer.
    const std::vector<engine::GameObject*> front = LiveChildren(w.rig->frontUiRoot);
    ASSERT_EQ(front.size(), 2u);
    EXPECT_NEAR((front[0]->GetTransform()->LocalPosition() - engine::Vector3{0.0f, -0.06f, 0.0f}).magnitude(), 0.0f, 1e-6f)
        << "a popup hangs a little below the front anchor, where the player looks";
    EXPECT_NEAR((front[1]->GetTransform()->LocalPosition() - engine::Vector3{0.0f, 0.2f, 0.0f}).magnitude(), 0.0f, 1e-6f)
        << "the timer keeps the template's own placement";
}

TEST(GameView, SelfRemovingPanelsAreGoneAfterTheirTime) {
    struct Row {
        const char* name;
        Op show;
        const char* anchor;
        float lifetime;  // seconds
    };
    // The 4 s and 5 s repeat what the Ops above pass in and must change with them. The 2 s of the
    // round points is no argument of ShowRoundPoints, so it is fixed on the other side of that
    // call.
    const std::vector<Row> rows = {
        {"game popup", Popup, "FrontUI", 4.0f},
        {"round points", Points, "SideUiRoot", 2.0f},
        {"scoring board", Scoring, "UiRoot", 5.0f},
        {"winner", Winner, "UiRoot", 5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiWorld w;
        row.show(*w.view);
        // Looked up by name because the table is built before the world that holds the anchor.
        const engine::Transform* anchor = w.rig->GetTransform()->Find(row.anchor);
        // Checks both sides of the deadline: the popup, for example, must still hang there at 3.9
        // s and be gone one step after 4 s.
        w.StepSeconds(row.lifetime - 0.1f);
        EXPECT_EQ(LiveChildren(anchor).size(), 1u);
        w.StepSeconds(0.1f);
        w.Step();
        // Asks for Children() rather than LiveChildren, so a panel that is finished but still
        // attached fails too.
        EXPECT_TRUE(anchor->Children().empty());
    }
}

TEST(GameView, PopupLinesGivenAsNoneKeepTheTemplateAndEmptyOnesClear) {
    struct Row {
        const char* name;
        std::optional<std::string> message, subMessage;
        std::string shownMessage, shownSub;
    };
    const std::vector<Row> rows = {
        {"both given", "Player Ann has joined", "Waiting", "Player Ann has joined", "Waiting"},
        {"empty second line clears it", "Ready", "", "Ready", ""},
        {"none keeps the template's second line", "Ready", std::nullopt, "Ready", "template"},
        {"none keeps the template's first line", std::nullopt, "sub", "template", "sub"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiWorld w;
        // A template whose lines start with a text of their own.
        const engine::Template original = w.world.Templates().Find("GamePopupPanel");
        w.world.Templates().Register("GamePopupPanel", [original](engine::GameObject& root) {
            original.build(root);
            tower::SetPanelText(root, "Message", "template");
            tower::SetPanelText(root, "SubMessage", "template");
        });
        w.view->ShowGamePopupPanel(row.message, row.subMessage, 4.0f);
        const engine::GameObject& panel = *LiveChildren(w.rig->frontUiRoot).at(0);
        EXPECT_EQ(tower::PanelText(panel, "Message"), row.shownMessage);
        EXPECT_EQ(tower::PanelText(panel, "SubMessage"), row.shownSub);
    }
}

TEST(GameView, TheWinningEffectPlaysOnlyWhenThereIsOne) {
    UiWorld w;
    // winningEffect is still unset here: the panel must come up with the winner's name without it.
    w.view->ShowWinnerPopupPanel("Ann", 5.0f);
    const engine::GameObject& panel = *LiveChildren(w.rig->uiRoot).at(0);
    EXPECT_EQ(tower::PanelText(panel, "Frame/Message"), "Ann");

    engine::GameObject* fx = w.world.CreateGameObject("Fireworks");
    auto* effect = fx->AddComponent<engine::ParticleEffect>();
    w.view->winningEffect = effect;
    // Assigning the effect must not start it; the next winner call does.
    EXPECT_FALSE(effect->IsPlaying());
    w.view->ShowWinnerPopupPanel("Bo", 5.0f);
    EXPECT_TRUE(effect->IsPlaying());
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST(GameView, TheTipHangsAtTheRightHandWithItsLineFromThere) {
    UiWorld w;
    w.view->ShowTipPanel();
    const std::vector<engine::GameObject*> tips = LiveChildren(w.rig->rightHand);
    ASSERT_EQ(tips.size(), 1u);
    const auto* hint = tips[0]->GetComponent<tower::HintRender>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->target, w.rig->rightHand);
    EXPECT_EQ(hint->startTransform, w.rig->rightHand);
    w.Step(2);
    EXPECT_TRUE(hint->IsShown());
    // The expectation adds endOffset as it is, without turning it by the hand's rotation.
    EXPECT_NEAR((tips[0]->GetTransform()->Position() - (w.rig->rightHand->Position() + hint->endOffset)).magnitude(), 0.0f,
                1e-4f);
}

}  // namespace
}  // namespace ui_test
