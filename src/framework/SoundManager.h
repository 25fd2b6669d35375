#pragma once
// The framework's player for background music and UI sound effects. The music and effect
// switches and volumes live in the local settings (reset to on and 0.5 when the program
// quits, unless the scene keeps them); the index of the current track survives between runs.
// Its two sources set their volumes themselves, so they play through the mixer's music and
// interface groups, whose own volumes it leaves alone.

#include <memory>
#include <string_view>
#include <vector>

#include "DesignPatterns/Singleton.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine

namespace TelvarEngine {

class SoundManager final : public DesignPatterns::Singleton<SoundManager> {
public:
    static constexpr std::string_view TypeName = "TelvarEngine.SoundManager";

    static constexpr std::string_view MusicOnPref = "___MUSIC_ON___";
    static constexpr std::string_view MusicVolumePref = "___MUSIC_VOLUME___";
    static constexpr std::string_view EffectOnPref = "___EFFECT_ON___";
    static constexpr std::string_view EffectVolumePref = "___EFFECT_VOLUME___";
    static constexpr std::string_view CurrentMusicPref = "___CURRENT_MUSIC___";
    static constexpr float DefaultVolume = 0.5f;

    static constexpr std::string_view MusicSourceName = "Music Audio Source";
    static constexpr std::string_view EffectSourceName = "Effect Audio Source";

    /// Index of the track that plays or played last.
    static int CurrentMusicIndex(engine::World& world);
    static void SetCurrentMusicIndex(engine::World& world, int index);

    static float MusicVolume(engine::World& world);
    /// Stores the volume and applies it to the music source.
    static void SetMusicVolume(engine::World& world, float volume);
    static float EffectVolume(engine::World& world);
    static void SetEffectVolume(engine::World& world, float volume);

    /// The music list is not empty and the music switch is on.
    static bool HasMusic(engine::World& world);
    /// The effect switch is on.
    static bool HasEffect(engine::World& world);
    static bool IsPlayingMusic(engine::World& world);
    static bool IsPlayingEffect(engine::World& world);
    static int MusicCount(engine::World& world);
    /// The music source's clip while music plays, else null.
    static std::shared_ptr<engine::AudioClip> CurrentMusic(engine::World& world);
    static bool Loop(engine::World& world);

    /// Loops the stored track (0 when the stored index is past the list), or, when not
    /// looping, plays the list in sequence from the current index.
    static void PlayMusic(engine::World& world);
    static void PlayMusic(engine::World& world, int index);
    static void AddMusic(engine::World& world, std::shared_ptr<engine::AudioClip> clip);
    static void StopMusic(engine::World& world);
    static void PauseMusic(engine::World& world);
    static void ResumeMusic(engine::World& world);
    /// Shuffles the music list in place.
    static void ShuffleMusics(engine::World& world);
    /// Plays the clip once on the effect source, at the effect volume.
    static void PlayEffect(engine::World& world, std::shared_ptr<engine::AudioClip> clip);
    /// Plays the clip once at a world position, at full volume.
    static void PlayEffect(engine::World& world, std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position);
    /// Binds the switches and volumes to two toggles and two sliders, both ways.
    static void AddListeners(engine::World& world, engine::Toggle& musicToggle, engine::Slider& musicSlider,
                             engine::Toggle& effectToggle, engine::Slider& effectSlider);

    void DOOnMusic();
    void DOOffMusic();
    void DOOnEffects();
    void DOOffEffects();
    /// Creates the music source when there is none (again after a framework scene load).
    void AddMusicSource();
    void AddEffectSource();

    engine::AudioSource* MusicSource() const { return mMusicSource.Get(); }
    engine::AudioSource* EffectSource() const { return mSonoreEffectSource.Get(); }

    // Scene content, set before the manager wakes.
    std::vector<std::shared_ptr<engine::AudioClip>> musics;
    bool isPlayingOnAwake = false;
    bool isLoop = true;
    /// The switches and volumes outlive the run: a scene whose player sets them keeps them,
    /// instead of their going back to on and 0.5 at quit.
    bool keepSettingsOnQuit = false;

    void Awake() override;
    void OnDestroy() override;

private:
    bool HasMusicHere();
    void PlayMusicHere();
    engine::AudioSource* NewSource(std::string_view name, std::string_view method, float volume,
                                   engine::AudioGroup group);
    void PlayTrack(int index);
    /// One step of the sequence: false once it ends.
    bool SequenceStep();
    void StartSequence();
    void StoreDefaultsForNextRun();

    engine::Ref<engine::AudioSource> mSonoreEffectSource;
    engine::Ref<engine::AudioSource> mMusicSource;
    engine::RoutineHandle sequence;
    double sequenceTrackEnds = -1.0;  ///< game time when the playing track of the sequence ends
    int currentMusicIndex = 0;
};

}  // namespace TelvarEngine
