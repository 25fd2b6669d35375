/*
 * Destroys its own object on the first Update that finds no audio source or one that is not
 * playing, so playback must have begun by then.
 */
#include "PlaySoundEffect.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace tower {

void PlaySoundEffect::Awake() { soundEffect = GetComponent<engine::AudioSource>(); }

void PlaySoundEffect::Update() {
    if (!soundEffect || !soundEffect->IsPlaying()) GetWorld().Destroy(GetGameObject());
}

}  // namespace tower
