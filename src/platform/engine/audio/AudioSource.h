#pragma once
// Plays clips from its game object. Playback time is kept in game time (scaled by pitch), so
// IsPlaying turns false when the clip would have ended whether or not a device is playing it.

#include <cstdint>
#include <memory>
#include <vector>

#include "../core/Component.h"
#include "../math/Vector3.h"
#include "AudioClip.h"
#include "AudioGroup.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  ///< 0..1
    AudioGroup group = AudioGroup::Effects;
    float pitch = 1.0f;   ///< playback speed factor
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0.0f;  ///< 0: heard everywhere alike; 1: from the object's position
    float minDistance = 1.0f;   ///< metres
    float maxDistance = 500.0f; ///< metres

    void Play();
    void PlayDelayed(float seconds);
    /// Plays `oneShot` on top of whatever plays, without replacing the clip.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    /// Playing, waiting for a delayed start, or a one-shot still sounding. False while paused.
    bool IsPlaying() const;
    /// The gain its main voice is mixed with (its volume, its group's, the master volume);
    /// its own volume alone without an audio system.
    float MixedGain() const;
    /// Seconds into the clip.
    float Time() const { return position; }

    /// A temporary object at `position` plays `clip` once and is destroyed when it ends.
    static AudioSource* PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, Vector3 position,
                                        float volume = 1.0f);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Called by the AudioSystem each frame to move voices along with the object.
    void SyncVoices(AudioSystem& system);

private:
    enum class State { Stopped, Delayed, Playing };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float position = 0.0f;
        float volumeScale = 1.0f;
        std::uint32_t voice = 0;
    };

    AudioSystem* System() const;
    void StartMainVoice();
    void StopMainVoice();
    float Gain(float scale) const;

    State state = State::Stopped;
    bool paused = false;
    float position = 0.0f;
    float delayLeft = 0.0f;
    std::uint32_t mainVoice = 0;
    std::vector<OneShot> oneShots;
};

}  // namespace engine
