/*
 * Checks that localization content loads completely from the shipped folder, and that damaged
 * content is logged and left out. The good path loads the real tables into a store and compares
 * English with Chinese key by key; the bad paths write small JSON files into a fresh folder and
 * load that. LoadInto returns how many languages it registered, and a log capture opened before it
 * shows what it complained about. One test goes through the registered prefab, as the generated
 * string, audio and sprite accessors do.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "StoreWorld.h"
#include "localization/LocalizationContent.h"
#include "localization/R3.h"
#include "platform/engine/log/Log.h"

using namespace TelvarEngine::Localization;
using localization_test::FreshFolder;
using localization_test::StoreWorld;

namespace {

// Makes the parent folders first, since a file stream does not create them. Binary mode keeps the
// bytes as given on every platform, and the temporary stream closes at the end of the statement,
// so the file is complete before a loader opens it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Looks for one lead byte in the range. 机 is E6 9C BA and matches on E6; continuation bytes lie in
// 0x80..0xBF and cannot match, nor can an accented Latin letter such as é, which is C3 A9.
bool HasChineseCharacter(const std::string& text) {
    // UTF-8 lead bytes 0xE4..0xE9 start the common CJK ideographs.
    for (const char c : text) {
        // Where char is signed, these bytes are negative and would never reach 0xE4 without the
        // cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xE4 && byte <= 0xE9) return true;
    }
    return false;
}

}  // namespace

TEST(LocalizationContent, ShipsCompleteEnglishAndChineseTables) {
    StoreWorld s;
    VEKLocalization* store = s.world.CreateGameObject("Store")->AddComponent<VEKLocalization>();
    engine::LogCapture log;
    ASSERT_EQ(LocalizationContent::LoadInto(*store, LocalizationContent::DefaultFolder()), 2);
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    // Every catalogued key, plus the hint texts of the master list.
    std::vector<std::string> keys;
    // Joins the catalogued keys with the store's own and skips those already present. The size
    // checks further down compare with this list, so a key listed twice would make them fail.
    for (const VEKString& key : R3::strings::All) keys.emplace_back(key.Key());
    for (const std::string& key : store->StringKeys()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    EXPECT_GT(keys.size(), 30u);
    EXPECT_EQ(store->AudioKeys(), (std::vector<std::string>{"Hello", "PressTrigger", "HintClickToChoose"}));
    EXPECT_EQ(store->SpriteKeys(), (std::vector<std::string>{"Leaderboard", "Welcome", "Users"}));

    const auto& languages = store->LocalizedLanguages();
    // Stops the test unless there are exactly two, since both are accessed by index next.
    ASSERT_EQ(languages.size(), 2u);
    const LocalizedLanguage& english = *languages[0];
    const LocalizedLanguage& chinese = *languages[1];
    EXPECT_EQ(english.Language(), Language::English);
    EXPECT_EQ(chinese.Language(), Language::Chinese);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // ASSERT, not EXPECT: the following lines dereference these pointers.
        ASSERT_NE(english.GetString(key), nullptr);
        ASSERT_NE(chinese.GetString(key), nullptr);
        EXPECT_FALSE(english.GetString(key)->empty());
        EXPECT_FALSE(HasChineseCharacter(*english.GetString(key)));
        // Each Chinese text needs at least one ideograph, so an entry left in English is noticed.
        EXPECT_TRUE(HasChineseCharacter(*chinese.GetString(key)));
    }
    // Every key was found above, so an equal count means the tables contain no extra strings
    // either.
    EXPECT_EQ(english.LocalizedStrings().size(), keys.size());
    EXPECT_EQ(chinese.LocalizedStrings().size(), keys.size());

    for (const LocalizedLanguage* language : {&english, &chinese}) {
        SCOPED_TRACE(language->ToString());
        ASSERT_NE(language->Flag(), nullptr);
        EXPECT_GT(language->Flag()->Width(), language->Flag()->Height());
        for (const std::string& key : store->AudioKeys()) {
            const TelvarEngine::AudioClip* clip = language->GetAudio(key);
            // Two things can be absent: the entry, which gives a null pointer, or the clip inside
            // it. Both are checked before the clip is used.
            ASSERT_TRUE(clip && *clip) << key;
            EXPECT_GT((*clip)->Length(), 0.5f) << key;
            EXPECT_LT((*clip)->Length(), 10.0f) << key;
        }
        for (const std::string& key : store->SpriteKeys()) {
            const TelvarEngine::Sprite* sprite = language->GetSprite(key);
            ASSERT_TRUE(sprite && *sprite) << key;
            EXPECT_GE((*sprite)->Width(), 32) << key;
            // Drawn pictures: some pixels see-through, some solid.
            const engine::Picture& picture = (*sprite)->GetPicture();
            // The corner must be fully transparent and a point at half the width and three
            // quarters of the height fully solid, which a blank or completely filled picture
            // cannot satisfy.
            EXPECT_EQ(picture.GetPixel(0, 0).a, 0) << key;
            EXPECT_EQ(picture.GetPixel(picture.width / 2, picture.height * 3 / 4).a, 255) << key;
        }
    }
    for (const std::string& key : store->AudioKeys()) {
        SCOPED_TRACE(key);
        // Compares the clip objects, so both languages handing out the same clip would fail.
        EXPECT_NE(english.GetAudio(key)->get(), chinese.GetAudio(key)->get());
    }
    // The voice manager knows a prompt by its clip's name: a language change must not find the
    // other language's clip under the same name.
    EXPECT_NE((*english.GetAudio("PressTrigger"))->Name(), (*chinese.GetAudio("PressTrigger"))->Name());
}

// Creates no store itself. Lookups have only the world to go by, and the registered prefab must
// provide the content.
TEST(LocalizationContent, ThePrefabServesTheShippedContent) {
    StoreWorld s;
    LocalizationContent::RegisterPrefab(s.world);
    // Read before any language change, so English is what a new world starts with.
    EXPECT_EQ(R3::strings::Robot.ToString(s.world), "Robot");
    ASSERT_TRUE(VEKLocalization::ChangeLanguage(s.world, Language::Chinese));
    EXPECT_EQ(R3::strings::Robot.ToString(s.world), "机器人");
    EXPECT_NE(R3::audios::Hello(s.world), nullptr);
    EXPECT_NE(R3::sprites::Users(s.world), nullptr);
    // Korean is not among the shipped languages, so the change has to report failure.
    EXPECT_FALSE(VEKLocalization::ChangeLanguage(s.world, Language::Korean));
}

TEST(LocalizationContent, BadLanguageFilesAreLoggedAndLeftUnregistered) {
    const auto folder = FreshFolder();
    // Six entries are listed and only french.json may be registered. The others show that one bad
    // entry does not stop the loading of the rest.
    Write(folder / "localization.json", R"({
        "stringKeys": ["Robot"], "audioKeys": ["Hello"], "spriteKeys": ["Users"],
        "languages": ["french.json", "missing.json", "broken.json", "unknown.json", "wrongtype.json", "../escape.json"]})");
    // The string is good, but the audio file does not exist and the sprite path leads out of the
    // folder. Such entries are dropped while the language itself stays.
    Write(folder / "french.json", R"({"language": "French", "strings": {"Robot": "Robot"},
        "audio": {"Hello": "audio/none.wav"}, "sprites": {"Users": "../outside.png"}})");
    // Cut off in the middle of an object, so it cannot be parsed.
    Write(folder / "broken.json", R"({"language": "German", "strings": {"Robot": )");
    Write(folder / "unknown.json", R"({"language": "Klingon", "strings": {}})");
    // Valid JSON, but with a number where a text belongs. Unlike an unreadable audio or sprite
    // entry, this rejects the whole language.
    Write(folder / "wrongtype.json", R"({"language": "Spanish", "strings": {"Robot": 7}})");

    StoreWorld s;
    VEKLocalization* store = s.world.CreateGameObject("Store")->AddComponent<VEKLocalization>();
    engine::LogCapture log;
    EXPECT_EQ(LocalizationContent::LoadInto(*store, folder), 1);
    ASSERT_EQ(store->LanguageCount(), 1);
    const LocalizedLanguage& french = *store->LocalizedLanguages().front();
    EXPECT_EQ(french.Language(), Language::French);
    EXPECT_EQ(*french.GetString("Robot"), "Robot");
    EXPECT_TRUE(french.LocalizedAudio().empty());
    EXPECT_TRUE(french.LocalizedSprites().empty());

    // Each rejected file or entry must be named in the log, so that whoever edits the content can
    // find it.
    for (const char* logged : {"missing.json", "broken.json", "unknown.json", "wrongtype.json", "../escape.json",
                               "audio/none.wav", "../outside.png"}) {
        EXPECT_TRUE(log.Contains(logged)) << logged;
    }
    // The good file is reported only for its two unreadable entries.
    EXPECT_EQ(log.Count("french.json"), 2);
}

TEST(LocalizationContent, AMissingOrMalformedManifestRegistersNothing) {
    struct Case {
        const char* name;
        const char* manifest;  // nullptr: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not JSON", "{"},
        {"languages is not a list", R"({"languages": "english.json"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = FreshFolder();
        // For the null case the folder exists but holds no manifest.
        if (c.manifest) Write(folder / "localization.json", c.manifest);
        StoreWorld s;
        VEKLocalization* store = s.world.CreateGameObject("Store")->AddComponent<VEKLocalization>();
        engine::LogCapture log;
        EXPECT_EQ(LocalizationContent::LoadInto(*store, folder), 0);
        EXPECT_EQ(store->LanguageCount(), 0);
        // In all three cases the log names the manifest with its full path.
        EXPECT_TRUE(log.Contains((folder / "localization.json").string()));
    }
}
