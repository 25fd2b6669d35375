#pragma once
// The mixer's groups: every source plays through one, and each group has a volume of its own
// on top of the sources' volumes, as a mixing desk's faders sit on top of its channels.

#include <array>
#include <cstddef>

namespace engine {

enum class AudioGroup : int {
    Effects = 0,    ///< the default: sound effects and spoken prompts
    Music = 1,      ///< background music
    Interface = 2,  ///< interface sounds whose player sets their volume on the source itself
};

inline constexpr std::size_t AudioGroupCount = 3;

/// One volume (0..1) per group.
using AudioGroupVolumes = std::array<float, AudioGroupCount>;

}  // namespace engine
