#pragma once
// Spoken prompts: one source per clip, reused when the prompt comes again; starting one prompt
// stops whichever other prompt is speaking.

#include <memory>
#include <string_view>
#include <vector>

#include "MonoSingleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace tower {

class VoiceMgr : public Framework::MonoSingleton<VoiceMgr> {
public:
    /// Template for new prompt sources.
    engine::AudioSource* reference = nullptr;
    /// The prompt sources: those on this object at creation, then the ones made from reference.
    std::vector<engine::AudioSource*> voices;

    /// Starts every source holding a clip of that name after `time` seconds and stops every
    /// other playing one; the last started, or nullptr.
    engine::AudioSource* PlayVoice(std::string_view name, float time);
    void PlayVoice(std::shared_ptr<engine::AudioClip> clip, float time);
    engine::AudioSource* GetVoice(std::string_view name) const;

    void Awake() override;
};

}  // namespace tower
