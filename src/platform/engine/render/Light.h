#pragma once
// A light on its game object. The first directional light shines along the transform's forward
// (+z) and may cast shadows; up to four point lights add unshadowed light within their range.
// The shadow map is fitted round every shadow caster, so turn castShadows off on large floors
// and tables (they still receive shadows) to keep it sharp on what stands on them.

#include "../core/Component.h"
#include "../math/Color.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  ///< metres, point lights only
    LightShadows shadows = LightShadows::Soft;
    /// Shadowed world extent around the shadow casters, metres; 0 fits all casters.
    float shadowDistance = 0.0f;
};

}  // namespace engine
