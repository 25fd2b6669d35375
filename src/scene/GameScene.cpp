/*
 * Registers the templates that pieces, wand, rigs and panels are made from, then puts together the
 * scene's standing objects. Build is the entry point: it registers the templates first, adds
 * physics, the room client and the camera rig, and then creates objects in the order in which they
 * refer to each other, so the seats exist before the player factory and the factory before the
 * model. A template is a function that fills in a root object handed to it, so whatever it needs
 * from the definition has to be captured when it is registered.
 */
#include "GameScene.h"

#include "interaction/BlockRemoval.h"
#include "interaction/DesktopInputHandler.h"
#include "interaction/InputHandler.h"

#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/GameTimer.h"
#include "game/HeadsetPlayer.h"
#include "game/LevelMgr.h"
#include "game/PlayerFactory.h"
#include "game/SpawnPoint.h"
#include "game/Target.h"
#include "game/TurnMgr.h"
#include "game/Wand.h"
#include "game/ZedadoviDavorCardboard.h"
#include "network/Connection.h"
#include "network/NetworkController.h"
#include "pieces/Pieces.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/engine/ui/UIText.h"
#include "platform/rooms/Client.h"
#include "platform/rooms/RigidbodySync.h"
#include "platform/rooms/TransformSync.h"
#include "platform/xr/CameraRig.h"
#include "ui/GamePopupPresenter.h"
#include "ui/GameView.h"
#include "ui/MenuBar.h"
#include "ui/PointsPresenter.h"
#include "ui/ScoringPresenter.h"
#include "ui/WinnerPresenter.h"

namespace tower {

namespace {

// Passing the parent's transform at creation hangs the child under it, in the parent's own world.
engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = parent.GetWorld().CreateGameObject(name, parent.GetTransform());
    return child;
}

// Each text gets a child object of its own, so one panel can carry several. The returned component
// sits on that child, not on the panel.
engine::UIText* AddText(engine::GameObject& panel, const char* name) {
    return Child(panel, name)->AddComponent<engine::UIText>();
}

// Shared by the rig templates. Rig can be any component type with the four UI root fields and
// speakingFeedback; a type lacking one of them fails to compile.
template <class Rig>
void BuildRig(engine::GameObject& root) {
    auto* rig = root.AddComponent<Rig>();
    rig->uiRoot = Child(root, "UiRoot")->GetTransform();
    rig->uiRootLeft = Child(root, "UiRootLeft")->GetTransform();
    rig->uiRootRight = Child(root, "UiRootRight")->GetTransform();
    rig->sideUiRoot = Child(root, "SideUiRoot")->GetTransform();
    engine::GameObject* speaking = Child(root, "Speaking");
    // Starts switched off, so a freshly made rig does not show its player as speaking.
    speaking->SetActive(false);
    rig->speakingFeedback = speaking;
}

}  // namespace

// Of the definition only countDownTime is used here; the other templates are the same whatever the
// definition holds.
void GameScene::RegisterTemplates(engine::World& world, const GameSceneDef& def) {
    engine::TemplateRegistry& templates = world.Templates();
    templates.Register(pieces::Block.name, [](engine::GameObject& root) {
        root.AddComponent<rooms::NetworkView>();
        ShapePiece(root, pieces::Block);
        root.AddComponent<rooms::RigidbodySync>();
        root.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, pieces::Block.color);
    });
    // Built in the block's order, with an audio source and a Target component added between the
    // sync and the mesh.
    templates.Register(pieces::BearToy.name, [](engine::GameObject& root) {
        root.AddComponent<rooms::NetworkView>();
        ShapePiece(root, pieces::BearToy);
        root.AddComponent<rooms::RigidbodySync>();
        root.AddComponent<engine::AudioSource>();
        root.AddComponent<Target>();
        root.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, pieces::BearToy.color);
    });
    templates.Register("Wand", [](engine::GameObject& root) {
        root.SetTag("Wand");
        root.SetLayer(engine::NameToLayer("Wand"));
        root.AddComponent<rooms::NetworkView>();
        root.AddComponent<rooms::TransformSync>();
        auto* body = root.AddComponent<engine::Rigidbody>();
        // Kinematic and free of gravity: the wand goes where its transform is put, and neither
        // falls nor is knocked aside by the blocks it meets.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* tip = root.AddComponent<engine::SphereCollider>();
        tip->SetRadius(0.01f);
        // A trigger reports an overlap without pushing back, so the tip can meet a block without
        // shoving the tower. The radius of 0.01 makes it 2 cm across at unit scale.
        tip->SetIsTrigger(true);
        root.AddComponent<engine::AudioSource>();
        root.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule, engine::Color{0.2f, 0.2f, 0.9f, 1.0f});
        auto* wand = root.AddComponent<Wand>();
        engine::GameObject* glow = Child(root, "MagicFx");
        // The glow exists from the start but is inactive, and the wand is handed the reference to
        // it.
        glow->SetActive(false);
        wand->magicFx = glow;
    });
    // The name comes from Wand's own constant, so this registration and code that uses the
    // constant stay in step.
    templates.Register(std::string(Wand::HitEffectTemplate), [](engine::GameObject& root) {
        auto* sparks = root.AddComponent<engine::ParticleEffect>();
        // Sparks at the wand's tip: a brief spray of small soft glowing streaks that shrink and
        // fade within a few centimetres of it.
        sparks->duration = 0.1f;
        // A streak born at the very end of the 0.1 s emission is gone at 0.1 + 0.3 = 0.4 s.
        // Raising either number moves that end.
        sparks->startLifetime = 0.3f;  // with the emission, within Wand::HitEffectSeconds
        sparks->burstCount = 18;
        sparks->startSize = 0.006f;
        // At 0.2 m/s for 0.3 s a streak gets about 6 cm from the tip.
        sparks->startSpeed = 0.2f;
        sparks->gravityModifier = 0.05f;
        sparks->shape = engine::ParticleShape::SoftDot;
        sparks->streak = 0.05f;
        // The streak ends at 0.3 of its starting size: 0.006 shrinks to 0.0018.
        sparks->endSizeShare = 0.3f;
        sparks->startColor = engine::Color{1.0f, 0.72f, 0.22f, 1.0f};
    });
    templates.Register("QuestPlayer", [](engine::GameObject& root) { BuildRig<ZedadoviDavorQuest>(root); });
    templates.Register("PICOPlayer", [](engine::GameObject& root) { BuildRig<PICOPlayer>(root); });
    templates.Register("CardboardPlayer", [](engine::GameObject& root) {
        BuildRig<ZedadoviDavorCardboard>(root);
        // BuildRig returns nothing, so the component it added is fetched again to fill in the two
        // anchors that only this rig has.
        auto* rig = root.GetComponent<ZedadoviDavorCardboard>();
        rig->frontUiRoot = Child(root, "FrontUI")->GetTransform();
        rig->rightHandPivot = Child(root, "RightHand")->GetTransform();
    });

    // Copied into a local so the lambda below holds the number itself; it may run after the
    // definition is gone.
    const float countDown = def.countDownTime;
    templates.Register("TimePanel", [countDown](engine::GameObject& root) {
        root.AddComponent<engine::UIText>();
        root.AddComponent<engine::AudioSource>();
        root.AddComponent<GameTimer>()->countDownTime = countDown;
    });
    templates.Register("GamePopupPanel", [](engine::GameObject& root) {
        auto* presenter = root.AddComponent<GamePopupPresenter>();
        presenter->_message = AddText(root, "Message");
        presenter->_subMessage = AddText(root, "SubMessage");
    });
    templates.Register("WinnerPanel", [](engine::GameObject& root) {
        root.AddComponent<WinnerPresenter>()->_winnerField = AddText(root, "Message");
    });
    templates.Register("ScoringPanel", [](engine::GameObject& root) {
        auto* presenter = root.AddComponent<ScoringPresenter>();
        // Both lists are filled in the same pass, so index 0 means Seat0 and index 1 means Seat1
        // in each. Keep them parallel when adding a field.
        for (const char* seat : {"Seat0", "Seat1"}) {
            engine::GameObject* line = Child(root, seat);
            presenter->_idFields.emplace_back(AddText(*line, "Name"));
            presenter->_scoreFields.emplace_back(AddText(*line, "Score"));
        }
    });
    templates.Register("ScorePoints", [](engine::GameObject& root) {
        root.AddComponent<engine::UIText>();
        root.AddComponent<PointsPresenter>();
    });
    for (const char* panel : {"MainMenuPanel", "UserProfilePanel", "LeaderBoardPanel", "NetworkPanel", "TipPanel"}) {
        // Nothing is added to the root: these names only need to be known to the registry.
        templates.Register(panel, [](engine::GameObject&) {});
    }
}

void GameScene::Build(engine::World& world, const GameSceneDef& def) {
    // The scope needs a name to last until Build returns; an unnamed temporary would end on this
    // very line.
    const engine::World::ConstructionScope scope(world);
    RegisterTemplates(world, def);
    world.GetOrAddSystem<engine::PhysicsWorld>();
    // A world that already has a room client keeps it, so a caller can install its own before
    // Build.
    if (!rooms::Client::Of(world)) world.AddSystem<rooms::Client>(world);
    // The layout follows the same choice of template by device model. An answer other than
    // "PICOPlayer" gives the Quest layout.
    const bool pico = PlayerFactory::ChooseTemplate(def.deviceModel, "PICOPlayer", "QuestPlayer") == "PICOPlayer";
    xr::CameraRig::Build(world, pico ? xr::RigLayout::Pico : xr::RigLayout::Quest);

    engine::GameObject* seats = world.CreateGameObject("PlayerSpawnPoints");
    int seatId = 0;
    for (const engine::Vector3 position : {def.seat0, def.seat1}) {
        // The seats are children of one object, whose transform is later handed to the player
        // factory as the set of spawn points.
        engine::GameObject* seat = world.CreateGameObject("SpawnPoint" + std::to_string(seatId), seats->GetTransform());
        seat->GetTransform()->SetPosition(position);
        // A thin disc standing just above the floor (no shared plane to flicker on), 0.4 m across.
        seat->GetTransform()->SetLocalScale({0.4f, 0.003f, 0.4f});
        seat->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cylinder, engine::Color::white())->castShadows =
            false;
        // The increment comes last in the loop, so name and id agree: "SpawnPoint0" has id 0 and
        // "SpawnPoint1" has id 1.
        seat->AddComponent<SpawnPoint>()->spawnpointId = seatId++;
    }

    // The mouse and touch input take blocks through the game controller.
    world.GetOrAddSystem<BlockRemoval>()->remove = [&world](engine::GameObject* block) {
        // The controller is looked up at each call because it is created further down in Build;
        // while there is none, the request is dropped.
        if (GameController* controller = GameController::Instance(world)) controller->RemoveBlock(block);
    };

    // The menu key is read through the scene's input handler: the headset's, plus Escape. The
    // simulated headset brings its own (there Escape frees the cursor), and one is enough.
    if (!InputHandler::Instance(world)) world.CreateGameObject("InputHandler")->AddComponent<DesktopInputHandler>();

    engine::GameObject* turns = world.CreateGameObject("TurnMgr");
    // The view gets a fixed id from TurnMgr, as this object is built with the scene and not
    // spawned from a template.
    turns->AddComponent<rooms::NetworkView>()->SetSceneViewId(TurnMgr::SceneViewId);
    turns->AddComponent<TurnMgr>();

    engine::GameObject* network = world.CreateGameObject("NetworkController");
    // The connection has its settings before the NetworkController is added next to it.
    network->AddComponent<Connection>()->settings = def.rooms;
    network->AddComponent<NetworkController>();

    engine::GameObject* game = world.CreateGameObject("Game");
    game->AddComponent<LevelMgr>()->count = def.roundCount;
    auto* factory = game->AddComponent<PlayerFactory>();
    factory->deviceModel = def.deviceModel;
    factory->_playerSpawnPoints = seats->GetTransform();
    game->AddComponent<GameView>()->_winScreenTimeout = def.winScreenTimeout;
    auto* model = game->AddComponent<GameModel>();
    // The model uses the very factory configured above, with its device model and seats already
    // set.
    model->_playerFactory = factory;
    auto* controller = game->AddComponent<GameController>();
    controller->deviceLanguage = def.deviceLanguage;
    // Goes with the language itself, so the controller can tell a language that was asked for from
    // the one the locale gave.
    controller->deviceLanguageGiven = def.deviceLanguageGiven;

    engine::GameObject* menuBar = world.CreateGameObject("MenuBar");
    for (const char* panel : {"MainMenuPanel", "LoadMenuPanel", "EditMenuPanel", "RoundEndPanel", "SettingsPanel"}) {
        // All five pages start hidden and exist before MenuBar is added. EditMode finds
        // "EditMenuPanel" by this name, so renaming it here would keep the edit table from ever
        // appearing.
        world.CreateGameObject(panel, menuBar->GetTransform())->SetActive(false);
    }
    menuBar->AddComponent<MenuBar>();
}

}  // namespace tower
