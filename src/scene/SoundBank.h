#pragma once
// The pieces' sounds, made from a few lines of arithmetic so they need no files: the bear's
// thud when it lands, the wand's zap when it takes a block.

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
};

}  // namespace tower
