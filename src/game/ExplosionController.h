#pragma once
// Plays a particle burst in a given colour.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Color.h"

namespace engine {
class ParticleEffect;
}

namespace tower {

class ExplosionController final : public engine::Component {
public:
    engine::Ref<engine::ParticleEffect> _particleSystem;

    void SetColor(engine::Color color);
};

}  // namespace tower
