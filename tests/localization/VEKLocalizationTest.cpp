/*
 * Exercises the localization store through a world that each test builds for itself: lookup by
 * exact key, choice and change of language, formatting, reports on failed loads, survival of scene
 * loads and editing of the store's tables. Calls are static and take the world, which leads them
 * to its store, its settings and its registered refresh callbacks. The store comes into being on
 * first use, so a preference, a store placed in the scene or the device flag has to be set before
 * the first lookup or change. A change of language then runs through the stored preference, the
 * registered texts and sprites and, last, the listeners.
 */
#include <gtest/gtest.h>

#include "StoreWorld.h"
#include "framework/Telvar.h"
#include "localization/LanCode.h"
#include "localization/LocalizationState.h"
#include "localization/R3.h"
#include "platform/engine/log/Log.h"

using namespace TelvarEngine::Localization;
using localization_test::MakeLanguage;
using localization_test::StoreWorld;

namespace {

// The two tables share only "Robot", so the other keys show whether a lookup strayed into a
// language that is not current. "Blank" holds an empty text to tell an entry without words from an
// absent entry, and {1:00} pads a number to two digits, so 3 becomes 03.
StoreWorld EnglishAndChinese() {
    return StoreWorld({
        MakeLanguage(Language::English, {{"Robot", "Robot"}, {"Greeting", "Hi {0}, round {1:00}"}, {"Blank", ""}}),
        MakeLanguage(Language::Chinese, {{"Robot", "机器人"}, {"OnlyChinese", "只有中文"}}),
    });
}

}  // namespace

// All rows run on one store, so each row selects its own language first instead of inheriting the
// one left by the row before. Keys match character by character: a different letter case or a
// trailing blank finds nothing.
TEST(VEKLocalization, LooksUpExactKeysInTheCurrentLanguageOnly) {
    StoreWorld s = EnglishAndChinese();
    struct Case {
        const char* name;
        Language language;
        const char* key;
        // nullopt stands for "no entry", which is a different result from an empty text; the
        // "Blank" row fails if the two are ever merged.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"English entry", Language::English, "Robot", "Robot"},
        {"letter case differs", Language::English, "robot", std::nullopt},
        {"trailing blank", Language::English, "Robot ", std::nullopt},
        {"only another language has it", Language::English, "OnlyChinese", std::nullopt},
        {"Chinese entry", Language::Chinese, "Robot", "机器人"},
        {"only English has it", Language::Chinese, "Greeting", std::nullopt},
        {"empty text is a value", Language::English, "Blank", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(VEKLocalization::ChangeLanguage(s.world, c.language));
        EXPECT_EQ(VEKLocalization::GetValueOf(s.world, c.key), c.expected);
        EXPECT_EQ(VEKLocalization::CurrentLanguage(s.world), c.language);
    }
}

TEST(VEKLocalization, FirstLookupInstantiatesTheTemplateInTheDefaultLanguage) {
    struct Case {
        const char* name;
        const char* defaultPref;  // nullptr: unset
        Language expected;
    };
    const Case cases[] = {
        {"unset", nullptr, Language::English},
        {"Chinese", "Chinese", Language::Chinese},
        {"not a language name", "Klingon", Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default preference counts only while no language is current. A world kept from the
        // previous row would already have one, and the new preference would go unnoticed.
        StoreWorld s = EnglishAndChinese();
        if (c.defaultPref) {
            ASSERT_TRUE(s.settings->SetString(VEKLocalization::DefaultLanguagePreferenceKey, c.defaultPref));
        }
        // This lookup is what creates the store and picks its language, so the checks on language,
        // instance count and preference come after it.
        const auto robot = VEKLocalization::GetValueOf(s.world, "Robot");
        EXPECT_EQ(VEKLocalization::CurrentLanguage(s.world), c.expected);
        EXPECT_EQ(robot, c.expected == Language::Chinese ? "机器人" : "Robot");
        EXPECT_TRUE(VEKLocalization::IsInitialized(s.world));
        EXPECT_EQ(s.world.FindObjectsOfType<VEKLocalization>().size(), 1u);
        // The language actually chosen is written back, not the text of the default preference:
        // with "Klingon" as default the stored name is "English".
        EXPECT_EQ(s.settings->GetString(VEKLocalization::ApplicationLanguagePreferenceKey),
                  LanguageName(c.expected));
    }
}

TEST(VEKLocalization, ChangeToARegisteredLanguageWritesRefreshesTextsThenSpritesThenNotifies) {
    StoreWorld s = EnglishAndChinese();
    // Creates the store and selects English before anything is registered, so the recorded calls
    // belong to the change to Chinese alone.
    ASSERT_EQ(VEKLocalization::GetValueOf(s.world, "Robot"), "Robot");
    LocalizationState& state = LocalizationState::Of(s.world);
    engine::GameObject* holder = s.world.CreateGameObject("holder");
    // The text and sprite callbacks look "Robot" up while they run. "text:机器人" instead of
    // "text:Robot" therefore proves that the new language was already current when the refresh
    // began.
    std::vector<std::string> calls;
    // Registered sprite first: the order is still texts, then sprites.
    state.RegisterSprite(holder, [&] { calls.push_back("sprite:" + VEKLocalization::GetValueOf(s.world, "Robot").value_or("-")); });
    state.RegisterText(holder, [&] { calls.push_back("text:" + VEKLocalization::GetValueOf(s.world, "Robot").value_or("-")); });
    // Same holder, second registration: the first callback stays and this one is dropped, so its
    // string must not turn up in the list.
    state.RegisterText(holder, [&] { calls.push_back("registered twice"); });
    VEKLocalization::onLanguageChanged(s.world).Add(&calls, "OnLanguageChanged", [&] { calls.push_back("changed"); });

    ASSERT_TRUE(VEKLocalization::ChangeLanguage(s.world, Language::Chinese));
    // Comparing the whole list fixes the order and also that each callback ran exactly once.
    EXPECT_EQ(calls, (std::vector<std::string>{"text:机器人", "sprite:机器人", "changed"}));
    EXPECT_EQ(s.settings->GetString(VEKLocalization::ApplicationLanguagePreferenceKey), "Chinese");
    EXPECT_TRUE(VEKLocalization::IsInitialized(s.world));

    // Gone components are skipped on later changes.
    calls.clear();
    // The holder goes without unregistering its callbacks. The listener is not tied to the holder,
    // so "changed" is still expected.
    s.world.DestroyImmediate(holder);
    ASSERT_TRUE(VEKLocalization::ChangeLanguage(s.world, Language::English));
    EXPECT_EQ(calls, std::vector<std::string>{"changed"});
}

TEST(VEKLocalization, ChangeToAnUnregisteredLanguageWritesAndRefreshesNothing) {
    StoreWorld s = EnglishAndChinese();
    ASSERT_TRUE(VEKLocalization::ChangeLanguage(s.world, Language::Chinese));
    int refreshed = 0;
    engine::GameObject* holder = s.world.CreateGameObject("holder");
    LocalizationState::Of(s.world).RegisterText(holder, [&] { ++refreshed; });
    // The text refresh adds 1 and the notification adds 100, so a wrong total tells which of them
    // ran: 1, 100 or 101 for both.
    VEKLocalization::onLanguageChanged(s.world).Add(&refreshed, "OnLanguageChanged", [&] { refreshed += 100; });

    // Capture starts after the successful change, so the empty log below speaks for the failed
    // change alone.
    engine::LogCapture log;
    EXPECT_FALSE(VEKLocalization::ChangeLanguage(s.world, Language::Korean));
    EXPECT_EQ(refreshed, 0);
    // The failed change leaves the preference at the last language that was registered, although
    // the store no longer has a current one.
    EXPECT_EQ(s.settings->GetString(VEKLocalization::ApplicationLanguagePreferenceKey), "Chinese");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(VEKLocalization::IsInitialized(s.world));  // stays true after a failed change

    // With no current language the next lookup re-selects the default language.
    EXPECT_EQ(VEKLocalization::GetValueOf(s.world, "Robot"), "Robot");
    // The default preference is unset in this test, so the new selection falls to English and not
    // back to the Chinese used before the failed change.
    EXPECT_EQ(VEKLocalization::CurrentLanguage(s.world), Language::English);
}

TEST(VEKLocalization, FormattedValues) {
    StoreWorld s = EnglishAndChinese();
    EXPECT_EQ(VEKLocalization::GetFormatedValueOf(s.world, "Greeting", "Ann", 3), "Hi Ann, round 03");
    EXPECT_EQ(VEKLocalization::GetFormatedValueOf(s.world, "Missing", "Ann"), std::nullopt);
    // Here an empty text counts as no value, unlike in GetValueOf, which returns "" for the same
    // key.
    EXPECT_EQ(VEKLocalization::GetFormatedValueOf(s.world, "Blank", "Ann"), std::nullopt);
    EXPECT_EQ(VEKLocalization::GetFormatedValueOf(s.world, "Robot", std::vector<engine::FormatArg>{}), "Robot");
}

TEST(VEKLocalization, LoadFailuresYieldNoneAndSayWhy) {
    struct Case {
        const char* name;
        bool withTemplate;
        std::vector<Language> registered;
        // Each text has to occur in the captured log; further lines do not fail the row.
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"no store and no template", false, {},
         {"There is not VEKLocalization prefab in resources folders ! ", "VEK Localization is not initialized !",
          "VEKLocalization is not initialized !"}},
        {"template without languages", true, {}, {"VEKLocalization is not Setup ! "}},
        {"default language not registered", true, {Language::Chinese},
         {"English language is not register in VEKLocalization !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<LocalizedLanguage>> languages;
        for (const Language l : c.registered) languages.push_back(MakeLanguage(l, {{"Robot", "x"}}));
        // An empty list of languages is not the same as no list: the first gives a template
        // without tables, the second no template at all, and each has its own report.
        StoreWorld s = c.withTemplate ? StoreWorld(languages) : StoreWorld();
        engine::LogCapture log;
        EXPECT_EQ(VEKLocalization::GetValueOf(s.world, "Robot"), std::nullopt);
        EXPECT_EQ(VEKLocalization::GetAudio(s.world, "Hello"), nullptr);
        EXPECT_EQ(VEKLocalization::GetSprite(s.world, "Users"), nullptr);
        // English is also the answer when nothing could be loaded, or when only Chinese is
        // registered, so this value alone does not prove that an English table exists.
        EXPECT_EQ(VEKLocalization::CurrentLanguage(s.world), Language::English);
        for (const std::string& report : c.reports) EXPECT_TRUE(log.Contains(report)) << report;
    }
}

TEST(VEKLocalization, ReportsAreSilentOnADevice) {
    StoreWorld s;
    // Has to come before the lookup, which is when the report would be made. The same empty world
    // inside the editor does log this text, as the first row of the load failures shows.
    TelvarEngine::TelvarContext::Of(s.world).SetInsideEditor(false);
    engine::LogCapture log;
    EXPECT_EQ(VEKLocalization::GetValueOf(s.world, "Robot"), std::nullopt);
    EXPECT_FALSE(log.Contains("VEK Localization is not initialized !"));
}

TEST(VEKLocalization, TheStoreOutlivesSceneLoads) {
    StoreWorld s = EnglishAndChinese();
    s.world.Scenes().Register("Next", [](engine::World& w) { w.CreateGameObject("NextRoot"); });
    // Chinese is not the default, so it acts as a marker: a store created anew after the load
    // would answer in English.
    ASSERT_TRUE(VEKLocalization::ChangeLanguage(s.world, Language::Chinese));
    ASSERT_TRUE(s.world.LoadScene("Next"));
    s.world.Step(0.1f);
    // Confirms that the new scene was really built; without it, a load that did nothing would pass
    // the checks below.
    ASSERT_NE(s.world.Find("NextRoot"), nullptr);
    EXPECT_EQ(VEKLocalization::GetValueOf(s.world, "Robot"), "机器人");
    EXPECT_EQ(s.world.FindObjectsOfType<VEKLocalization>().size(), 1u);
}

TEST(VEKLocalization, LoadNextLevelWaitsInRealTime) {
    StoreWorld s = EnglishAndChinese();
    int built = 0;
    s.world.Scenes().Register("Game", [&](engine::World&) { ++built; });
    // Brings the store into the scene up front, since Instance is dereferenced further down.
    ASSERT_TRUE(VEKLocalization::LoadIfNotInScene(s.world));

    engine::LogCapture log;
    VEKLocalization::LoadNextLevel(s.world);
    EXPECT_TRUE(log.Contains("There is no specifed scene to load"));

    VEKLocalization::Instance(s.world)->SetNextScene(TelvarEngine::Scene("Game"));
    s.world.GetTime().timeScale = 0.0f;
    VEKLocalization::LoadNextLevel(s.world);
    // Set to zero again after the call, so the wait runs with game time stopped whatever the call
    // did to the scale.
    s.world.GetTime().timeScale = 0.0f;
    // The wait lies between 2.9 and 3.1 seconds: nothing is built after the first stretch, and two
    // more steps of 0.1 are enough.
    s.world.StepFor(2.9f, 0.1f);
    EXPECT_EQ(built, 0);
    s.world.StepFor(0.2f, 0.1f);
    EXPECT_EQ(built, 1);
}

TEST(VEKLocalization, AuthoringOperations) {
    StoreWorld s;
    VEKLocalization* store = VEKLocalization::Instance(s.world);
    EXPECT_EQ(store->LanguageCount(), 0);
    EXPECT_EQ(store->GetStringMaxRange(), 0);

    store->AddLanguage(MakeLanguage(Language::English, {{"Keep", "k"}, {"Drop", "d"}}));
    // A shared handle to the language inside the store. The later checks read through it, so they
    // see what Validate and the replacement do to that same object.
    auto english = store->LocalizedLanguages().front();
    english->SetAudio("Hello", engine::AudioClip::Silence("hello", 0.1f));
    english->SetAudio("Stale", engine::AudioClip::Silence("stale", 0.1f));
    // The key lists decide what Validate keeps: "Drop" and "Stale" are not listed and go, while
    // "Other" is listed without a text and gets no entry.
    store->StringKeys() = {"Keep", "Other"};
    store->AudioKeys() = {"Hello"};
    store->Validate();
    ASSERT_EQ(english->LocalizedStrings().size(), 1u);
    EXPECT_EQ(english->LocalizedStrings()[0].Key(), "Keep");
    ASSERT_EQ(english->LocalizedAudio().size(), 1u);
    EXPECT_EQ(english->LocalizedAudio()[0].Key(), "Hello");
    // Counts the listed keys, not the entries: "Keep" and "Other" make 2 although one text is
    // left.
    EXPECT_EQ(store->GetStringMaxRange(), 2);
    EXPECT_EQ(store->GetAudioMaxRange(), 1);
    const auto keys = store->Keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].first, "strings");
    EXPECT_EQ(keys[1].first, "audios");
    EXPECT_EQ(keys[2].first, "sprites");

    // Replacing gives the text table and keeps the clips; an unknown language is appended.
    store->ReplaceLocalizedLanguage(MakeLanguage(Language::English, {{"Keep", "new"}}));
    // The old handle shows the new text, so replacing fills the existing language in place; anyone
    // holding a pointer to it stays up to date.
    EXPECT_EQ(*english->GetString("Keep"), "new");
    EXPECT_EQ(english->LocalizedAudio().size(), 1u);
    EXPECT_FALSE(store->HasLanguage(Language::Chinese));
    store->ReplaceLocalizedLanguage(MakeLanguage(Language::Chinese, {{"Keep", "留"}}));
    EXPECT_TRUE(store->HasLanguage(Language::Chinese));
    EXPECT_EQ(store->LanguageCount(), 2);
}

TEST(KeyCatalogues, NamesListEveryMemberInOrder) {
    std::string joined;
    // Rebuilds the list of names from the key objects, so a key that is added, removed or moved in
    // only one of the two lists makes the comparison fail.
    for (const VEKString& key : R3::strings::All) {
        if (!joined.empty()) joined += ", ";
        joined += key.Key();
    }
    EXPECT_EQ(joined, R3::strings::Names);
    EXPECT_EQ(std::size(R3::strings::All), 32u);
    EXPECT_EQ(R3::strings::Robot.Key(), LanCode::Robot);

    StoreWorld s = EnglishAndChinese();
    EXPECT_EQ(R3::strings::Robot.ToString(s.world), "Robot");
    // A key in the catalogue does not guarantee a text: "Upgrade" is missing from the fixture's
    // English table and yields nullopt.
    EXPECT_EQ(R3::strings::Upgrade.ToString(s.world), std::nullopt);
    EXPECT_EQ(VEKString("Greeting").Format(s.world, "Bo", 12), "Hi Bo, round 12");
}

TEST(VEKLocalization, UsesTheStoreInTheSceneOrTheTemplateBeforeAnyLookup) {
    struct Case {
        const char* name;
        bool storeInScene;
    };
    for (const Case c : {Case{"store placed in the scene", true}, Case{"only the template", false}}) {
        SCOPED_TRACE(c.name);
        StoreWorld s = EnglishAndChinese();
        // The placed store carries texts of its own, so the answer further down shows whether the
        // scene's store or the template supplied it.
        if (c.storeInScene) {
            auto* placed = s.world.CreateGameObject("SceneStore")->AddComponent<VEKLocalization>();
            placed->AddLanguage(MakeLanguage(Language::English, {{"Robot", "Scene robot"}}));
            placed->AddLanguage(MakeLanguage(Language::Chinese, {{"Robot", "场景机器人"}}));
        }
        // The start-up language is set before anything is looked up.
        ASSERT_TRUE(VEKLocalization::ChangeLanguage(s.world, Language::Chinese));
        EXPECT_EQ(VEKLocalization::GetValueOf(s.world, "Robot"), c.storeInScene ? "场景机器人" : "机器人");
        // One store in both cases: with a store in the scene the template must not be instantiated
        // beside it.
        EXPECT_EQ(s.world.FindObjectsOfType<VEKLocalization>().size(), 1u);
    }
}
