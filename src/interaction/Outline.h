#pragma once
// Pulses a material's outline intensity between a minimum and a maximum while highlighted.
// All outlines of a world share one phase, so they pulse in step.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/WorldSystem.h"

namespace engine {
class Material;
}

namespace tower {

/// The phase every outline of a world advances.
class OutlinePhase final : public engine::WorldSystem {
public:
    float t = 0.0f;
};

class Outline : public engine::Component {
public:
    bool highlight = false;
    float maximum = 1.0f;
    float minimum = 0.3f;
    float speed = 1.0f;  ///< phase per second

    float Intensity() const { return intensity; }
    static float& Phase(engine::World& world);

    void HighLight();
    void UndoHighlight();

    void Start() override;
    void Update() override;

private:
    engine::Material* material = nullptr;
    float intensity = 0.0f;
};

}  // namespace tower
