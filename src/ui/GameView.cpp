#include "GameView.h"

#include "game/GameModel.h"
#include "game/IPlayer.h"
#include "game/SceneInstances.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/engine/ui/UIText.h"

#include <functional>

namespace tower {

namespace {

IPlayer* Rig(const engine::World& world) {
    const GameModel* model = GameModel::Instance(world);
    return model ? model->CurrentPlayer() : nullptr;
}

void DestroyChildren(engine::World& world, engine::Transform* anchor, const std::function<bool(engine::GameObject&)>& which) {
    if (!anchor) return;
    for (engine::Transform* child : anchor->Children()) {
        engine::GameObject* object = child->GetGameObject();
        if (!object->IsDestroyPending() && which(*object)) world.Destroy(object);
    }
}

}  // namespace

bool SetPanelText(engine::GameObject& panel, const std::string& child, const std::string& text) {
    engine::Transform* t = panel.GetTransform()->Find(child);
    engine::UIText* element = t ? t->GetGameObject()->GetComponent<engine::UIText>() : nullptr;
    if (!element) return false;
    element->text = text;
    return true;
}

std::string PanelText(const engine::GameObject& panel, const std::string& child) {
    const engine::Transform* t = panel.GetTransform()->Find(child);
    const engine::UIText* element = t ? t->GetGameObject()->GetComponent<engine::UIText>() : nullptr;
    return element ? element->text : std::string();
}

GameView* GameView::Instance(const engine::World& world) { return SceneInstances::Get<GameView>(world); }

void GameView::Awake() { SceneInstances::Register(this); }

engine::Transform* GameView::UIRoot() const { return Rig(GetWorld()) ? Rig(GetWorld())->UiRoot() : nullptr; }
engine::Transform* GameView::UIRootLeft() const { return Rig(GetWorld()) ? Rig(GetWorld())->UiRootLeft() : nullptr; }
engine::Transform* GameView::UIRootRight() const { return Rig(GetWorld()) ? Rig(GetWorld())->UiRootRight() : nullptr; }
engine::Transform* GameView::FrontUIRoot() const { return Rig(GetWorld()) ? Rig(GetWorld())->FrontUiRoot() : nullptr; }
engine::Transform* GameView::SideUIRoot() const { return Rig(GetWorld()) ? Rig(GetWorld())->SideUiRoot() : nullptr; }
engine::Transform* GameView::RightHandAnchor() const {
    return Rig(GetWorld()) ? Rig(GetWorld())->RightHandAnchor() : nullptr;
}

engine::GameObject* GameView::Place(const std::string& templateName, engine::Transform* anchor, engine::Vector3 position,
                                    const engine::Quaternion& rotation, bool templatePlacement) {
    if (!anchor) return nullptr;
    engine::GameObject* panel = templatePlacement ? GetWorld().Instantiate(templateName)
                                                  : GetWorld().Instantiate(templateName, position, rotation);
    if (panel) panel->GetTransform()->SetParent(anchor, false);
    return panel;
}

void GameView::ShowMainMenuPanel() {
    engine::Transform* root = UIRoot();
    if (!root) return;
    ClearUIRoot();
    ClearTimePanel();
    Place(_MainMenuPanel, root, root->Position(), engine::Quaternion::identity(), false);
    if (engine::Transform* left = UIRootLeft()) Place(_UserProfilePanel, left, left->Position(), engine::Quaternion::identity(), false);
    if (engine::Transform* right = UIRootRight()) {
        Place(_leaderBoardPanel, right, right->Position(), engine::Quaternion::identity(), false);
    }
}

void GameView::ShowNetworkPanel() {
    engine::Transform* root = UIRoot();
    if (!root) return;
    ClearUIRoot();
    Place(_networkPanel, root, root->Position(), root->Rotation(), false);
}

void GameView::ShowScoringPopupPanel(float selfDestroyTime) {
    engine::Transform* root = UIRoot();
    if (!root) return;
    ClearUIRoot();
    if (engine::GameObject* panel = Place(_scoringPanel, root, root->Position(), root->Rotation(), false)) {
        GetWorld().Destroy(panel, selfDestroyTime);
    }
}

void GameView::ShowWinnerPopupPanel(const std::string& message, float selfDestroyTime) {
    engine::Transform* root = UIRoot();
    if (!root) return;
    ClearUIRoot();
    if (engine::GameObject* panel = Place(_winnerPanel, root, root->Position(), root->Rotation(), false)) {
        SetPanelText(*panel, "Message", message);
        GetWorld().Destroy(panel, selfDestroyTime);
    }
}

void GameView::ShowGamePopupPanel(const std::string& message, const std::string& subMessage, float selfDestroyTime) {
    engine::Transform* front = FrontUIRoot();
    engine::Transform* root = UIRoot();
    if (!front || !root) return;
    if (engine::GameObject* panel = Place(_gamePopupPanel, front, root->Position(), engine::Quaternion::identity(), false)) {
        SetPanelText(*panel, "Message", message);
        SetPanelText(*panel, "SubMessage", subMessage);
        GetWorld().Destroy(panel, selfDestroyTime);
    }
}

void GameView::ShowTimePanel() {
    engine::Transform* front = FrontUIRoot();
    if (!front) return;
    ClearTimePanel();
    Place(_timePopupPanel, front, {}, engine::Quaternion::identity(), true);
}

void GameView::ShowRoundPoints(int roundPoints) {
    engine::Transform* side = SideUIRoot();
    if (!side) return;
    if (engine::GameObject* panel = Place(_scorePoints, side, {}, engine::Quaternion::identity(), true)) {
        SetPanelText(*panel, "Number", std::to_string(roundPoints));
        GetWorld().Destroy(panel, 2.0f);
    }
}

void GameView::ShowTipPanel() {
    engine::Transform* hand = RightHandAnchor();
    if (!hand) return;
    CLearTipPanel();
    Place(_tipPanel, hand, hand->Position(), hand->Rotation(), false);
}

void GameView::ClearUIRoot() {
    const auto all = [](engine::GameObject&) { return true; };
    DestroyChildren(GetWorld(), UIRoot(), all);
    DestroyChildren(GetWorld(), UIRootRight(), all);
    DestroyChildren(GetWorld(), UIRootLeft(), all);
}

void GameView::ClearTimePanel() {
    DestroyChildren(GetWorld(), FrontUIRoot(), [](engine::GameObject& o) {
        return o.Name().find("TimePanel") != std::string::npos;
    });
}

void GameView::DestoryTimePanel() {
    DestroyChildren(GetWorld(), FrontUIRoot(), [](engine::GameObject&) { return true; });
}

void GameView::CLearTipPanel() {
    const std::string tip = _tipPanel;
    DestroyChildren(GetWorld(), RightHandAnchor(), [tip](engine::GameObject& o) { return o.Name() == tip; });
}

}  // namespace tower
