#pragma once
// The scene's sound content: the clip of every menu control, panel and piece, the game's pool of
// effect sources (knocks), the voice manager that speaks the prompts, and the menu music.

namespace engine {
class World;
}

namespace tower {

struct SceneSounds {
    static constexpr int EffectSources = 12;  ///< knocks and other pooled effects heard at once

    /// Gives the templates their clips: menu buttons, level slots, the start control, the round
    /// points, the winner panel, the time panel and every block type. Call after the templates
    /// are registered and before any of them is made.
    static void DressTemplates(engine::World& world);
    /// The effect pool, the voice manager and the menu music.
    static void Build(engine::World& world);
};

}  // namespace tower
