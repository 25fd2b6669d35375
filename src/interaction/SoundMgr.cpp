/*
 * Plays effects through a pool of copied sources that is filled in Awake and handed out in turn.
 * The shorter PlaySound overloads fill in defaults and end in the longest one, which checks the
 * cooldown, sets up the next source and records the request's id. Update counts the cooldowns down
 * and frees the ids that have run out.
 */
#include "SoundMgr.h"

#include <ctime>

#include "AudioSourceCopy.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Time.h"

namespace tower {

void SoundMgr::Awake() {
    MonoSingleton::Awake();
    for (int i = 0; i < sourceCount; ++i) {
        engine::AudioSource* source = CopyAudioSource(GetWorld(), referenceSource, GetTransform(), "SoundMgrSource");
        // Pooled objects wait inactive until PlaySound switches them on.
        source->GetGameObject()->SetActive(false);
        sourcePool.push_back(source);
    }
}

int SoundMgr::SourceIdAt(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Packs the time into decimal digits: 14:05:09.123 gives 140509123, plus 1000 makes 140510123.
    // The largest result, 235960999 for the last millisecond of a day, still fits a 32-bit int.
    return ((local.tm_hour * 100 + local.tm_min) * 100 + local.tm_sec) * 1000 + static_cast<int>(millis) + 1000;
}

void SoundMgr::PlaySound(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float delayedTime,
                         PlayParameters parameters, float cooldownTime) {
    // A cooling id is refused before a source is taken, so a dropped request does not advance the
    // ring.
    if (!clip || m_PlayEvents.count(parameters.SourceID) != 0) return;
    // Also guards the modulo below against division by zero.
    if (sourcePool.empty()) return;
    engine::AudioSource* source = sourcePool[static_cast<size_t>(m_UsedSource)];
    m_PlayingSources.push_back(m_UsedSource);
    // Sources are taken in strict rotation without asking whether they are busy. With four, the
    // order is 0, 1, 2, 3, 0, so a fifth request reuses the first source even if it is still
    // sounding.
    m_UsedSource = (m_UsedSource + 1) % static_cast<int>(sourcePool.size());
    source->GetGameObject()->SetActive(true);
    source->GetTransform()->SetPosition(position);
    source->clip = std::move(clip);
    source->volume = parameters.Volume;
    source->pitch = parameters.Pitch;
    source->loop = parameters.Loop;
    m_PlayEvents[parameters.SourceID] = PlayEvent{cooldownTime};
    source->PlayDelayed(delayedTime);
}

void SoundMgr::PlaySound(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float delayedTime) {
    PlayParameters parameters;
    // The id comes from the clock, not the clip, so two such calls within the same millisecond
    // share an id and the second is dropped, even for different clips.
    parameters.SourceID = SourceIdAt(std::chrono::system_clock::now());
    PlaySound(std::move(clip), position, delayedTime, parameters, 0.5f);
}

void SoundMgr::PlaySound(std::shared_ptr<engine::AudioClip> clip) {
    PlaySound(std::move(clip), GetTransform()->Position(), 0.0f);
}

void SoundMgr::PauseSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    for (const int index : m_PlayingSources) {
        engine::AudioSource* source = sourcePool[static_cast<size_t>(index)];
        if (source->clip && source->clip->Name() == clip->Name()) {
            source->Pause();
            return;
        }
    }
}

void SoundMgr::StopSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    for (const int index : m_PlayingSources) {
        engine::AudioSource* source = sourcePool[static_cast<size_t>(index)];
        if (source->clip && source->clip->Name() == clip->Name()) source->Stop();
    }
}

// The copy is not added to the pool, so PlaySound will not reuse it and StopSound does not reach
// it.
engine::AudioSource* SoundMgr::GetNewSource() { return CopyAudioSource(GetWorld(), referenceSource, nullptr, "SoundMgrSource"); }

void SoundMgr::Update() {
    const float frameTime = GetTime().deltaTime;
    for (auto& [id, event] : m_PlayEvents) {
        event.Time -= frameTime;
        // Expired ids are only collected here, because erasing from the map inside this loop would
        // invalidate its iterator. A cooldown of 0.5 s at 0.125 s per frame ends on the fourth
        // Update.
        if (event.Time <= 0.0f) IDToRemove.push_back(id);
    }
    for (const int id : IDToRemove) m_PlayEvents.erase(id);
    IDToRemove.clear();
    for (const int index : m_PlayingSources) {
        engine::AudioSource* source = sourcePool[static_cast<size_t>(index)];
        if (!source->IsPlaying()) source->GetGameObject()->SetActive(false);
    }
    m_PlayingSources.clear();
}

}  // namespace tower
