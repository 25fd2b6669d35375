#pragma once
// How the game's pieces look in the main scene: the game registers "Block", "BearToy" and "Wand"
// with their rules and a stand-in shape; this dresses them at their real size (a wooden block,
// a toy bear of simple shapes, a slim wand with a glowing tip), gives the bear its landing thud
// and the wand its zap, and keeps everything else.

namespace engine {
class World;
}

namespace tower {

struct TemplateLooks {
    /// Wraps the registered templates of the three pieces; call after they are registered.
    static void Apply(engine::World& world);
};

}  // namespace tower
