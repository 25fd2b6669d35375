/*
 * Checks the scene components that show localized text, pictures and sound, and the flag button
 * that switches language. Each test builds a small store in memory with English and Chinese, adds
 * components to objects and steps the world so that they start and register. After that a language
 * change updates the registered ones inside the call itself. Setup therefore needs frames before
 * the first check, while checks after a change need none. The tests also cover missing elements,
 * missing keys and objects that vanished with their scene.
 */
#include <gtest/gtest.h>

#include "StoreWorld.h"
#include "localization/Flag.h"
#include "localization/LocalizationState.h"
#include "localization/LocalizedAudio.h"
#include "localization/LocalizedSprite.h"
#include "localization/LocalizedString.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/Button.h"

using namespace TelvarEngine::Localization;
using localization_test::MakeLanguage;
using localization_test::StoreWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each member is a separate object, so comparing pointers tells which language's asset a component
// has picked.
struct Pictures {
    TelvarEngine::Sprite englishUsers = engine::Texture::FromPicture(engine::Picture(4, 4));
    TelvarEngine::Sprite chineseUsers = engine::Texture::FromPicture(engine::Picture(8, 8));
    TelvarEngine::AudioClip hello = engine::AudioClip::Silence("hello", 0.5f);
};

// Chinese has neither a "Quit" text nor a "Hello" clip. The test of language changes relies on the
// missing text.
StoreWorld MakeStore(const Pictures& p) {
    auto english = MakeLanguage(Language::English, {{"Robot", "Robot"}, {"Quit", "Quit"}});
    english->SetSprite("Users", p.englishUsers);
    english->SetAudio("Hello", p.hello);
    auto chinese = MakeLanguage(Language::Chinese, {{"Robot", "机器人"}});
    chinese->SetSprite("Users", p.chineseUsers);
    return StoreWorld({english, chinese});
}

// The element goes on the object before the localizing component, which has to find it there. Type
// and key are filled in after AddComponent, so callers must not step the world in between. The
// element comes back through the reference parameter.
template <class Element>
LocalizedString* AddText(engine::World& world, TextComponentType type, const std::string& key, Element*& element) {
    engine::GameObject* object = world.CreateGameObject(key);
    element = object->AddComponent<Element>();
    // A marker that shows whether the component has written to the element at all.
    element->text = "scene text";
    auto* localized = object->AddComponent<LocalizedString>();
    localized->type = type;
    localized->key = key;
    return localized;
}

}  // namespace

TEST(LocalizedComponents, TextsAndSpritesFollowLanguageChangesAtOnce) {
    Pictures p;
    StoreWorld s = MakeStore(p);
    engine::World& world = s.world;
    engine::UIText* label = nullptr;
    engine::TextMesh* mesh = nullptr;
    engine::TextMesh* rich = nullptr;
    engine::UIText* richUI = nullptr;
    engine::UIText* missing = nullptr;
    engine::UIText* keyless = nullptr;
    // Text keys carry blanks, a tab or a line break here, and all must still find "Robot", so they
    // are trimmed before the lookup.
    AddText(world, TextComponentType::Text, " Robot ", label);
    AddText(world, TextComponentType::TextMesh, "Robot", mesh);
    AddText(world, TextComponentType::RichText, "\tRobot", rich);
    AddText(world, TextComponentType::RichTextUI, "Robot\n", richUI);
    AddText(world, TextComponentType::Text, "Quit", missing);
    AddText(world, TextComponentType::Text, "", keyless);

    engine::GameObject* imageObject = world.CreateGameObject("image");
    engine::UIImage* image = imageObject->AddComponent<engine::UIImage>();
    auto* imageSprite = imageObject->AddComponent<LocalizedSprite>();
    // Sprite keys are trimmed as well, unlike the audio keys tested further down.
    imageSprite->key = " Users ";
    engine::GameObject* rendererObject = world.CreateGameObject("renderer");
    auto* renderer = rendererObject->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad);
    auto* rendererSprite = rendererObject->AddComponent<LocalizedSprite>();
    rendererSprite->type = SpriteComponentType::SpriteRenderer;
    rendererSprite->key = "Users";

    world.Step(kFrame);  // Start: the store loads in English
    world.Step(kFrame);  // the waiting refresh runs
    // In English all three have a text, and "Quit" tells the third from the others. It loses its
    // text only after the change to Chinese.
    for (auto* text : {label, richUI, missing}) EXPECT_EQ(text->text, text == missing ? "Quit" : "Robot");
    EXPECT_EQ(mesh->text, "Robot");
    EXPECT_EQ(rich->text, "Robot");
    EXPECT_EQ(keyless->text, "scene text");
    EXPECT_EQ(image->texture, p.englishUsers);
    EXPECT_EQ(renderer->GetMaterial()->mainTexture, p.englishUsers);

    // No frame in between: the change refreshes everything inside the call.
    ASSERT_TRUE(VEKLocalization::ChangeLanguage(world, Language::Chinese));
    EXPECT_EQ(label->text, "机器人");
    EXPECT_EQ(mesh->text, "机器人");
    EXPECT_EQ(rich->text, "机器人");
    EXPECT_EQ(richUI->text, "机器人");
    EXPECT_EQ(missing->text, "");  // no "Quit" in Chinese
    // An empty key leaves the element alone, whereas a key without a translation empties it.
    EXPECT_EQ(keyless->text, "scene text");
    EXPECT_EQ(image->texture, p.chineseUsers);
    EXPECT_EQ(renderer->GetMaterial()->mainTexture, p.chineseUsers);
}

TEST(LocalizedComponents, ALateTextShowsWithinAFrameAndGoneOnesAreSkipped) {
    Pictures p;
    StoreWorld s = MakeStore(p);
    engine::World& world = s.world;
    // The scene needs no content, as loading it serves only to remove the current objects.
    world.Scenes().Register("Other", [](engine::World&) {});
    engine::UIText* early = nullptr;
    AddText(world, TextComponentType::Text, "Robot", early);
    // Six frames or so, enough for the store to load and the first text to register before the
    // late one is added.
    world.StepFor(0.1f, kFrame);
    ASSERT_TRUE(VEKLocalization::IsInitialized(world));

    engine::UIText* late = nullptr;
    AddText(world, TextComponentType::Text, "Robot", late);
    // The first step starts the new component and the second leaves room for a refresh that is
    // still waiting.
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(late->text, "Robot");

    // Unloading the scene takes both texts away; later changes go on without them.
    ASSERT_TRUE(world.LoadScene("Other"));
    // The load is requested above and carried out during this step. The early and late pointers
    // must not be read from here on.
    world.Step(kFrame);
    engine::UIText* survivor = nullptr;
    LocalizedString* kept = AddText(world, TextComponentType::Text, "Robot", survivor);
    world.DontDestroyOnLoad(kept->GetGameObject());
    world.Step(kFrame);
    // Texts from the unloaded scene had registered too, so the refresh has to pass over them and
    // still reach the survivor.
    ASSERT_TRUE(VEKLocalization::ChangeLanguage(world, Language::Chinese));
    EXPECT_EQ(survivor->text, "机器人");
}

TEST(LocalizedComponents, AMissingElementMakesTheComponentInert) {
    Pictures p;
    StoreWorld s = MakeStore(p);
    engine::World& world = s.world;
    // The object has neither a renderer nor a text mesh, so both components look for something
    // that is not there.
    engine::GameObject* object = world.CreateGameObject("bare");
    auto* sprite = object->AddComponent<LocalizedSprite>();
    sprite->type = SpriteComponentType::SpriteRenderer;
    sprite->key = "Users";
    auto* text = object->AddComponent<LocalizedString>();
    text->type = TextComponentType::TextMesh;
    text->key = "Robot";
    engine::LogCapture log;
    world.StepFor(0.1f, kFrame);
    EXPECT_TRUE(log.Contains("there is no sprite renderer attached to bare"));
    EXPECT_TRUE(log.Contains("there is no TextMesh component attached to bare"));
    // The two components differ here: a sprite without its renderer stays unregistered, while a
    // text without its element is registered all the same.
    EXPECT_FALSE(LocalizationState::Of(world).IsSpriteRegistered(sprite));
    EXPECT_TRUE(LocalizationState::Of(world).IsTextRegistered(text));

    // Adding the element later changes nothing: the sprite never looks again.
    auto* renderer = object->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad);
    ASSERT_TRUE(VEKLocalization::ChangeLanguage(world, Language::Chinese));
    // Reads the shared material, and the next check confirms that the object has no material
    // instance of its own. A sprite that had reacted to the change would have set the texture.
    EXPECT_EQ(renderer->SharedMaterial()->mainTexture, nullptr);
    EXPECT_FALSE(renderer->HasMaterialInstance());
}

TEST(LocalizedComponents, AudioPlaysTheCurrentClipByItsExactKey) {
    struct Case {
        const char* name;
        const char* key;
        bool plays;
        const char* report;
    };
    const Case cases[] = {
        {"exact key", "Hello", true, nullptr},
        {"blanks are not trimmed", " Hello ", false, "There is not localized audio with the  key Hello "},
        {"no key", "", false, "This audio key is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pictures p;
        StoreWorld s = MakeStore(p);
        auto* audio = s.world.CreateGameObject("voice")->AddComponent<LocalizedAudio>();
        audio->key = c.key;
        engine::LogCapture log;
        // No step has run yet, so Play must get the store and the clip within the call.
        audio->Play();
        EXPECT_EQ(audio->clip, c.plays ? p.hello : nullptr);
        const auto sources = s.world.FindObjectsOfType<engine::AudioSource>();
        // The voice object has no audio source of its own. One appears only when a clip was found,
        // so a failed lookup leaves the world without any.
        ASSERT_EQ(sources.size(), c.plays ? 1u : 0u);
        if (c.plays) {
            EXPECT_TRUE(sources.front()->IsPlaying());
            EXPECT_EQ(sources.front()->GetTransform()->Position(), engine::Vector3(0, 0, 0));
        }
        if (c.report) {
            EXPECT_TRUE(log.Contains(c.report));
        }
    }
}

TEST(LocalizedComponents, FlagClicksChangeTheLanguageAndMayLoadTheNextScene) {
    struct Case {
        const char* name;
        Language language;
        bool loadNextLevel;
        const char* shown;
        int loads;
    };
    const Case cases[] = {
        {"registered language", Language::Chinese, false, "机器人", 0},
        {"unregistered language refreshes nothing", Language::Korean, false, "Robot", 0},
        {"unregistered language still loads the next scene", Language::Korean, true, "Robot", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pictures p;
        StoreWorld s = MakeStore(p);
        engine::World& world = s.world;
        int loads = 0;
        // The scene's builder counts its runs, so loads tells how often the scene was really
        // loaded.
        world.Scenes().Register("Game", [&](engine::World&) { ++loads; });
        engine::UIText* label = nullptr;
        AddText(world, TextComponentType::Text, "Robot", label);
        engine::GameObject* flagObject = world.CreateGameObject("flag");
        auto* button = flagObject->AddComponent<engine::Button>();
        auto* flag = flagObject->AddComponent<Flag>();
        flag->language = c.language;
        flag->loadNextLevel = c.loadNextLevel;
        world.StepFor(0.1f, kFrame);
        // Comes after the frames above because it needs a store that exists.
        VEKLocalization::Instance(world)->SetNextScene(TelvarEngine::Scene("Game"));
        ASSERT_EQ(label->text, "Robot");

        // The label is read straight after the click, without a step, since the change happens
        // inside the handler.
        button->onClick.Invoke();
        EXPECT_EQ(label->text, c.shown);
        // The load comes about 3 s after the click: none by 2.9 s, one by 3.1 s. The margin of one
        // 0.1 s step on either side absorbs rounding in the summed time.
        world.StepFor(2.9f, 0.1f);
        EXPECT_EQ(loads, 0);
        world.StepFor(0.2f, 0.1f);
        EXPECT_EQ(loads, c.loads);
    }
}
