#pragma once
// Short positional sound effects from a fixed ring of sources copied from one template; a request
// whose id is still cooling down is dropped, so a rapidly repeated event does not stack.

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "MonoSingleton.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace tower {

class SoundMgr : public Framework::MonoSingleton<SoundMgr> {
public:
    struct PlayParameters {
        float Pitch = 1.0f;
        float Volume = 1.0f;
        int SourceID = 0;
        bool Loop = false;
    };
    struct PlayEvent {
        float Time = 0.0f;  ///< seconds of cooldown left
    };

    /// The template copied into the pool, and the pool's size (at least 1); read at creation.
    engine::AudioSource* referenceSource = nullptr;
    int sourceCount = 4;

    void PlaySound(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float delayedTime,
                   PlayParameters parameters, float cooldownTime);
    /// Pitch 1, volume 1, no loop, 0.5 s cooldown, id from the time of day.
    void PlaySound(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float delayedTime);
    void PlaySound(std::shared_ptr<engine::AudioClip> clip);
    void PauseSound(const std::shared_ptr<engine::AudioClip>& clip);
    void StopSound(const std::shared_ptr<engine::AudioClip>& clip);
    /// A new, unparented copy of referenceSource.
    engine::AudioSource* GetNewSource();

    /// "HHmmssfff" of the local time of day as a number, plus 1000.
    static int SourceIdAt(std::chrono::system_clock::time_point now);

    const std::vector<engine::AudioSource*>& SourcePool() const { return sourcePool; }
    bool IsCoolingDown(int sourceId) const { return m_PlayEvents.count(sourceId) != 0; }

    void Awake() override;
    void Update() override;

private:
    std::map<int, PlayEvent> m_PlayEvents;
    std::vector<int> m_PlayingSources;
    std::vector<engine::AudioSource*> sourcePool;
    int m_UsedSource = 0;
    std::vector<int> IDToRemove;
};

}  // namespace tower
