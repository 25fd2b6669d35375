/*
 * Gives the scene its sounds in two stages. DressTemplates prepares the clips and attaches steps
 * to the templates that put them on the right components. Build then creates the live objects: the
 * effect pool, the voice manager and the menu music, and applies the stored sound settings last.
 * Clips are passed as shared pointers, so one clip serves all objects that use it.
 */
#include "SceneSounds.h"

#include <memory>

#include "MenuMusic.h"
#include "SoundBank.h"
#include "framework/SoundManager.h"
#include "game/BlockKnock.h"
#include "game/GameTimer.h"
#include "interaction/SoundMgr.h"
#include "interaction/VoiceMgr.h"
#include "pieces/Pieces.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Template.h"
#include "platform/engine/core/World.h"
#include "platform/engine/device/DataFolder.h"
#include "ui/MenuButton.h"
#include "ui/PointsPresenter.h"
#include "ui/SelectionButton.h"
#include "ui/SoundSettings.h"
#include "ui/StartButton.h"
#include "ui/WinnerPresenter.h"

namespace tower {

namespace {

std::shared_ptr<engine::AudioClip> ContentSound(const char* file) {
    return engine::AudioClip::LoadOrSilence(engine::ContentFolder() / "sounds" / file);
}

/// A source that is only a template: the pool and the voice manager copy its settings.
engine::AudioSource* ReferenceSource(engine::GameObject& owner, float spatialBlend) {
    engine::GameObject* object = owner.GetWorld().CreateGameObject("Reference", owner.GetTransform());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->spatialBlend = spatialBlend;
    source->minDistance = 0.5f;
    // Deactivated once its settings are filled in: it is a pattern to copy from, not a source to
    // be heard.
    object->SetActive(false);
    return source;
}

}  // namespace

// Each clip is made once here and captured by value in its template's step. The step therefore
// keeps the clip alive after this function returns, and no object needs a clip of its own.
void SceneSounds::DressTemplates(engine::World& world) {
    engine::TemplateRegistry& templates = world.Templates();
    const auto press = ContentSound("press.wav");
    const auto select = ContentSound("snap.wav");
    const auto start = SoundBank::Start();
    templates.Extend("MenuBar", [press, select, start](engine::GameObject& root) {
        for (MenuButton* button : root.GetComponentsInChildren<MenuButton>(true)) button->enterSound = press;
        for (SelectionButton* slot : root.GetComponentsInChildren<SelectionButton>(true)) slot->enterSound = select;
        for (StartButton* control : root.GetComponentsInChildren<StartButton>(true)) control->startSound = start;
    });
    const auto points = SoundBank::Points();
    templates.Extend("ScorePoints", [points](engine::GameObject& root) {
        for (PointsPresenter* presenter : root.GetComponentsInChildren<PointsPresenter>(true)) presenter->pointsSound = points;
    });
    const auto fanfare = SoundBank::Fanfare();
    templates.Extend("WinnerPanel", [fanfare](engine::GameObject& root) {
        for (WinnerPresenter* presenter : root.GetComponentsInChildren<WinnerPresenter>(true)) presenter->audioClip = fanfare;
    });
    const auto timeUp = SoundBank::TimeUp();
    templates.Extend("TimePanel", [timeUp](engine::GameObject& root) {
        for (GameTimer* timer : root.GetComponentsInChildren<GameTimer>(true)) {
            // The time-up clip goes to the AudioSource beside the timer, not to a field of the
            // timer; a timer without a source is left as it is.
            if (auto* source = timer->GetComponent<engine::AudioSource>()) source->clip = timeUp;
        }
    });
    // The emitter has no template to build on, so it is registered whole here, while the other
    // templates are extended.
    templates.Register(std::string(BlockKnock::EmitterTemplate), [](engine::GameObject& root) {
        auto* source = root.AddComponent<engine::AudioSource>();
        source->spatialBlend = 1.0f;  // heard from where the blocks meet
        source->minDistance = 0.5f;
    });
    const auto knock = SoundBank::Knock();
    for (const auto& type : pieces::BlockTypes) {
        // Adds the BlockKnock component itself, unlike the menu steps above, which only fill in
        // components already there. All block types share the one knock clip.
        templates.Extend(type.name, [knock](engine::GameObject& root) { root.AddComponent<BlockKnock>()->clip = knock; });
    }
}

void SceneSounds::Build(engine::World& world) {
    engine::GameObject* effects = world.CreateGameObject("SoundMgr");
    auto* pool = effects->AddComponent<SoundMgr>();
    // Fully spatial, so a pooled effect is heard from its place in the room; the prompts'
    // reference below uses 0.
    pool->referenceSource = ReferenceSource(*effects, 1.0f);
    pool->sourceCount = EffectSources;

    // Prompts are heard alike wherever the player looks.
    engine::GameObject* voices = world.CreateGameObject("VoiceMgr");
    voices->AddComponent<VoiceMgr>()->reference = ReferenceSource(*voices, 0.0f);

    for (const char* track : {"menu_theme_a.wav", "menu_theme_b.wav"}) {
        TelvarEngine::SoundManager::AddMusic(world, engine::AudioClip::LoadOrSilence(engine::ContentFolder() / "music" / track));
    }
    // MenuMusic starts playing from its own Update, once the model says the player is in the menu;
    // by then both tracks have been added.
    world.CreateGameObject("MenuMusic")->AddComponent<MenuMusic>();
    // The settings page sets the volumes; they are the player's and last beyond this run.
    TelvarEngine::SoundManager::Instance(world)->keepSettingsOnQuit = true;
    SoundSettings::ApplyStored(world);
}

}  // namespace tower
