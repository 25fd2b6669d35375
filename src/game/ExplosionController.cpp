/*
 * Sets the start colour before playing the effect, and does nothing without an effect.
 */
#include "ExplosionController.h"

#include "platform/engine/render/ParticleEffect.h"

namespace tower {

void ExplosionController::SetColor(engine::Color color) {
    if (!_particleSystem) return;
    _particleSystem->startColor = color;
    _particleSystem->Play();
}

}  // namespace tower
