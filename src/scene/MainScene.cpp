#include "MainScene.h"

#include <algorithm>
#include <cmath>

#include "DesktopFraming.h"
#include "DesktopPointer.h"
#include "HeadsetHints.h"
#include "TurnBanner.h"
#include "Workbench.h"
#include "interaction/HintRender.h"
#include "localization/LocalizedString.h"
#include "interaction/SimulatedHeadset.h"
#include "platform/xr/CameraRig.h"
#include "EditMode.h"
#include "Notices.h"
#include "SceneSounds.h"
#include "TemplateLooks.h"
#include "framework/TelvarContext.h"
#include "game/GameModel.h"
#include "scene/GameScene.h"
#include "game/Spawner.h"
#include "localization/LocalizationContent.h"
#include "lobby/LobbyMgr.h"
#include "pieces/Pieces.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/shell/OrbitCamera.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RigidbodySync.h"
#include "platform/xr/DesktopHeadset.h"
#include "platform/xr/Headset.h"
#include "platform/xr/ScriptedHeadset.h"
#include "services/DataSourceFactory.h"
#include "services/GameRoundMgr.h"
#include "services/LevelCamera.h"
#include "ui/UiTemplates.h"

namespace tower {

namespace {

engine::GameObject* AddStatic(engine::World& world, const PieceType& type, engine::Vector3 centre) {
    engine::GameObject* o = world.CreateGameObject(type.name);
    o->SetLayer(engine::NameToLayer(type.layer));
    o->GetTransform()->SetPosition(centre);
    o->AddComponent<engine::BoxCollider>()->SetSize(type.size);
    engine::GameObject* look = world.CreateGameObject("Mesh", o->GetTransform());
    look->GetTransform()->SetLocalScale(type.size);
    look->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, type.color)->castShadows = false;
    // Its look on its layer too: the level camera draws the room's layers and the tower's only.
    o->SetLayerRecursively(o->Layer());
    return o;
}

// On the desktop the head is the camera: the head-locked panels (the turn's timer, popups) go to
// the upper left of the view, beside the tower rather than in front of it.
void PlaceDesktopFrontPanels(engine::World& world) {
    const xr::CameraRig* rig = world.FindObjectOfType<xr::CameraRig>();
    engine::Transform* front = rig && rig->Head() ? rig->Head()->Find("[FrontUI]") : nullptr;
    if (front) front->SetLocalPosition(MainScene::DesktopFrontUi);
}

GameSceneDef GameDef(const MainSceneDef& def) {
    GameSceneDef game;
    game.rooms = def.rooms;
    game.deviceModel = def.device.model;
    game.deviceLanguage = def.device.displayLanguage;
    game.deviceLanguageGiven = def.device.displayLanguageGiven;
    game.winScreenTimeout = def.settings.winScreenTimeout;
    game.countDownTime = def.settings.countDownTime;
    game.roundCount = def.settings.roundCount;
    game.seat0 = MainScene::Seat0;
    game.seat1 = MainScene::Seat1;
    return game;
}

}  // namespace

float MainScene::VrSimStartPitch(const engine::World& world) {
    // Eyes at seat 0, which faces +z.
    const engine::Vector3 eyes = Seat0 + VrSimHeadPosition;
    const auto down = [&](engine::Vector3 at) {
        const float ahead = std::max(0.05f, at.z - eyes.z);
        return std::atan2(eyes.y - at.y, ahead) * engine::Mathf::Rad2Deg;
    };
    const engine::GameObject* bar = world.Find("MenuBar");
    const engine::Transform* page = bar ? bar->GetTransform()->Find("MainMenuPanel") : nullptr;
    if (!page) return down({TableTop.x, TableTop.y + 0.2f, TableTop.z});
    // The menu page below the middle of the view, the panels above it (the welcome, the profile
    // and the leaderboard) whole above it, the tower in between.
    return down(page->Position()) - VrSimMenuBelowMiddle;
}

void MainScene::RegisterBlockTemplates(engine::World& world) {
    for (const PieceType& type : pieces::BlockTypes) {
        if (std::string_view(type.name) == pieces::Block.name) continue;  // the game registers its own
        world.Templates().Register(type.name, [type](engine::GameObject& root) {
            root.AddComponent<rooms::NetworkView>();
            ShapePiece(root, type);
            root.AddComponent<rooms::RigidbodySync>();
            engine::GameObject* look = root.GetWorld().CreateGameObject("Mesh", root.GetTransform());
            look->GetTransform()->SetLocalScale(type.size);
            look->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, type.color);
        });
    }
}

void MainScene::BuildRoom(engine::World& world) {
    AddStatic(world, pieces::Floor, {0.0f, -pieces::Floor.size.y * 0.5f, 0.5f});
    AddStatic(world, pieces::Desk, {TableTop.x, TableTop.y - TableSize.y * 0.5f, TableTop.z});
    engine::GameObject* sun = world.CreateGameObject("Directional Light");
    sun->GetTransform()->SetEulerAngles({55.0f, 30.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.1f;
    light->shadowDistance = 1.5f;
    engine::GameObject* lamp = world.CreateGameObject("Lamp");
    lamp->GetTransform()->SetPosition({0.0f, 2.2f, 0.5f});
    auto* point = lamp->AddComponent<engine::Light>();
    point->type = engine::LightType::Point;
    point->intensity = 0.5f;
    point->range = 4.0f;
}

void MainScene::BuildLevelCamera(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject("LevelCamera");
    object->GetTransform()->SetPosition({TableTop.x, TableTop.y + 0.26f, TableTop.z - 0.75f});
    object->GetTransform()->LookAt({TableTop.x, TableTop.y + 0.18f, TableTop.z});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->targetTexture = engine::RenderTexture::Create(PhotoSize, PhotoSize);
    camera->SetPixelSize(PhotoSize, PhotoSize);
    camera->depth = -10.0f;
    // The tower alone on its table: no panels, hands or dispensers, and no spare pieces (those
    // are on the spare layer).
    camera->cullingMask = engine::LayerMask::GetMask({pieces::Block.layer, pieces::BearToy.layer, pieces::Desk.layer,
                                                      pieces::Floor.layer});
    // It draws only when a picture is taken, not every frame.
    camera->SetEnabled(false);
    object->AddComponent<LevelCamera>()->handCamera = camera;
}

void MainScene::BuildEditTable(engine::World& world) {
    engine::GameObject* table = world.CreateGameObject("EditTable");
    auto* mode = table->AddComponent<EditMode>();
    struct Dispenser {
        const char* name;
        const char* piece;
        engine::Vector3 position;
        float weight;
    };
    const Dispenser dispensers[] = {
        {"Spawner", pieces::Block.name, BlockDispenserPosition, pieces::Block.mass},
        {"TargetSpawner", pieces::BearToy.name, TargetDispenserPosition, pieces::BearToy.mass},
    };
    for (const Dispenser& d : dispensers) {
        engine::GameObject* object = world.CreateGameObject(d.name);
        object->GetTransform()->SetPosition(d.position);
        auto* spawner = object->AddComponent<Spawner>();
        spawner->spawnTemplate = d.piece;
        spawner->objectName = d.piece;
        spawner->weight = d.weight;
        object->SetActive(false);
        (std::string(d.name) == "Spawner" ? mode->blockDispenser : mode->targetDispenser) = spawner;
    }
    Workbench::Build(world, *mode);
}

MainScene MainScene::Build(engine::World& world, const MainSceneDef& def) {
    MainScene scene;
    xr::DesktopHeadset* desktop = nullptr;
    if (def.vrSim) {
        desktop = &SimulatedHeadset::Install(world);
        desktop->SetHeadPosition(VrSimHeadPosition);
        scene.simulated = desktop;
    } else {
        auto source = std::make_unique<xr::ScriptedHeadset>();
        scene.headset = source.get();
        scene.headset->SetHeadPose({Seat0.x, 1.25f, Seat0.z}, engine::Quaternion::Euler(25.0f, 0.0f, 0.0f));
        scene.headset->SetControllerPose(xr::Hand::Right, DesktopPointer::RestPosition, engine::Quaternion::identity());
        world.AddSystem<xr::Headset>(std::move(source));
    }

    if (def.withBackend) {
        DataSourceFactory::Install(world, def.backend);
        if (def.localSettings) TelvarEngine::TelvarContext::Of(world).UseSettings(def.localSettings);
        TelvarEngine::Localization::LocalizationContent::RegisterPrefab(world);
    }

    {
        const engine::World::ConstructionScope scope(world);
        if (def.withBackend) {
            GameScene::Build(world, GameDef(def));
            // The screens' panels and the menu bar with its four pages replace the stand-ins.
            RegisterUiTemplates(world, UiTemplateDef{def.settings.countDownTime});
        } else {
            GameScene::RegisterTemplates(world, GameDef(def));
            world.GetOrAddSystem<engine::PhysicsWorld>();
        }
        TemplateLooks::Apply(world);
        RegisterBlockTemplates(world);
        // A piece's looks are on the piece's layer, so the level camera sees them with it.
        std::vector<const PieceType*> pieceTypes{&pieces::BearToy};
        for (const PieceType& type : pieces::BlockTypes) pieceTypes.push_back(&type);
        for (const PieceType* type : pieceTypes) {
            world.Templates().Extend(type->name, [](engine::GameObject& root) { root.SetLayerRecursively(root.Layer()); });
        }
        if (def.withBackend) {
            SceneSounds::DressTemplates(world);
            SceneSounds::Build(world);
            if (engine::GameObject* standIn = world.Find("MenuBar")) world.DestroyImmediate(standIn);
            world.Instantiate("MenuBar", MenuBarPosition, engine::Quaternion::identity());
        }
        BuildRoom(world);
        BuildLevelCamera(world);

        if (def.withBackend) {
            engine::GameObject* services = world.CreateGameObject("Services");
            auto* lobby = services->AddComponent<LobbyMgr>();
            lobby->deviceInfo = def.device;
            services->AddComponent<GameRoundMgr>()->dataFolder = def.dataFolder;
            world.CreateGameObject("Notices")->AddComponent<Notices>();
            for (GameModel* model : world.FindObjectsOfType<GameModel>()) model->_winnerBonus = def.settings.winnerBonus;

            xr::CameraRig* rig = def.vrSim ? world.FindObjectOfType<xr::CameraRig>() : nullptr;
            if (rig) SimulatedHeadset::EquipRig(world, *rig);
            if (desktop) desktop->Face(0.0f, VrSimStartPitch(world));
            // In the simulated headset the camera is the head; otherwise it orbits the table.
            engine::GameObject* eye = world.CreateGameObject("DesktopCamera", rig ? rig->Head() : nullptr);
            eye->SetTag("MainCamera");
            scene.desktopCamera = eye->AddComponent<engine::Camera>();
            if (rig) {
                // A headset's view is as wide in any window: a narrower window shows more above
                // and below instead of less at the sides.
                scene.desktopCamera->fieldOfView = VrSimFieldOfView;
                scene.desktopCamera->minHorizontalFieldOfView = VrSimHorizontalFieldOfView;
            }
            // The player hears from the eyes, so a knock on the far side of the table sounds far.
            eye->AddComponent<engine::AudioListener>();
            if (!rig) {
                auto* orbit = eye->AddComponent<engine::OrbitCamera>();
                orbit->target = {TableTop.x, TableTop.y + 0.15f, TableTop.z};
                orbit->distance = 0.9f;
                orbit->pitch = 20.0f;
                orbit->Apply();
            }
            // The controls legend rides with the desktop camera, low in its view.
            engine::GameObject* legend = world.CreateGameObject("ControlsLegend", eye->GetTransform());
            // Close to the eye, so that no part of the table comes between them.
            legend->GetTransform()->SetLocalPosition(rig ? VrSimLegend : DesktopLegend);
            auto* text = legend->AddComponent<engine::TextMesh>();
            text->characterSize = 0.014f;
            if (rig) {
                // The headset's controls in the player's language; the desktop's framing picks
                // its legend by screen.
                text->fitWidth = VrSimLegendWidth;
                auto* localized = legend->AddComponent<TelvarEngine::Localization::LocalizedString>();
                localized->type = TelvarEngine::Localization::TextComponentType::TextMesh;
                localized->key = VrSimLegendKey;
            }
            text->color = engine::Color{1.0f, 1.0f, 0.85f, 1.0f};
            BuildEditTable(world);
            if (rig) eye->AddComponent<HeadsetHints>();
            if (!rig) {
                auto* pointer = eye->AddComponent<DesktopPointer>();
                pointer->camera = scene.desktopCamera;
                pointer->headset = scene.headset;
                auto* framing = eye->AddComponent<DesktopFraming>();
                framing->camera = scene.desktopCamera;
                framing->orbit = eye->GetComponent<engine::OrbitCamera>();
                framing->legend = text;
                framing->headset = scene.headset;
                framing->pointer = pointer;
                engine::GameObject* banner = world.CreateGameObject("TurnBanner", eye->GetTransform());
                banner->GetTransform()->SetLocalPosition(DesktopBanner);
                auto* bannerText = banner->AddComponent<engine::TextMesh>();
                bannerText->characterSize = 0.009f;
                bannerText->color = engine::Color{1.0f, 0.85f, 0.35f, 1.0f};
                banner->AddComponent<TurnBanner>()->text = bannerText;
                engine::GameObject* tip = world.CreateGameObject("TurnTip", eye->GetTransform());
                tip->GetTransform()->SetLocalPosition(DesktopTurnTip);
                auto* tipText = tip->AddComponent<engine::TextMesh>();
                tipText->characterSize = 0.0055f;
                tipText->color = engine::Color{1.0f, 1.0f, 0.85f, 1.0f};
                framing->turnTip = tipText;
                PlaceDesktopFrontPanels(world);
                // The framing shows the menu's tip and speaks it in the mouse's words; the tip
                // does not speak of the trigger on its own when it first shows, and with no hand
                // in view it draws no line to where a hand would be.
                world.Templates().Extend("GamePopupPanel", [](engine::GameObject& root) {
                    engine::Transform* t = root.GetTransform();
                    t->SetLocalPosition(DesktopPopup);
                    t->SetLocalScale(t->LocalScale() * DesktopPopupScale);
                });
                world.Templates().Extend("TipPanel", [](engine::GameObject& root) {
                    for (HintRender* hint : root.GetComponentsInChildren<HintRender>(true)) {
                        hint->onFirst = false;
                        hint->drawLine = false;
                    }
                });
            }
        }
    }
    return scene;
}

}  // namespace tower
