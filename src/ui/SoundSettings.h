#pragma once
// The player's two volumes, kept in the local settings by the framework's sound manager: music
// on the manager's music source, effects (every other sound of the game, prompts included) as
// the mixer's effects group volume.

namespace engine {
class World;
}

namespace tower {

class SoundSettings {
public:
    /// The effects' volume until the player sets one: full, as the game's sounds are made (the
    /// music starts at the framework's half).
    static constexpr float DefaultEffectsVolume = 1.0f;

    static float MusicVolume(engine::World& world);
    static float EffectsVolume(engine::World& world);
    /// Stores the volume and plays the music at it at once.
    static void SetMusicVolume(engine::World& world, float volume);
    /// Stores the volume and mixes every effect at it at once.
    static void SetEffectsVolume(engine::World& world, float volume);
    /// The stored effects volume to the mixer, at start.
    static void ApplyStored(engine::World& world);
};

}  // namespace tower
