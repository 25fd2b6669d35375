/*
 * Plays background music and interface effects through two audio sources that are made on demand
 * and destroyed on the framework's scene-changed event. The static calls find the world's instance
 * and pass on to it, and the switches are read from the local settings at the time of the call, so
 * a change takes effect at the next request. Play paths create their source first; volume, stop
 * and query paths accept that there is none. Music either loops one track or, with isLoop off,
 * advances through the list by a per-frame routine on the Telvar runner.
 */
#include "SoundManager.h"

#include <random>
#include <utility>

#include "ApplicationEvents.h"
#include "LocalSettings.h"
#include "Telvar.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"

namespace TelvarEngine {

void SoundManager::Awake() {
    Singleton::Awake();
    // A duplicate leaves before it subscribes or creates sources, so application events are not
    // handled twice.
    if (IsDuplicate()) return;
    Instance(GetWorld());  // a manager placed in a scene is the one, kept across loads
    engine::World& world = GetWorld();
    ApplicationEvents& app = ApplicationEvents::Of(world);
    app.OnPaused().Add(this, "PauseMusic", [this] {
        // With the switch off or the list empty the source is left alone.
        if (HasMusicHere() && MusicSource()) MusicSource()->Pause();
    });
    app.OnResumed().Add(this, "ResumeMusic", [this] {
        if (HasMusicHere() && MusicSource()) MusicSource()->UnPause();
    });
    app.OnQuitting().Add(this, "StoreDefaultsForNextRun", [this] { StoreDefaultsForNextRun(); });
    AddMusicSource();
    AddEffectSource();
    // musics must be filled by now: on an empty list PlayMusicHere returns at once, and a later
    // AddMusic does not start playback.
    if (isPlayingOnAwake) PlayMusicHere();
}

// The application handlers capture a raw this, so they are removed by owner before the object
// goes.
void SoundManager::OnDestroy() {
    engine::World& world = GetWorld();
    ApplicationEvents& app = ApplicationEvents::Of(world);
    app.OnPaused().RemoveAll(this);
    app.OnResumed().RemoveAll(this);
    app.OnQuitting().RemoveAll(this);
    Telvar::onSceneChanged(world).RemoveAll(this);
    // The sequence's job belongs to the Telvar runner, not to this component, so it is ended
    // through its handle.
    sequence.Cancel();
}

int SoundManager::CurrentMusicIndex(engine::World& world) { return Instance(world)->currentMusicIndex; }

// Changes the field alone, without a range check or a stored setting. A running sequence advances
// from it: set to 3 during a track, the next one is 4, or 0 if the list is shorter. Loop mode
// replaces it with the stored index on the next PlayMusic.
void SoundManager::SetCurrentMusicIndex(engine::World& world, int index) { Instance(world)->currentMusicIndex = index; }

float SoundManager::MusicVolume(engine::World& world) {
    return LocalSettings::GetFloat(world, MusicVolumePref, DefaultVolume);
}

// The setting is written even when there is no source; AddMusicSource reads it back when it makes
// the next one.
void SoundManager::SetMusicVolume(engine::World& world, float volume) {
    LocalSettings::SetFloat(world, "SoundManager::SetMusicVolume", MusicVolumePref, volume);
    if (engine::AudioSource* source = Instance(world)->MusicSource()) source->volume = volume;
}

float SoundManager::EffectVolume(engine::World& world) {
    return LocalSettings::GetFloat(world, EffectVolumePref, DefaultVolume);
}

void SoundManager::SetEffectVolume(engine::World& world, float volume) {
    LocalSettings::SetFloat(world, "SoundManager::SetEffectVolume", EffectVolumePref, volume);
    if (engine::AudioSource* source = Instance(world)->EffectSource()) source->volume = volume;
}

bool SoundManager::HasMusic(engine::World& world) { return Instance(world)->HasMusicHere(); }

bool SoundManager::HasMusicHere() {
    // The default of 1 makes music count as on until a switch has been stored.
    return !musics.empty() && LocalSettings::GetInt(GetWorld(), MusicOnPref, 1) != 0;
}

bool SoundManager::HasEffect(engine::World& world) { return LocalSettings::GetInt(world, EffectOnPref, 1) != 0; }

bool SoundManager::IsPlayingMusic(engine::World& world) {
    const engine::AudioSource* source = Instance(world)->MusicSource();
    return source && source->IsPlaying();
}

bool SoundManager::IsPlayingEffect(engine::World& world) {
    const engine::AudioSource* source = Instance(world)->EffectSource();
    return source && source->IsPlaying();
}

int SoundManager::MusicCount(engine::World& world) { return static_cast<int>(Instance(world)->musics.size()); }

std::shared_ptr<engine::AudioClip> SoundManager::CurrentMusic(engine::World& world) {
    const engine::AudioSource* source = Instance(world)->MusicSource();
    return source && source->IsPlaying() ? source->clip : nullptr;
}

bool SoundManager::Loop(engine::World& world) { return Instance(world)->isLoop; }

// Builds a new object holding one source and ties its life to the scene-changed event. The handler
// holds a Ref, not a pointer, because the object may already be gone when the event is raised.
engine::AudioSource* SoundManager::NewSource(std::string_view name, std::string_view method, float volume,
                                             engine::AudioGroup group) {
    engine::World& world = GetWorld();
    engine::GameObject* object = world.CreateGameObject(std::string(name));
    auto* source = object->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = isLoop;
    source->volume = volume;
    source->group = group;
    // The source goes with the next framework scene load and is made again on demand.
    Telvar::onSceneChanged(world).Add(this, method, [&world, doomed = engine::Ref<engine::GameObject>(object)] {
        if (doomed) world.Destroy(doomed.Get());
    });
    return source;
}

void SoundManager::AddMusicSource() {
    // The stored volume is read when a source is created; an existing source keeps the volume it
    // has.
    if (!mMusicSource) mMusicSource = NewSource(MusicSourceName, "DestroyMusicSource", MusicVolume(GetWorld()), engine::AudioGroup::Music);
}

void SoundManager::AddEffectSource() {
    if (!mSonoreEffectSource) {
        mSonoreEffectSource =
            NewSource(EffectSourceName, "DestroyEffectSource", EffectVolume(GetWorld()), engine::AudioGroup::Interface);
    }
}

// Needs an index inside musics. Both callers make sure of it: they return early on an empty list
// and turn an index outside it into 0.
void SoundManager::PlayTrack(int index) {
    AddMusicSource();
    engine::AudioSource* source = MusicSource();
    source->clip = musics[static_cast<size_t>(index)];
    // Set again for each track, since isLoop may have changed after the source was made.
    source->loop = isLoop;
    source->Play();
}

void SoundManager::PlayMusic(engine::World& world) { Instance(world)->PlayMusicHere(); }

void SoundManager::PlayMusicHere() {
    if (!HasMusicHere()) return;
    AddMusicSource();
    if (!isLoop) {
        StartSequence();
        return;
    }
    // Loop mode goes by the stored index, not by currentMusicIndex. With three tracks a stored 5
    // plays track 0, and the setting itself stays 5.
    int index = LocalSettings::GetInt(GetWorld(), CurrentMusicPref, 0);
    if (index < 0 || index >= static_cast<int>(musics.size())) index = 0;
    currentMusicIndex = index;
    PlayTrack(index);
}

void SoundManager::PlayMusic(engine::World& world, int index) {
    // The index goes to both places because the sequence starts from the field while loop mode
    // reads the setting. It is not checked here; PlayMusicHere or SequenceStep handles one outside
    // the list.
    Instance(world)->currentMusicIndex = index;
    LocalSettings::SetInt(world, "SoundManager::PlayMusic", CurrentMusicPref, index);
    PlayMusic(world);
}

void SoundManager::StartSequence() {
    // Cancelling the earlier routine keeps two of them from advancing the same index. The end time
    // of -1 tells SequenceStep to start the current track instead of waiting for one.
    sequence.Cancel();
    sequenceTrackEnds = -1.0;
    // The first step runs here, so the music starts within this call, and no routine is made when
    // there is nothing to play.
    if (!SequenceStep()) return;
    // Runs on the framework runner, so a framework scene load stops it with the other routines.
    sequence = Telvar::DOCoroutine(GetWorld(), [self = engine::Ref<SoundManager>(this)] {
        return self && self->SequenceStep();
    });
}

// A negative sequenceTrackEnds means that no track has been started; otherwise it is the game time
// to wait for. A clip of 4 seconds started at 10 ends at 14: steps before 14 return true without a
// change, and the first one from 14 on advances the index.
bool SoundManager::SequenceStep() {
    engine::World& world = GetWorld();
    if (sequenceTrackEnds >= 0.0) {
        if (world.GetTime().time < sequenceTrackEnds) return true;
        ++currentMusicIndex;
    }
    // Tested when a track is due, not while one is playing. The index saved here may already be
    // one past the last track; the range check in PlayMusicHere covers that.
    if (!HasMusicHere()) {
        LocalSettings::SetInt(world, "SoundManager::PlayMusic", CurrentMusicPref, currentMusicIndex);
        sequenceTrackEnds = -1.0;
        return false;
    }
    // This is also what repeats the list: after track 2 of three the index is 3 and returns to 0.
    if (currentMusicIndex < 0 || currentMusicIndex >= static_cast<int>(musics.size())) currentMusicIndex = 0;
    PlayTrack(currentMusicIndex);
    const auto& clip = musics[static_cast<size_t>(currentMusicIndex)];
    // An empty entry counts as 0 seconds long, so the next frame moves on to the following track.
    sequenceTrackEnds = world.GetTime().time + (clip ? clip->Length() : 0.0f);
    return true;
}

void SoundManager::StopMusic(engine::World& world) {
    if (!HasMusic(world)) return;
    if (engine::AudioSource* source = Instance(world)->MusicSource()) source->Stop();
}

void SoundManager::PauseMusic(engine::World& world) {
    if (!HasMusic(world)) return;
    if (engine::AudioSource* source = Instance(world)->MusicSource()) source->Pause();
}

void SoundManager::ResumeMusic(engine::World& world) {
    if (!HasMusic(world)) return;
    if (engine::AudioSource* source = Instance(world)->MusicSource()) source->UnPause();
}

void SoundManager::ShuffleMusics(engine::World& world) {
    if (!HasMusic(world)) return;
    SoundManager* manager = Instance(world);
    manager->AddMusicSource();
    auto& list = manager->musics;
    std::mt19937& random = TelvarContext::Of(world).Random();
    for (size_t i = 0; i < list.size(); ++i) {
        // Drawing j from i to the end, i included, gives all orders the same chance. With A, B, C,
        // the draw j = 2 at i = 0 gives C, B, A, and the first place is then settled.
        // currentMusicIndex is not adjusted, so it may now stand for another clip.
        const size_t j = std::uniform_int_distribution<size_t>(i, list.size() - 1)(random);
        std::swap(list[i], list[j]);
    }
}

void SoundManager::AddMusic(engine::World& world, std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) {
        engine::LogWarning("SoundManager::AddMusic(): no clip given");
        return;
    }
    Instance(world)->musics.push_back(std::move(clip));
}

void SoundManager::PlayEffect(engine::World& world, std::shared_ptr<engine::AudioClip> clip) {
    // The switch is tested before the source is made, so muted effects create nothing.
    if (!HasEffect(world)) return;
    SoundManager* manager = Instance(world);
    manager->AddEffectSource();
    manager->EffectSource()->PlayOneShot(std::move(clip));
}

void SoundManager::PlayEffect(engine::World& world, std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position) {
    if (!HasEffect(world)) return;
    Instance(world)->AddEffectSource();
    if (!clip) return;
    // This emitter is separate from the effect source, so SetEffectVolume has no influence on it.
    if (engine::AudioSource* emitter = engine::AudioSource::PlayClipAtPoint(world, std::move(clip), position, 1.0f)) {
        emitter->group = engine::AudioGroup::Interface;  // at full volume, as it says
    }
}

void SoundManager::DOOnMusic() {
    // The switch has to be stored first, since PlayMusicHere returns while it reads 0.
    LocalSettings::SetInt(GetWorld(), "SoundManager::DOOnMusic", MusicOnPref, 1);
    PlayMusicHere();
}

void SoundManager::DOOffMusic() {
    LocalSettings::SetInt(GetWorld(), "SoundManager::DOOffMusic", MusicOnPref, 0);
    // The source is stopped directly because StopMusic would return early now that the switch is
    // off.
    if (engine::AudioSource* source = MusicSource()) source->Stop();
}

void SoundManager::DOOnEffects() { LocalSettings::SetInt(GetWorld(), "SoundManager::DOOnEffects", EffectOnPref, 1); }

// Takes effect at the next PlayEffect; a sound already playing is not stopped.
void SoundManager::DOOffEffects() { LocalSettings::SetInt(GetWorld(), "SoundManager::DOOffEffects", EffectOnPref, 0); }

// The current track's index is left out on purpose of the reset, so loop mode finds it again in
// the next run.
void SoundManager::StoreDefaultsForNextRun() {
    if (keepSettingsOnQuit) return;
    engine::World& world = GetWorld();
    constexpr std::string_view op = "SoundManager::OnApplicationQuit";
    LocalSettings::SetInt(world, op, MusicOnPref, 1);
    LocalSettings::SetInt(world, op, EffectOnPref, 1);
    LocalSettings::SetFloat(world, op, MusicVolumePref, DefaultVolume);
    LocalSettings::SetFloat(world, op, EffectVolumePref, DefaultVolume);
}

void SoundManager::AddListeners(engine::World& world, engine::Toggle& musicToggle, engine::Slider& musicSlider,
                                engine::Toggle& effectToggle, engine::Slider& effectSlider) {
    // Each control gets its value before its handler is added, so the initial state cannot run
    // DOOnMusic and start playback. With an empty list the toggle shows off even if the stored
    // switch is on.
    musicToggle.SetIsOn(HasMusic(world));
    musicToggle.onValueChanged.Add([&world](bool on) {
        // The manager is looked up at each change instead of captured, so the handler holds no
        // pointer to it; the world must outlive the controls.
        SoundManager* manager = Instance(world);
        on ? manager->DOOnMusic() : manager->DOOffMusic();
    });
    effectToggle.SetIsOn(HasEffect(world));
    effectToggle.onValueChanged.Add([&world](bool on) {
        SoundManager* manager = Instance(world);
        on ? manager->DOOnEffects() : manager->DOOffEffects();
    });
    musicSlider.SetValue(MusicVolume(world));
    musicSlider.onValueChanged.Add([&world](float value) { SetMusicVolume(world, value); });
    effectSlider.SetValue(EffectVolume(world));
    effectSlider.onValueChanged.Add([&world](float value) { SetEffectVolume(world, value); });
}

}  // namespace TelvarEngine
