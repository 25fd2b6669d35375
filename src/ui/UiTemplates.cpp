/*
 * Builds the game's panels in code and registers each builder by name in the world's template
 * registry. A builder fills the object it is given: it makes a canvas, adds a presenter where the
 * content changes, places frames and labels, and hands the presenter references to the labels it
 * is to write. Rows and seats are appended from 0 up, so their order in the presenter's lists
 * matches their place on the panel. Panels around the seated player are placed through their frame
 * in millimetres, while the popup, the timer and the floating points move their root in metres.
 */
#include "UiTemplates.h"

#include <string>

#include "GamePopupPresenter.h"
#include "LeaderBoardPresenter.h"
#include "MatchResultPresenter.h"
#include "MenuTemplates.h"
#include "MessagePresenter.h"
#include "PanelBuilder.h"
#include "PointsPresenter.h"
#include "ScoringPresenter.h"
#include "UserProfilePresenter.h"
#include "WinnerPresenter.h"
#include "game/GameTimer.h"
#include "interaction/HintRender.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

namespace {

using engine::TextAnchor;
using panels::Frame;
using panels::Label;

// A name or a figure: one line, drawn smaller when it is longer than its place.
engine::UIText& FittedLabel(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                            engine::Vector2 size, float fontSize, engine::TextAnchor alignment,
                            engine::Color color = panels::Ink) {
    // The text stays empty until a presenter writes it, so its length is not known here and the
    // font size is only the largest it is drawn at.
    engine::UIText& label = Label(parent, name, position, size, fontSize, alignment, color);
    label.shrinkToFit = true;
    return label;
}
using panels::LocalizedLabel;

// Panels around a seated player, in millimetres from the rig: the central one straight ahead,
// the profile and the leaderboard to either side, turned towards the player.
constexpr engine::Vector3 Centre{0.0f, 1350.0f, 750.0f};
// A side frame is 520 wide and turned by 15 degrees, so its inner edge lies at 680 - 260 *
// cos(15°), about 429, clear of the widest central frame, which is 720 wide and ends at 360.
constexpr engine::Vector3 LeftSide{-680.0f, 1420.0f, 700.0f};
constexpr engine::Vector3 RightSide{680.0f, 1420.0f, 700.0f};
// Used negated for the left panel and as it is for the right one; swapping the signs would turn
// both away from the player.
constexpr float SideYaw = 15.0f;

void MainMenuPanel(engine::GameObject& root) {
    panels::MakeCanvas(root);
    engine::GameObject& frame = Frame(root, "Frame", Centre, 0.0f, {720, 440});
    // The first string names the element and the second is the text key; they are separate even
    // where they are equal, as in the two intros below.
    LocalizedLabel(frame, "Title", "HelloWorld", {0, 170}, {660, 56}, 40, TextAnchor::MiddleCenter, panels::Accent);
    LocalizedLabel(frame, "PlayIntro", "PlayIntro", {0, 70}, {640, 110}, 24, TextAnchor::UpperLeft);
    LocalizedLabel(frame, "ScoreIntro", "ScoreIntro", {0, -50}, {640, 90}, 24, TextAnchor::UpperLeft, panels::Muted);
    engine::UIText& status = Label(frame, "LoginStatus", {0, -180}, {640, 40}, 22, TextAnchor::MiddleCenter,
                                   engine::Color{1.0f, 0.45f, 0.4f, 1.0f});
    // The presenter looks for its text on its own object at start, so it has to sit on the label
    // and not on the panel's root.
    status.GetGameObject()->AddComponent<MessagePresenter>();
}

void UserProfilePanel(engine::GameObject& root) {
    panels::MakeCanvas(root);
    auto* presenter = root.AddComponent<UserProfilePresenter>();
    engine::GameObject& frame = Frame(root, "Frame", LeftSide, -SideYaw, {520, 440});
    LocalizedLabel(frame, "Title", "UserProfile", {0, 180}, {480, 50}, 34, TextAnchor::MiddleCenter, panels::Accent);
    // Column heads, so the figures say what they count; every column keeps clear of the frame's edge.
    LocalizedLabel(frame, "PointsHead", "ProfilePoints", {90, 130}, {130, 30}, 18, TextAnchor::MiddleRight, panels::Muted);
    // From centre and width, names span -237 to 13, points 25 to 155 and medals 176 to 236, inside
    // the frame's 260. This head is wider than its figures but ends at the same 236, so the
    // right-aligned texts line up.
    LocalizedLabel(frame, "MedalsHead", "ProfileMedals", {196, 130}, {80, 30}, 18, TextAnchor::MiddleRight, panels::Muted);
    constexpr int Rows = 4;
    for (int row = 0; row < Rows; ++row) {
        // The four rows are centred at 85, 15, -55 and -125; the last, 40 high, ends at -145, well
        // above the frame's lower edge at -220.
        const float y = 85.0f - static_cast<float>(row) * 70.0f;
        const std::string name = std::to_string(row);
        // The three lists grow together, so one index addresses the same row in each.
        presenter->_idFields.push_back(&FittedLabel(frame, "Name" + name, {-112, y}, {250, 40}, 26, TextAnchor::MiddleLeft));
        presenter->_scoreFields.push_back(
            &FittedLabel(frame, "Score" + name, {90, y}, {130, 40}, 26, TextAnchor::MiddleRight, panels::Accent));
        presenter->_medalFields.push_back(
            &FittedLabel(frame, "Medals" + name, {206, y}, {60, 40}, 22, TextAnchor::MiddleRight, panels::Muted));
    }
}

void LeaderBoardPanel(engine::GameObject& root) {
    panels::MakeCanvas(root);
    auto* presenter = root.AddComponent<LeaderBoardPresenter>();
    engine::GameObject& frame = Frame(root, "Frame", RightSide, SideYaw, {520, 560});
    LocalizedLabel(frame, "Title", "LeaderBoard", {0, 240}, {480, 50}, 34, TextAnchor::MiddleCenter, panels::Accent);
    for (int row = 0; row < LeaderBoardPresenter::MaxRows; ++row) {
        // Rows are 36 high and 44 apart. The frame's lower edge at -280 leaves room for ten: row 9
        // is centred at -221 and ends at -239, while an eleventh would end at -283. A larger
        // MaxRows needs a taller frame or a smaller step.
        const float y = 175.0f - static_cast<float>(row) * 44.0f;
        const std::string name = std::to_string(row);
        // Ranks are fixed when the panel is built, row 0 reading "1"; the presenter gets only the
        // names and scores.
        Label(frame, "Rank" + name, {-215, y}, {40, 36}, 22, TextAnchor::MiddleRight, panels::Muted,
              std::to_string(row + 1));
        presenter->_idFields.push_back(&FittedLabel(frame, "Name" + name, {-40, y}, {300, 36}, 24, TextAnchor::MiddleLeft));
        presenter->_scoreFields.push_back(
            &FittedLabel(frame, "Score" + name, {170, y}, {130, 36}, 24, TextAnchor::MiddleRight, panels::Accent));
    }
}

void NetworkPanel(engine::GameObject& root) {
    panels::MakeCanvas(root);
    engine::GameObject& frame = Frame(root, "Frame", Centre, 0.0f, {560, 160});
    // No presenter is needed, since the localized label follows the language by itself.
    LocalizedLabel(frame, "Message", "Connecting", {0, 0}, {520, 60}, 36, TextAnchor::MiddleCenter);
}

void ScoringPanel(engine::GameObject& root) {
    panels::MakeCanvas(root);
    auto* presenter = root.AddComponent<ScoringPresenter>();
    engine::GameObject& frame = Frame(root, "Frame", Centre, 0.0f, {720, 300}, panels::SolidBackdrop);
    LocalizedLabel(frame, "Title", "ScoreIntro", {0, 105}, {660, 70}, 22, TextAnchor::MiddleCenter, panels::Muted);
    // Seat 0 is on the left and seat 1 on the right. ScoringPresenter indexes both lists by seat
    // number, so the order of appending is the seat order.
    for (int seat = 0; seat < 2; ++seat) {
        const float x = seat == 0 ? -180.0f : 180.0f;
        const std::string name = std::to_string(seat);
        presenter->_idFields.push_back(&FittedLabel(frame, "Name" + name, {x, 20}, {320, 50}, 32, TextAnchor::MiddleCenter));
        presenter->_scoreFields.push_back(
            &Label(frame, "Score" + name, {x, -70}, {320, 90}, 72, TextAnchor::MiddleCenter, panels::Accent));
    }
    Label(frame, "Versus", {0, -70}, {60, 60}, 36, TextAnchor::MiddleCenter, panels::Muted, ":");
}

// The result of the match: the winner, the final round score, the points and the bonus.
void WinnerPanel(engine::GameObject& root) {
    panels::MakeCanvas(root);
    auto* presenter = root.AddComponent<WinnerPresenter>();
    // Two presenters share the root, each with its own fields: the winner's line goes to the
    // first, the score, points and bonus to this one.
    auto* result = root.AddComponent<MatchResultPresenter>();
    engine::GameObject& frame = Frame(root, "Frame", Centre, 0.0f, {640, 360}, panels::SolidBackdrop);
    Label(frame, "Trophy", {0, 130}, {600, 60}, 48, TextAnchor::MiddleCenter, panels::Accent, "\u2605 \u2605 \u2605");
    presenter->_winnerField = &FittedLabel(frame, "Message", {0, 55}, {600, 80}, 52, TextAnchor::MiddleCenter);
    result->_scoreField = &Label(frame, "Score", {0, -35}, {600, 50}, 32, TextAnchor::MiddleCenter, panels::Accent);
    result->_pointsField = &Label(frame, "Points", {0, -95}, {600, 40}, 26, TextAnchor::MiddleCenter);
    result->_bonusField = &Label(frame, "Bonus", {0, -140}, {600, 40}, 24, TextAnchor::MiddleCenter, panels::Muted);
}

// Popups and the timer hang under the head-locked front anchor.
void GamePopupPanel(engine::GameObject& root) {
    panels::MakeCanvas(root);
    // A little below the middle of the view: read where the player looks, under the timer.
    root.GetTransform()->SetLocalPosition({0.0f, -0.06f, 0.0f});
    auto* presenter = root.AddComponent<GamePopupPresenter>();
    // Centred at -40 and 150 high, the frame spans 35 to -115 and so backs both lines, although
    // they are its siblings: the message spans 25 to -45 and the second line -55 to -105. Moving a
    // line means checking it against these edges.
    Frame(root, "Frame", {0, -40, 0}, 0.0f, {520, 150});
    // The lines sit on the panel itself, where log and trace readers look for them.
    presenter->_message = &Label(root, "Message", {0, -10}, {490, 70}, 26, TextAnchor::MiddleCenter);
    presenter->_subMessage = &Label(root, "SubMessage", {0, -80}, {490, 50}, 22, TextAnchor::MiddleCenter, panels::Muted);
}

void TimePanel(engine::GameObject& root, float countDownTime) {
    panels::MakeCanvas(root);
    // In metres, unlike the positions below the root. At 200 mm up, the timer's lower edge is at
    // 155 mm, clear of the popup, whose upper edge is at -60 + 35 = -25 mm under the same anchor.
    root.GetTransform()->SetLocalPosition({0.0f, 0.2f, 0.0f});
    engine::GameObject& frame = Frame(root, "Frame", {0, 0, 0}, 0.0f, {220, 90});
    LocalizedLabel(frame, "Title", "LeftTime", {0, 25}, {200, 30}, 20, TextAnchor::MiddleCenter, panels::Muted);
    engine::UIText& left = Label(frame, "LeftTime", {0, -15}, {200, 50}, 40, TextAnchor::MiddleCenter, panels::Accent);
    engine::GameObject& timer = *left.GetGameObject();
    // The audio source and the timer share the label's own object; the source is added first, so
    // it is already there when the timer arrives.
    timer.AddComponent<engine::AudioSource>();
    timer.AddComponent<GameTimer>()->countDownTime = countDownTime;
    // Drawn in the frame the turn begins, before the timer's first update.
    left.text = GameTimer::ClockText(countDownTime);
}

// A tip panel above the right hand, joined to it by a curved line.
void TipPanel(engine::GameObject& root) {
    auto* hint = root.AddComponent<HintRender>();
    hint->endOffset = {0.0f, 0.12f, 0.08f};
    hint->onFirst = true;
    auto* line = root.GetWorld().CreateGameObject("Line", root.GetTransform())->AddComponent<engine::LineRenderer>();
    line->startWidth = 0.004f;
    line->endWidth = 0.002f;
    line->startColor = panels::Accent;
    line->endColor = panels::Ink;
    // The canvas is a child here and not the root, which keeps its millimetre scale off the hint
    // and the line, whose offset and widths are given in metres.
    engine::GameObject& canvas = *root.GetWorld().CreateGameObject("Canvas", root.GetTransform());
    panels::MakeCanvas(canvas);
    engine::GameObject& frame = Frame(canvas, "Frame", {0, 0, 0}, 0.0f, {240, 70});
    LocalizedLabel(frame, "Message", "PressTrigger", {0, 0}, {225, 60}, 18, TextAnchor::MiddleCenter, panels::Ink);
}

void ScorePoints(engine::GameObject& root) {
    panels::MakeCanvas(root);
    // Beside the scoring board's lower right corner: it rises 0.2 m while it shows, and stays
    // level with the board.
    root.GetTransform()->SetLocalPosition({0.52f, 1.25f, 0.75f});
    // The label is 240 wide, so from 0.52 m its left edge is at 0.40 m, just outside the scoring
    // board's right edge at 0.36 m.
    engine::UIText& number = Label(root, "Number", {0, 0}, {240, 90}, 72, TextAnchor::MiddleCenter,
                                   engine::Color{0.35f, 1.0f, 0.45f, 1.0f});
    number.GetGameObject()->AddComponent<PointsPresenter>();
}

}  // namespace

// The names are plain strings that the compiler does not check, so a change here has to be matched
// wherever a panel is created by name.
void RegisterUiTemplates(engine::World& world, const UiTemplateDef& def) {
    engine::TemplateRegistry& templates = world.Templates();
    templates.Register("MainMenuPanel", MainMenuPanel);
    templates.Register("UserProfilePanel", UserProfilePanel);
    templates.Register("LeaderBoardPanel", LeaderBoardPanel);
    templates.Register("NetworkPanel", NetworkPanel);
    templates.Register("ScoringPanel", ScoringPanel);
    templates.Register("WinnerPanel", WinnerPanel);
    templates.Register("GamePopupPanel", GamePopupPanel);
    // The time is copied into the lambda because `def` is only a reference and may be gone by the
    // time the builder runs. A later change to the definition therefore does not reach panels made
    // from this template.
    templates.Register("TimePanel", [countDown = def.countDownTime](engine::GameObject& root) { TimePanel(root, countDown); });
    templates.Register("TipPanel", TipPanel);
    templates.Register("ScorePoints", ScorePoints);
    // Brings in the menu pages as well, so one call registers the whole interface.
    RegisterMenuTemplates(world);
}

}  // namespace tower
