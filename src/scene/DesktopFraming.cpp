#include "DesktopFraming.h"

#include <algorithm>
#include <cmath>

#include "DesktopPointer.h"
#include "EditMode.h"
#include "MainScene.h"
#include "framework/Toast.h"
#include "game/TurnMgr.h"
#include "platform/rooms/Client.h"
#include "game/BaseGameState.h"
#include "game/GameModel.h"
#include "game/GameText.h"
#include "game/IPlayer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/shell/OrbitCamera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UIElement.h"
#include "platform/engine/ui/UIImage.h"
#include "platform/xr/ScriptedHeadset.h"
#include "interaction/HintRender.h"
#include "localization/LocalizedString.h"
#include "ui/MenuBar.h"

namespace tower {

namespace {

constexpr float MenuPitch = 8.0f;    // degrees down
constexpr float MatchPitch = 24.0f;  // degrees down
constexpr float LegendSize = 0.0056f;  // metres at the legend's 0.2 m from the eye, on a 16:9 window
constexpr float WideAspect = 16.0f / 9.0f;
constexpr float ResultShare = 0.7f;

void AddCornersBelow(const engine::Transform* root, std::vector<engine::Vector3>& out) {
    if (!root || !root->GetGameObject()->ActiveInHierarchy()) return;
    for (const engine::UIElement* element : root->GetGameObject()->GetComponentsInChildren<engine::UIElement>()) {
        if (!element->Enabled() || element->size.x <= 0.0f || element->size.y <= 0.0f) continue;
        engine::Vector3 corners[4];
        element->WorldCorners(corners);
        out.insert(out.end(), std::begin(corners), std::end(corners));
    }
}

engine::Vector3 CentreOf(const std::vector<engine::Vector3>& points) {
    engine::Bounds bounds(points.front(), engine::Vector3::zero());
    for (const engine::Vector3& p : points) bounds.Encapsulate(p);
    return bounds.center;
}

std::string StateName(const engine::World& world) {
    const GameModel* model = GameModel::Instance(world);
    const BaseGameState* state = model ? model->ActiveGameState() : nullptr;
    return state ? state->ToString() : "";
}

}  // namespace

float DesktopFraming::FitDistance(const std::vector<engine::Vector3>& points, engine::Vector3 target,
                                  const engine::Quaternion& rotation, float fieldOfView, float aspect, float share) {
    const float tanV = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * share;
    const float tanH = tanV * aspect;
    const engine::Vector3 right = rotation * engine::Vector3::right();
    const engine::Vector3 up = rotation * engine::Vector3::up();
    const engine::Vector3 forward = rotation * engine::Vector3::forward();
    float distance = 0.0f;
    for (const engine::Vector3& p : points) {
        const engine::Vector3 q = p - target;
        const float depth = engine::Vector3::Dot(q, forward);
        distance = std::max(distance, std::abs(engine::Vector3::Dot(q, right)) / tanH - depth);
        distance = std::max(distance, std::abs(engine::Vector3::Dot(q, up)) / tanV - depth);
    }
    return distance;
}

DesktopFraming::View DesktopFraming::ViewFor(const std::string& stateName) {
    if (stateName == "MainMenuGameState" || stateName == "LoadingGameState") return View::Menu;
    if (stateName == "ScoringGameState" || stateName == "FinishedGameState") return View::Result;
    if (stateName.empty()) return View::None;
    return View::Match;
}

std::vector<engine::Vector3> DesktopFraming::PanelCorners() const {
    std::vector<engine::Vector3> points;
    const GameModel* model = GameModel::Instance(GetWorld());
    if (const IPlayer* rig = model ? model->CurrentPlayer() : nullptr) {
        for (const engine::Transform* root : {rig->UiRoot(), rig->UiRootLeft(), rig->UiRootRight(), rig->SideUiRoot()}) {
            AddCornersBelow(root, points);
        }
    }
    if (const MenuBar* bar = MenuBar::Instance(GetWorld())) AddCornersBelow(bar->GetTransform(), points);
    return points;
}

std::vector<engine::Vector3> DesktopFraming::BuildingAreaCorners() {
    std::vector<engine::Vector3> corners;
    for (const float x : {-BuildingArea.x, BuildingArea.x}) {
        for (const float z : {-BuildingArea.z, BuildingArea.z}) {
            corners.push_back(MainScene::TableTop + engine::Vector3{x, 0.0f, z});
            corners.push_back(MainScene::TableTop + engine::Vector3{x, BuildingArea.y, z});
        }
    }
    return corners;
}

int DesktopFraming::PanelCount() const {
    const GameModel* model = GameModel::Instance(GetWorld());
    const IPlayer* rig = model ? model->CurrentPlayer() : nullptr;
    if (!rig) return 0;
    int count = 0;
    for (const engine::Transform* root : {rig->UiRoot(), rig->UiRootLeft(), rig->UiRootRight(), rig->SideUiRoot()}) {
        if (!root) continue;
        for (const engine::Transform* child : root->Children()) {
            count += child->GetGameObject()->ActiveInHierarchy() && !child->GetGameObject()->IsDestroyPending();
        }
    }
    return count;
}

void DesktopFraming::Fit() {
    if (!camera || !orbit) return;
    std::vector<engine::Vector3> points;
    float pitch = MenuPitch;
    float share = PanelMargin;
    if (view == View::Match) {
        pitch = MatchPitch;
        share = TowerShare;
        for (const char* tag : {"BlockItem", "Target"}) {
            for (const engine::GameObject* piece : GetWorld().FindGameObjectsWithTag(tag)) {
                if (!piece->IsDestroyPending()) points.push_back(piece->GetTransform()->Position());
            }
        }
        if (points.empty()) points = {MainScene::TableTop, MainScene::TableTop + engine::Vector3{0.0f, 0.3f, 0.0f}};
    } else {
        points = PanelCorners();
        // On the edit page the table's middle, where a level is built, stays in view above the legend.
        if (view == View::Menu && page == "EditMenuPanel") {
            const std::vector<engine::Vector3> area = BuildingAreaCorners();
            points.insert(points.end(), area.begin(), area.end());
        }
        // The scoring board alone would fill the window; it keeps some of the table around it.
        if (view == View::Result) share = ResultShare;
    }
    if (points.empty()) return;
    const engine::Quaternion rotation = engine::Quaternion::Euler(pitch, 0.0f, 0.0f);
    orbit->target = CentreOf(points);
    orbit->pitch = pitch;
    orbit->yaw = 0.0f;
    orbit->distance = FitDistance(points, orbit->target, rotation, camera->fieldOfView, aspect, share);
    orbit->Apply();
}

void DesktopFraming::Update() {
    if (!camera) return;
    const View wanted = ViewFor(StateName(GetWorld()));
    const MenuBar* bar = MenuBar::Instance(GetWorld());
    const std::string shownPage = bar ? bar->ShownPanel() : "";
    const float shape = camera->PixelHeight() > 0
                            ? static_cast<float>(camera->PixelWidth()) / static_cast<float>(camera->PixelHeight())
                            : WideAspect;
    const int panels = wanted == View::Match ? 0 : PanelCount();  // a match keeps the player's view
    // A panel that comes is brought into view; one that goes leaves the view as it was (no jump).
    if (wanted != view || shownPage != page || std::abs(shape - aspect) > 1e-3f || panels > panelCount) {
        view = wanted;
        page = shownPage;
        aspect = shape;
        framesSinceChange = 0;
    }
    panelCount = panels;
    // New panels get their place and size in the frames after the change that made them.
    if (++framesSinceChange <= 3) Fit();
    ShowHints();
    if (legend) {
        // The scoring board has nothing to press; the result's page and the menus have buttons.
        // The edit page says how the mouse carries a piece, which nothing else on it tells.
        const bool buttons = view == View::Menu || (view == View::Result && !page.empty());
        const char* key = view == View::Match                                      ? "ControlsLegend"
                          : view == View::Menu && EditMode::IsEditing(GetWorld()) ? "EditLegend"
                          : buttons                                                ? "MenuLegend"
                                                                                   : "ViewLegend";
        const std::string text = GetValueOf(GetWorld(), key);
        if (legend->text != text) legend->text = text;
        legend->characterSize = LegendSize * std::min(1.0f, aspect / WideAspect);
    }
}

void DesktopFraming::PlaceToasts() {
    if (!camera || !legend || camera->PixelHeight() <= 0) return;
    // Only a shown toast needs its place; one made during the frame's updates gets it before it
    // is first drawn.
    auto* toast = TelvarEngine::Toast::Instance(GetWorld());
    if (!toast || !toast->IsVisible()) return;
    // The heights (pixels from the bottom) that the shown panels' boxes take (their frames and
    // backdrops hold everything else of them), and on the edit page the building area's.
    const float width = static_cast<float>(camera->PixelWidth());
    const float height = static_cast<float>(camera->PixelHeight());
    std::vector<std::pair<float, float>> taken;
    const auto take = [&](const engine::Vector3* corners, size_t count) {
        float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f;
        bool inFront = true;
        for (size_t i = 0; i < count; ++i) {
            const engine::Vector3 p = camera->WorldToScreenPoint(corners[i]);
            inFront = inFront && p.z > 0.0f;
            low = std::min(low, p.y), high = std::max(high, p.y);
            left = std::min(left, p.x), right = std::max(right, p.x);
        }
        // Only what is on the window, across the middle where a toast is centred.
        const bool across = right > width * (0.5f - ToastHalfWidth) && left < width * (0.5f + ToastHalfWidth);
        if (inFront && across && high > 0.0f && low < height) taken.emplace_back(low, high);
    };
    for (const engine::UIImage* image : GetWorld().FindObjectsOfType<engine::UIImage>()) {
        const std::string& name = image->GetGameObject()->Name();
        if (name != "Frame" && name != "Backdrop") continue;
        const auto* canvas = image->GetGameObject()->GetComponentInParent<engine::Canvas>();
        if (!image->Enabled() || !image->GetGameObject()->ActiveInHierarchy() || (canvas && !canvas->Enabled())) continue;
        engine::Vector3 corners[4];
        image->WorldCorners(corners);
        take(corners, 4);
    }
    if (view == View::Menu && page == "EditMenuPanel") {
        const std::vector<engine::Vector3> area = BuildingAreaCorners();
        take(area.data(), area.size());
    }
    // Toasts at the bottom stand in the lowest band above the legend that no panel crosses.
    const engine::Vector3 top = legend->GetTransform()->TransformPoint({0.0f, legend->characterSize, 0.0f});
    float bottom = camera->WorldToScreenPoint(top).y + ToastGap;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [low, high] : taken) {
            if (low < bottom + ToastBand && high > bottom) {
                bottom = high + ToastGap;
                moved = true;
            }
        }
    }
    toast->SetBottomClear(bottom / static_cast<float>(camera->PixelHeight()));
}

void DesktopFraming::ShowHints() {
    const TurnMgr* turns = TurnMgr::Instance(GetWorld());
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    const bool myTurn = view == View::Match && turns && client && turns->ShouldPlay(client->LocalPlayer());
    if (wasMyTurn && !myTurn) playedATurn = true;
    if (view == View::Menu) playedATurn = false;
    wasMyTurn = myTurn;
    const bool menuHint = view == View::Menu && pointer && pointer->Presses() == 0;
    const bool blockHint = myTurn && !playedATurn;
    if (turnTip) {
        const std::string tip = blockHint ? GetValueOf(GetWorld(), "HintClickBlock") : "";
        if (turnTip->text != tip) turnTip->text = tip;
    }
    const std::string key = menuHint ? "HintClickToChoose" : "";
    for (HintRender* hint : HintRender::All(GetWorld())) {
        // The tip's label is a localized key; on the desktop it speaks of the mouse.
        if (auto* label = hint->GetGameObject()->GetComponentInChildren<TelvarEngine::Localization::LocalizedString>(true)) {
            label->SetEnabled(false);
        }
        if (key.empty()) {
            if (hint->IsShown()) hint->TurnOff();
        } else if (!hint->IsShown() || hintKey != key) {
            hint->Display(key);
        }
    }
    hintKey = key;
}

void DesktopFraming::LateUpdate() {
    PlaceToasts();
    // The camera is the player's head on the desktop: what hangs in front of the head stays in view.
    if (headset && camera) {
        const engine::Transform* eye = camera->GetTransform();
        headset->SetHeadPose(eye->Position(), eye->Rotation());
    }
}

}  // namespace tower
