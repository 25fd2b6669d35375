/*
 * Loads the sound files from the content folder and checks that each one opens, has a plausible
 * length and is not silent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/device/DataFolder.h"

namespace {

// Dividing by 32768 puts a full-scale 16-bit signal near 1.0, so a limit of 0.02 is about 655
// sample units. A clip without samples gives 0 / 0, which is NaN and fails the greater-than
// checks.
double Rms(const engine::AudioClip& clip) {
    double sum = 0.0;
    for (const std::int16_t s : clip.Samples()) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(clip.Samples().size())) / 32768.0;
}

}  // namespace

TEST(ContentSounds, EffectsAreShortAndAudible) {
    struct Case {
        const char* file;
        float maxSeconds;
    };
    const Case cases[] = {{"snap.wav", 0.1f},    {"grab.wav", 0.15f},   {"release.wav", 0.2f},
                          {"disappear.wav", 0.8f}, {"appear.wav", 0.8f}, {"press.wav", 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto clip = engine::AudioClip::Load(engine::ContentFolder() / "sounds" / c.file);
        // This is fatal because the clip is dereferenced below; it also ends the test, so files
        // later in the table go unchecked.
        ASSERT_TRUE(clip.ok()) << clip.error();
        EXPECT_GT((*clip)->Length(), 0.02f);
        EXPECT_LE((*clip)->Length(), c.maxSeconds);
        EXPECT_GT(Rms(**clip), 0.02) << "not silence";
    }
}

TEST(ContentSounds, EveryPromptIsSpokenInBothLanguages) {
    for (const char* language : {"english", "chinese"}) {
        for (const char* prompt : {"grab_hint", "wand_hint", "menu_hint"}) {
            SCOPED_TRACE(std::string(language) + "/" + prompt);
            auto clip = engine::AudioClip::Load(engine::ContentFolder() / "sounds" / "voice" / language /
                                                (std::string(prompt) + ".wav"));
            ASSERT_TRUE(clip.ok()) << clip.error();
            EXPECT_GT((*clip)->Length(), 0.8f);
            EXPECT_GT(Rms(**clip), 0.01);
        }
    }
}
