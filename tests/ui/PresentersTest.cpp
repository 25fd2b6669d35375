/*
 * Drives one presenter at a time through its public calls and reads back the text, colour,
 * position or lifetime it leaves in the world. UiWorld supplies the world, the view and the rig
 * whose anchors receive the panels, and time passes through Step and StepSeconds. The tests that
 * run over a table of rows build a new UiWorld for each row, so no panel, language or clock
 * carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "lobby/LobbyMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/ui/UIText.h"
#include "ui/MessagePresenter.h"
#include "ui/PointsPresenter.h"
#include "ui/PromotionPresenter.h"
#include "ui/StatusPopupPresenter.h"
#include "ui/ScoreTextField.h"

namespace ui_test {
namespace {

using TelvarEngine::Localization::Language;

TEST(ScoringPresenter, AloneOutsideScoringTheRobotIsLocalizedWithNoRounds) {
    struct Row {
        Language language;
        std::string robot;
    };
    for (const Row& row : {Row{Language::English, "Robot"}, Row{Language::Chinese, "机器人"}}) {
        SCOPED_TRACE(row.robot);
        UiWorld w;
        ASSERT_TRUE(w.UseLanguage(row.language));
        w.view->ShowScoringPopupPanel(5.0f);
        const engine::GameObject& board = *LiveChildren(w.rig->uiRoot).at(0);
        EXPECT_EQ(tower::PanelText(board, "Frame/Name1"), row.robot);
        EXPECT_EQ(tower::PanelText(board, "Frame/Score1"), "0");
        EXPECT_EQ(tower::PanelText(board, "Frame/Name0"), "") << "no room player, no seat 0";
    }
}

TEST(PointsPresenter, ShowsAPlusAndRisesStraightUpAlongItsParent) {
    UiWorld w;
    w.view->ShowRoundPoints(100);
    const engine::GameObject& panel = *LiveChildren(w.rig->sideUiRoot).at(0);
    EXPECT_EQ(tower::PanelText(panel, "Number"), "+100");
    const engine::Transform* number = panel.GetTransform()->Find("Number");
    w.Step();  // starts
    // The step above already counts as one frame of movement, so the rise is 0.5 s at 100 units a
    // second, 50, plus 100 times one Frame.
    w.StepSeconds(0.5f);
    const engine::Vector3 p = number->LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_NEAR(p.y, 50.0f + 100.0f * UiWorld::Frame, 1e-3f) << "100 local units a second from the first frame";
}

TEST(ScoreTextField, TheSignPicksFormatAndColourAndTheFieldFacesTheCamera) {
    struct Row {
        int value;
        std::string text;
        bool negative;
    };
    // Zero takes the positive side, with its plus sign and colour. The minus in "-5 pts" comes
    // from the number itself, as the format set below is only "{0} pts"; the positive format is
    // left at its default.
    const std::vector<Row> rows = {{-5, "-5 pts", true}, {0, "+0", false}, {12, "+12", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        UiWorld w;
        engine::GameObject* eye = w.world.CreateGameObject("Eye");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        // The turn of 40 degrees matters: a field that kept its default rotation would be 40
        // degrees off and miss the 0.1 degree tolerance below.
        eye->GetTransform()->SetRotation(engine::Quaternion::Euler(0.0f, 40.0f, 0.0f));
        engine::GameObject* object = w.world.CreateGameObject("Score");
        object->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
        auto* field = object->AddComponent<tower::ScoreTextField>();
        // The text mesh is wired by hand and has to be in place before SetValue, which writes its
        // text and colour straight away: both are checked before any step.
        field->_textField = object->AddComponent<engine::TextMesh>();
        field->negativeScore.format = "{0} pts";
        field->SetValue(row.value);
        EXPECT_EQ(field->_textField->text, row.text);
        const engine::Color expected = row.negative ? field->negativeScore.color : field->positiveScore.color;
        EXPECT_EQ(field->_textField->color, expected);
        EXPECT_NEAR(engine::Quaternion::Angle(object->GetTransform()->Rotation(), eye->GetTransform()->Rotation()), 0.0f,
                    0.1f);
        // The 64 frames make up about one second, in which the field climbs from y 2 to y 3.
        w.Step(64);
        EXPECT_NEAR(object->GetTransform()->Position().y, 3.0f, 0.02f) << "a metre a second";
    }
}

TEST(MessagePresenter, LoginFailureShowsUntilTheLobbyKnowsAnAccount) {
    UiWorld w;
    ASSERT_TRUE(w.UseLanguage(Language::English));
    engine::GameObject* services = w.world.CreateGameObject("Services");
    auto* lobby = services->AddComponent<tower::LobbyMgr>();
    lobby->SetEnabled(false);  // no bootstrap against a backend here
    engine::GameObject* line = w.world.CreateGameObject("Status");
    auto* text = line->AddComponent<engine::UIText>();
    line->AddComponent<tower::MessagePresenter>();
    w.Step();
    // The expected words come from the localization store, so rewording the entry does not break
    // the test. A missing key throws at value().
    const std::string failed = TelvarEngine::Localization::VEKLocalization::GetValueOf(w.world, "LoginFailed").value();
    EXPECT_FALSE(failed.empty());
    EXPECT_EQ(text->text, failed);
    // The list is filled directly and no lobby event is raised, so the cleared text after one step
    // shows that the presenter looks at the lobby by itself.
    lobby->accountsInfo.accounts = {"7"};
    w.Step();
    EXPECT_EQ(text->text, "");
}

TEST(StatusPopupPresenter, OneLineNoneKeepsTheTextAndThePopupRemovesItself) {
    struct Row {
        const char* name;
        std::optional<std::string> message;
        std::string shown;
    };
    // An empty string and no message are different cases: the first wipes "old", the second leaves
    // it on show.
    const std::vector<Row> rows = {{"a message", "Saved", "Saved"}, {"empty clears", "", ""}, {"none keeps", std::nullopt, "old"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiWorld w;
        engine::GameObject* popup = w.world.CreateGameObject("StatusPopup");
        auto* presenter = popup->AddComponent<tower::StatusPopupPresenter>();
        presenter->_message = popup->AddComponent<engine::UIText>("old");
        presenter->UpdateMessage(row.message, 1.0f);
        EXPECT_EQ(presenter->_message->text, row.shown);
        // The Ref turns false once the popup is destroyed, whereas the raw pointer must not be
        // used after that. With a lifetime of 1 s it still holds at 0.9 s and is false by 1.1 s.
        const engine::Ref<engine::GameObject> ref(popup);
        w.StepSeconds(0.9f);
        EXPECT_TRUE(ref);
        w.StepSeconds(0.2f);
        EXPECT_FALSE(ref);
    }
}

TEST(PromotionPresenter, ShowsTheFirstPromotionAndIgnoresNone) {
    UiWorld w;
    engine::GameObject* panel = w.world.CreateGameObject("Promotion");
    auto* title = panel->AddComponent<engine::UIText>("title");
    // The title sits on the panel itself and the message on a child named "Message"; the presenter
    // is given neither and has to find both.
    auto* message = w.world.CreateGameObject("Message", panel->GetTransform())->AddComponent<engine::UIText>("message");
    auto* presenter = panel->AddComponent<tower::PromotionPresenter>();
    w.Step();
    const std::vector<tower::Promotion> none;
    // An empty list, a null list and a null promotion are three separate paths, and each must
    // leave both texts as they were.
    presenter->OnGetPromotions(&none);
    presenter->OnGetPromotions(nullptr);
    presenter->OnGetPromotion(nullptr);
    EXPECT_EQ(title->text, "title");
    EXPECT_EQ(message->text, "message");
    std::vector<tower::Promotion> promotions(2);
    promotions[0].title = "Spring cup";
    promotions[0].message = "Double points all week";
    promotions[1].title = "Later";
    presenter->OnGetPromotions(&promotions);
    EXPECT_EQ(title->text, "Spring cup");
    EXPECT_EQ(message->text, "Double points all week");
    // This promotion has no message, so the text of the one before it must be cleared and not left
    // under the new title.
    presenter->OnGetPromotion(&promotions[1]);
    EXPECT_EQ(title->text, "Later");
    EXPECT_EQ(message->text, "");
}

}  // namespace
}  // namespace ui_test
