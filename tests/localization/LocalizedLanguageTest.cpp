/*
 * Checks one language's tables without a world or a store: keyed entries that overwrite in place,
 * the name, code and flag that follow from a language and a folder, and the counter behind
 * automatic translation. Every test builds its own language objects, and the flag test alone
 * writes to disk.
 */
#include <gtest/gtest.h>

#include "StoreWorld.h"
#include "localization/LocalizedLanguage.h"
#include "platform/engine/picture/PictureCodec.h"

using namespace TelvarEngine::Localization;
using localization_test::FreshFolder;

TEST(LocalizedLanguage, SetReplacesEqualKeysAndAppendsNewOnes) {
    LocalizedLanguage language;
    language.SetString("A", "1");
    language.SetString("B", "2");
    language.SetString("A", "3");
    ASSERT_EQ(language.LocalizedStrings().size(), 2u);
    EXPECT_EQ(language.LocalizedStrings()[0].Key(), "A");
    EXPECT_EQ(language.LocalizedStrings()[0].Value(), "3");
    EXPECT_EQ(language.LocalizedStrings()[1].Key(), "B");

    ASSERT_NE(language.GetString("B"), nullptr);
    EXPECT_EQ(*language.GetString("B"), "2");
    EXPECT_EQ(language.GetString("b"), nullptr);
    EXPECT_EQ(language.GetAudio("A"), nullptr);

    // Setting null overwrites the value but keeps the entry. GetSprite then returns a valid
    // pointer to a null sprite, whereas an unknown key gives a null pointer, as GetString("b")
    // does.
    const auto sprite = engine::Texture::FromPicture(engine::Picture(2, 2));
    language.SetSprite("S", sprite);
    language.SetSprite("S", nullptr);
    ASSERT_EQ(language.LocalizedSprites().size(), 1u);
    EXPECT_EQ(*language.GetSprite("S"), nullptr);
}

TEST(LocalizedLanguage, SettingTheLanguageLoadsItsLowerCaseFlag) {
    const auto folder = FreshFolder();
    std::filesystem::create_directories(folder / "flags");
    // The file name is in lower case although the language name is "English". The width of 3
    // identifies this picture when the flag is read back.
    ASSERT_TRUE(engine::SavePng(engine::Picture(3, 2, {255, 0, 0, 255}), folder / "flags" / "english_flag.png"));

    LocalizedLanguage english;
    english.SetLanguage(Language::English, folder);
    ASSERT_NE(english.Flag(), nullptr);
    EXPECT_EQ(english.Flag()->Width(), 3);
    EXPECT_EQ(english.LanguageName(), "English");
    EXPECT_EQ(english.LanguageCode(), "en");
    EXPECT_EQ(english.ToString(), "English");

    LocalizedLanguage welsh;
    welsh.SetLanguage(Language::Welsh, folder);
    EXPECT_EQ(welsh.Flag(), nullptr);
    EXPECT_EQ(welsh.LanguageCode(), "cy");
}

TEST(LocalizedLanguage, TranslationProgressEndsAtTheTotal) {
    LocalizedLanguage language;
    language.isBeingAutoTranslated = true;
    // One call counts one step of the given total: 1/4 is 0.25, and three steps give 0.75. The
    // fourth reaches the total, which clears the flag and sets progress back to 0 while the step
    // stays at 4.
    language.UpdateTranslationProgress(4);
    EXPECT_FLOAT_EQ(language.translationProgress, 0.25f);
    language.UpdateTranslationProgress(4);
    language.UpdateTranslationProgress(4);
    EXPECT_FLOAT_EQ(language.translationProgress, 0.75f);
    EXPECT_TRUE(language.isBeingAutoTranslated);
    language.UpdateTranslationProgress(4);
    EXPECT_FALSE(language.isBeingAutoTranslated);
    EXPECT_FLOAT_EQ(language.translationProgress, 0.0f);
    EXPECT_EQ(language.translationStep, 4);
}
