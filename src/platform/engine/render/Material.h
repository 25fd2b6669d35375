#pragma once
// How a surface looks: named colour and float properties, a main texture, lit or unlit,
// opaque or blended. "_Color" is the base colour, "_EmissionColor" light of its own, scaled
// by "_Intensity" (1 when unset). "_EdgeDarkening" (0..1) draws a thin dark line round each
// face of a box, so stacked blocks read apart.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "../math/Color.h"
#include "Texture.h"

namespace engine {

enum class BlendMode { Opaque, Transparent };

class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::white());
    static std::shared_ptr<Material> Create(Color color, std::string name = "Material");

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    bool HasProperty(std::string_view property) const;
    /// Black (or 0) for a property never set.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color value) { SetColor("_Color", value); }
    Color EmissionColor() const { return GetColor("_EmissionColor"); }
    /// Emission times "_Intensity".
    Color EffectiveEmission() const;

    std::shared_ptr<Texture> mainTexture;
    BlendMode blendMode = BlendMode::Opaque;
    bool lit = true;
    bool castShadows = true;

private:
    std::string name;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
};

}  // namespace engine
