#pragma once
// The game's own sounds, made from a few lines of arithmetic so they need no files: the bear's
// thud when it lands, the wand's zap when it takes a block, the knock of wood on wood, and the
// jingles of the start control, the round points, the winner and the end of a turn's time.

#include <memory>

namespace engine {
class AudioClip;
}

namespace tower {

struct SoundBank {
    static constexpr int SampleRate = 22050;
    /// A short low knock with a little rattle, 0.35 s.
    static std::shared_ptr<engine::AudioClip> Thud();
    /// A falling chirp, 0.2 s.
    static std::shared_ptr<engine::AudioClip> Zap();
    /// A short hollow knock of one block on another or on the desk, 0.12 s.
    static std::shared_ptr<engine::AudioClip> Knock();
    /// Three rising notes, 0.45 s.
    static std::shared_ptr<engine::AudioClip> Start();
    /// Two bright notes, a coin, 0.3 s.
    static std::shared_ptr<engine::AudioClip> Points();
    /// A four-note fanfare, 1.2 s.
    static std::shared_ptr<engine::AudioClip> Fanfare();
    /// A low buzz, 0.5 s.
    static std::shared_ptr<engine::AudioClip> TimeUp();
};

}  // namespace tower
