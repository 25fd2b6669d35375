/*
 * Creates a named object, optionally under a parent, adds an audio source with the template's
 * settings and returns it without starting it.
 */
#pragma once
// A new audio source with the settings of a template source, on a new object.

#include <string>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"

namespace tower {

inline engine::AudioSource* CopyAudioSource(engine::World& world, const engine::AudioSource* reference,
                                            engine::Transform* parent, const std::string& name) {
    engine::GameObject* object = world.CreateGameObject(name);
    // Passing false keeps the local pose instead of the world pose, so the new object is placed
    // relative to its parent.
    if (parent) object->GetTransform()->SetParent(parent, false);
    auto* source = object->AddComponent<engine::AudioSource>();
    // Without a template the source keeps the component's own defaults.
    if (reference) {
        source->clip = reference->clip;
        source->volume = reference->volume;
        source->pitch = reference->pitch;
        source->loop = reference->loop;
        source->mute = reference->mute;
        source->spatialBlend = reference->spatialBlend;
        source->minDistance = reference->minDistance;
        source->maxDistance = reference->maxDistance;
    }
    // Set outside the block above, so it holds even when the template plays on awake or is null.
    source->playOnAwake = false;
    return source;
}

}  // namespace tower
