/*
 * Builds a small, steppable game world in which UI code can run without a real player rig.
 * Constructing UiWorld gives the world its own settings file, registers the prefabs, creates the
 * view and model, optionally hands the model a TestRig, then runs one frame. From there a test
 * moves time forward through the Step methods and looks at what hangs under the rig's anchors with
 * LiveChildren.
 */
#pragma once
// A test world for the screens: the game model with a rig whose anchors sit away from the
// origin, the game view, the panel templates, and the shipped localization content with local
// settings in a fresh folder.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "framework/TelvarContext.h"
#include "game/GameModel.h"
#include "game/IPlayer.h"
#include "localization/LocalizationContent.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/settings/Settings.h"
#include "ui/GameView.h"
#include "ui/UiTemplates.h"

namespace ui_test {

// The process id keeps parallel test runs apart and the counter separates calls within one run,
// giving names such as 4242-0, then 4242-1. Being in an inline function, the counter is shared by
// every source file that includes this header.
inline std::filesystem::path FreshFolder() {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() / "blocktower-ui-tests" /
                     (std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier run may carry the same name; its old
    // settings must not leak into this test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// A rig with every anchor as a child; absent anchors are left null.
class TestRig final : public engine::Component, public tower::IPlayer {
public:
    // The getters below return these fields as they are at the time of the call, so a test can
    // null one after BuildRig to mimic an absent anchor.
    engine::Transform* uiRoot = nullptr;
    engine::Transform* uiRootLeft = nullptr;
    engine::Transform* uiRootRight = nullptr;
    engine::Transform* sideUiRoot = nullptr;
    engine::Transform* frontUiRoot = nullptr;
    engine::Transform* rightHand = nullptr;

    engine::GameObject* SceneObject() const override { return GetGameObject(); }
    engine::Transform* UiRoot() const override { return uiRoot; }
    engine::Transform* UiRootLeft() const override { return uiRootLeft; }
    engine::Transform* UiRootRight() const override { return uiRootRight; }
    engine::Transform* SideUiRoot() const override { return sideUiRoot; }
    engine::Transform* FrontUiRoot() const override { return frontUiRoot; }
    engine::Transform* RightHandAnchor() const override { return rightHand; }
    void GameSetup() override {}
    void MenuSetup() override {}
    bool GunTriggerPressed(int) const override { return false; }
    bool AimingLaserPressed(int) const override { return false; }
    engine::Vector3 GetWandPosition(int) const override { return {}; }
    engine::Quaternion GetWandRotation(int) const override { return engine::Quaternion::identity(); }
};

struct UiWorld {
    static constexpr float Frame = 1.0f / 64.0f;  // exact in binary, so times add up exactly

    engine::World world;
    std::shared_ptr<engine::Settings> settings;
    tower::GameModel* model = nullptr;
    tower::GameView* view = nullptr;
    TestRig* rig = nullptr;

    explicit UiWorld(bool withRig = true)
        : settings(std::make_shared<engine::Settings>(FreshFolder() / "settings.json")) {
        // Done before any object is created, so the components built below never meet a context
        // that lacks these settings.
        TelvarEngine::TelvarContext::Of(world).UseSettings(settings);
        TelvarEngine::Localization::LocalizationContent::RegisterPrefab(world);
        tower::RegisterUiTemplates(world);
        {
            const engine::World::ConstructionScope scope(world);
            engine::GameObject* game = world.CreateGameObject("Game");
            view = game->AddComponent<tower::GameView>();
            model = game->AddComponent<tower::GameModel>();
        }
        // Without a rig, rig stays null and the model is given no player here; a test can call
        // BuildRig itself later.
        if (withRig) BuildRig();
        Step();
    }

    void BuildRig() {
        engine::GameObject* root = world.CreateGameObject("Rig");
        // The anchor offsets below are local to this root, so with no rotation or scaling UiRoot
        // ends up at (0, 0.1, 1.2).
        root->GetTransform()->SetPosition({0.0f, 0.0f, 1.0f});
        rig = root->AddComponent<TestRig>();
        const auto anchor = [&](const char* name, engine::Vector3 local) {
            engine::GameObject* a = world.CreateGameObject(name, root->GetTransform());
            a->GetTransform()->SetLocalPosition(local);
            return a->GetTransform();
        };
        rig->uiRoot = anchor("UiRoot", {0.0f, 0.1f, 0.2f});
        rig->uiRootLeft = anchor("UiRootLeft", {-0.5f, 0.1f, 0.2f});
        rig->uiRootRight = anchor("UiRootRight", {0.5f, 0.1f, 0.2f});
        rig->sideUiRoot = anchor("SideUiRoot", {0.3f, 0.0f, 0.0f});
        rig->frontUiRoot = anchor("FrontUI", {0.0f, 1.5f, 0.8f});
        rig->rightHand = anchor("RightHand", {0.2f, 1.0f, 0.3f});
        // Comes last so that the model receives a rig whose anchors are already filled in.
        model->SetCurrentPlayer(rig);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(Frame);
    }
    // Rounds to the nearest whole frame: 0.5 s gives 32 frames, 0.02 s (1.28 frames) gives 1, and
    // 0.005 s (0.32) gives none.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }

    // Runs two frames before the switch but none after it, so a caller that needs later frames
    // must step again. The result is passed on from ChangeLanguage.
    bool UseLanguage(TelvarEngine::Localization::Language language) {
        Step(2);
        return TelvarEngine::Localization::VEKLocalization::ChangeLanguage(world, language);
    }
};

/// Live (not yet destroyed) children of an anchor.
inline std::vector<engine::GameObject*> LiveChildren(const engine::Transform* anchor) {
    std::vector<engine::GameObject*> out;
    if (!anchor) return out;
    for (engine::Transform* child : anchor->Children()) {
        // An object marked for destruction can still be listed under its parent, so it is filtered
        // out here.
        if (!child->GetGameObject()->IsDestroyPending()) out.push_back(child->GetGameObject());
    }
    return out;
}

}  // namespace ui_test
