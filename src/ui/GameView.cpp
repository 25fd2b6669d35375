/*
 * Shows and removes the game's panels on anchors that belong to the current player. Each Show
 * method looks up its anchor, gives up quietly if there is none, clears old panels where they must
 * not pile up, and instantiates a template under the anchor. Where a panel has a presenter, the
 * method then hands it the text, score or display time. The view keeps no list of open panels: the
 * Clear methods find them again among the anchors' children.
 */
#include "GameView.h"

#include <functional>

#include "GamePopupPresenter.h"
#include "PointsPresenter.h"
#include "ScoringPresenter.h"
#include "WinnerPresenter.h"
#include "game/GameModel.h"
#include "game/IPlayer.h"
#include "platform/engine/core/SceneInstances.h"
#include "interaction/HintRender.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/ParticleEffect.h"

namespace tower {

namespace {

// Looked up on each call instead of cached, so anchors follow a change of current player. Null
// without a game model or a current player, which the anchor getters pass on as a null anchor.
const IPlayer* Rig(const engine::World& world) {
    const GameModel* model = GameModel::Instance(world);
    return model ? model->CurrentPlayer() : nullptr;
}

void DestroyChildren(engine::World& world, const engine::Transform* anchor,
                     const std::function<bool(const engine::GameObject&)>& which) {
    if (!anchor) return;
    for (engine::Transform* child : anchor->Children()) {
        engine::GameObject* object = child->GetGameObject();
        // Skips children already marked for destruction but still listed under the anchor, so
        // clearing twice in a row does not destroy them again.
        if (!object->IsDestroyPending() && which(*object)) world.Destroy(object);
    }
}

// Passes a null panel through as a null presenter, so callers need one test for both a failed
// instantiation and a template without the presenter.
template <class Presenter>
Presenter* PresenterOf(engine::GameObject* panel) {
    return panel ? panel->GetComponentInChildren<Presenter>(true) : nullptr;
}

}  // namespace

GameView* GameView::Instance(const engine::World& world) { return engine::SceneInstances::Get<GameView>(world); }

void GameView::Awake() { engine::SceneInstances::Register(this); }

engine::Transform* GameView::UIRoot() const {
    const IPlayer* rig = Rig(GetWorld());
    return rig ? rig->UiRoot() : nullptr;
}
engine::Transform* GameView::UIRootLeft() const {
    const IPlayer* rig = Rig(GetWorld());
    return rig ? rig->UiRootLeft() : nullptr;
}
engine::Transform* GameView::UIRootRight() const {
    const IPlayer* rig = Rig(GetWorld());
    return rig ? rig->UiRootRight() : nullptr;
}
engine::Transform* GameView::FrontUIRoot() const {
    const IPlayer* rig = Rig(GetWorld());
    return rig ? rig->FrontUiRoot() : nullptr;
}
engine::Transform* GameView::SideUIRoot() const {
    const IPlayer* rig = Rig(GetWorld());
    return rig ? rig->SideUiRoot() : nullptr;
}
engine::Transform* GameView::RightHandAnchor() const {
    const IPlayer* rig = Rig(GetWorld());
    return rig ? rig->RightHandAnchor() : nullptr;
}

// Created in world space, then attached keeping its local pose: the pose it was created with
// becomes its pose relative to the anchor.
engine::GameObject* GameView::Place(const std::string& templateName, engine::Transform* anchor, engine::Vector3 position,
                                    const engine::Quaternion& rotation) {
    engine::GameObject* panel = GetWorld().Instantiate(templateName, position, rotation);
    // Callers pass the anchor's world position, which becomes an offset here: under an unrotated,
    // unscaled anchor at (0, 1, 2) the panel lands at (0, 2, 4) in the world. Passing true, or a
    // zero position, would move the panels.
    if (panel) panel->GetTransform()->SetParent(anchor, false);
    return panel;
}

engine::GameObject* GameView::PlaceAsTemplate(const std::string& templateName, engine::Transform* anchor) {
    engine::GameObject* panel = GetWorld().Instantiate(templateName);
    // Here the template's own pose becomes the offset from the anchor, so the placement is tuned
    // in the template.
    if (panel) panel->GetTransform()->SetParent(anchor, false);
    return panel;
}

void GameView::ShowMainMenuPanel() {
    engine::Transform* root = UIRoot();
    if (!root) return;
    // Clearing has to come before placing, because ClearUIRoot destroys all children of the three
    // roots and would take the new panels too. Only the main root is required; a missing left or
    // right root just drops its own panel.
    ClearUIRoot();
    ClearTimePanel();
    Place(_MainMenuPanel, root, root->Position(), engine::Quaternion::identity());
    if (engine::Transform* left = UIRootLeft()) Place(_UserProfilePanel, left, left->Position(), engine::Quaternion::identity());
    if (engine::Transform* right = UIRootRight()) {
        Place(_leaderBoardPanel, right, right->Position(), engine::Quaternion::identity());
    }
}

void GameView::ShowNetworkPanel() {
    engine::Transform* root = UIRoot();
    if (!root) return;
    // Also removes the profile and leaderboard panels beside the main menu, but leaves a time
    // panel in place.
    ClearUIRoot();
    Place(_networkPanel, root, root->Position(), root->Rotation());
}

void GameView::ShowScoringPopupPanel(float selfDestroyTime) {
    engine::Transform* root = UIRoot();
    if (!root) return;
    ClearUIRoot();
    engine::GameObject* panel = Place(_scoringPanel, root, root->Position(), root->Rotation());
    if (ScoringPresenter* presenter = PresenterOf<ScoringPresenter>(panel)) presenter->UpdateScore(selfDestroyTime);
}

void GameView::ShowWinnerPopupPanel(const std::string& message, float selfDestroyTime) {
    engine::Transform* root = UIRoot();
    if (!root) return;
    ClearUIRoot();
    engine::GameObject* panel = Place(_winnerPanel, root, root->Position(), root->Rotation());
    if (WinnerPresenter* presenter = PresenterOf<WinnerPresenter>(panel)) presenter->UpdateWinner(message, selfDestroyTime);
    // Plays even if the panel or its presenter could not be made, but not when the UI root is
    // missing.
    if (winningEffect) winningEffect->Play();
}

void GameView::ShowGamePopupPanel(const std::optional<std::string>& message, const std::optional<std::string>& subMessage,
                                  float selfDestroyTime) {
    engine::Transform* front = FrontUIRoot();
    if (!front) return;
    // Nothing is cleared first, so popups can overlap, and a time panel on the same anchor stays.
    engine::GameObject* panel = PlaceAsTemplate(_gamePopupPanel, front);
    if (GamePopupPresenter* presenter = PresenterOf<GamePopupPresenter>(panel)) {
        presenter->UpdateMessage(message, subMessage, selfDestroyTime);
    }
}

void GameView::ShowTimePanel() {
    engine::Transform* front = FrontUIRoot();
    if (!front) return;
    // Removes the previous time panel, so repeated calls do not stack them.
    ClearTimePanel();
    PlaceAsTemplate(_timePopupPanel, front);
}

void GameView::ShowRoundPoints(int roundPoints) {
    engine::Transform* side = SideUIRoot();
    if (!side) return;
    // Earlier points are not removed, so quick successive rounds can show several at once.
    engine::GameObject* panel = PlaceAsTemplate(_scorePoints, side);
    if (PointsPresenter* presenter = PresenterOf<PointsPresenter>(panel)) presenter->ShowNumber(roundPoints, 2.0f);
}

void GameView::ShowTipPanel() {
    engine::Transform* hand = RightHandAnchor();
    if (!hand) return;
    CLearTipPanel();
    engine::GameObject* tip = Place(_tipPanel, hand, hand->Position(), hand->Rotation());
    // HintRender is expected on the tip's top object, not on a child. It is also the mark by which
    // CLearTipPanel recognises a tip, so a template without it would not be removed there.
    if (HintRender* hint = tip ? tip->GetComponent<HintRender>() : nullptr) {
        hint->target = hand;
        hint->startTransform = hand;
    }
}

// Empties the main, right and left roots whatever they hold. Panels on the front, side and hand
// anchors are untouched.
void GameView::ClearUIRoot() {
    const auto all = [](const engine::GameObject&) { return true; };
    DestroyChildren(GetWorld(), UIRoot(), all);
    DestroyChildren(GetWorld(), UIRootRight(), all);
    DestroyChildren(GetWorld(), UIRootLeft(), all);
}

void GameView::ClearTimePanel() {
    DestroyChildren(GetWorld(), FrontUIRoot(), [](const engine::GameObject& o) {
        // Matches part of the object name, because popups share this anchor and must survive. A
        // time panel whose name lacks "TimePanel" would not be found and would stay.
        return o.Name().find("TimePanel") != std::string::npos;
    });
}

void GameView::CLearTipPanel() {
    DestroyChildren(GetWorld(), RightHandAnchor(), [](const engine::GameObject& o) {
        return o.GetComponent<HintRender>() != nullptr;
    });
}

}  // namespace tower
