#pragma once
// The scene's named layers and masks of them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int LayerCount = 32;

/// Layer number for a name, -1 when no layer has that name.
int NameToLayer(std::string_view name);
/// Name of a layer number, empty when unnamed.
std::string LayerToName(int layer);

struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask OfLayer(int layer) {
        return {layer >= 0 && layer < LayerCount ? (1u << layer) : 0u};
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LayerCount && (value & (1u << layer)) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
    constexpr LayerMask operator&(LayerMask o) const { return {value & o.value}; }
    constexpr LayerMask operator~() const { return {~value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
