/*
 * Keeps surface properties in two maps keyed by name, one for colours and one for floats; reading
 * an unset name gives black or 0 and adds nothing, and "_Color" is set from construction on.
 */
#include "Material.h"

namespace engine {

Material::Material(std::string name_, Color color) : name(std::move(name_)) { SetMainColor(color); }

std::shared_ptr<Material> Material::Create(Color color, std::string name) {
    return std::make_shared<Material>(std::move(name), color);
}

bool Material::HasProperty(std::string_view property) const {
    return colors.find(property) != colors.end() || floats.find(property) != floats.end();
}

Color Material::GetColor(std::string_view property) const {
    const auto it = colors.find(property);
    return it != colors.end() ? it->second : Color::black();
}

void Material::SetColor(std::string_view property, Color value) {
    // The maps compare with std::less<>, so the string_view is looked up as it is and a
    // std::string is built only for a new name.
    const auto it = colors.find(property);
    if (it != colors.end()) {
        it->second = value;
    } else {
        colors.emplace(std::string(property), value);
    }
}

float Material::GetFloat(std::string_view property) const {
    const auto it = floats.find(property);
    return it != floats.end() ? it->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    const auto it = floats.find(property);
    if (it != floats.end()) {
        it->second = value;
    } else {
        floats.emplace(std::string(property), value);
    }
}

Color Material::EffectiveEmission() const {
    // An unset "_Intensity" counts as 1 here, where GetFloat would give 0 and put the emission
    // out. Red 0.5 at intensity 3 gives 1.5.
    const auto it = floats.find("_Intensity");
    const float intensity = it != floats.end() ? it->second : 1.0f;
    const Color e = EmissionColor();
    return {e.r * intensity, e.g * intensity, e.b * intensity, 1.0f};
}

}  // namespace engine
