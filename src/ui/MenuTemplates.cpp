/*
 * Builds the menu pages in code and registers the builders as templates in the world. Page sets up
 * the tilted stand with its board, AddMenuButton puts pressable buttons on it, and the page
 * builders connect those buttons to presenters, the MenuBar or the GameController. Handlers look
 * up the bar and controller when pressed, so a page can be built before either exists. The
 * "MenuBar" template joins all five pages under one root, where the object names given here must
 * match those MenuBar searches for.
 */
#include "MenuTemplates.h"

#include <functional>
#include <memory>
#include <string>

#include "LoadMenuPresenter.h"
#include "MaterialImage.h"
#include "MenuBar.h"
#include "MenuButton.h"
#include "QuitButton.h"
#include "PanelBuilder.h"
#include "SelectionButton.h"
#include "SettingsPresenter.h"
#include "StartButton.h"
#include "VolumeSlider.h"
#include "game/GameController.h"
#include "interaction/AxisDragInteractable.h"
#include "localization/Flag.h"
#include "localization/LocalizedString.h"
#include "platform/engine/device/DataFolder.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/ui/UIImage.h"
#include "platform/engine/ui/UIText.h"
#include "services/GameRoundMgr.h"
#include "services/LevelCamera.h"

namespace tower {

namespace {

using engine::TextAnchor;
using Action = std::function<void(engine::World&)>;

// Pages stand on the player's edge of the table, below the central panel, tilted back towards
// the eyes.
constexpr engine::Vector3 PagePosition{0.0f, 0.19f, 0.1f};  // metres from the menu bar
constexpr float PageTilt = 40.0f;                             // degrees
// Shared by the trigger, the visible face and the caption offsets, so a button's parts change size
// together.
constexpr engine::Vector3 ButtonSize{0.17f, 0.06f, 0.02f};   // metres
// One material and one mark are added per slot, so this also becomes the page size of
// LoadMenuPresenter.
constexpr int LevelSlots = 4;

const engine::Color ButtonFace{0.16f, 0.3f, 0.55f, 1.0f};

engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    return *parent.GetWorld().CreateGameObject(name, parent.GetTransform());
}

// The trigger sits on the unscaled button object and only the "Face" child is scaled. Captions and
// pictures added to the button later thus keep their own proportions. Other builders look up the
// face by its name.
engine::GameObject& ButtonBody(engine::GameObject& page, const std::string& name, engine::Vector3 position,
                               engine::Color faceColor) {
    engine::GameObject& button = Child(page, name);
    button.SetLayer(engine::NameToLayer("Button"));
    button.GetTransform()->SetLocalPosition(position);
    auto* trigger = button.AddComponent<engine::BoxCollider>();
    trigger->SetSize(ButtonSize);
    trigger->SetIsTrigger(true);
    engine::GameObject& face = Child(button, "Face");
    face.GetTransform()->SetLocalScale(ButtonSize);
    face.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, faceColor);
    return button;
}

// A localized caption when `key` is given, else the fixed `text` (arrows).
struct Caption {
    std::string key;
    std::string text;
};

void AddCaption(engine::GameObject& button, const Caption& caption) {
    engine::GameObject& label = Child(button, "Label");
    // The face's front is at z = -0.01, so the caption stands 2 mm before it, at -0.012, and is
    // not buried in the box.
    label.GetTransform()->SetLocalPosition({0.0f, 0.0f, -ButtonSize.z * 0.5f - 0.002f});
    auto* text = label.AddComponent<engine::TextMesh>();
    text->characterSize = 0.024f;
    // A long caption (in either language) keeps a margin of the face round it.
    text->fitWidth = ButtonSize.x * 0.78f;
    text->text = caption.text;
    // Without a key no LocalizedString is added, and the fixed text stays whatever the language.
    if (caption.key.empty()) return;
    auto* localized = label.AddComponent<TelvarEngine::Localization::LocalizedString>();
    localized->type = TelvarEngine::Localization::TextComponentType::TextMesh;
    localized->key = caption.key;
}

// The action receives the button's world at press time, so callers need not capture one. Callers
// that need a component on the finished button pass an empty action and replace the handler
// afterwards.
MenuButton& AddMenuButton(engine::GameObject& page, const std::string& name, const Caption& caption,
                          engine::Vector3 position, Action action, engine::Color faceColor = ButtonFace) {
    engine::GameObject& body = ButtonBody(page, name, position, faceColor);
    AddCaption(body, caption);
    auto* button = body.AddComponent<MenuButton>();
    // The handler holds a Ref and checks it before use instead of keeping the bare pointer.
    const engine::Ref<MenuButton> ref(button);
    button->onButtonDown.Add([ref, action] {
        if (ref) action(ref->GetWorld());
    });
    return *button;
}

// Positions directly under the page are in metres. Those on the board are in canvas units, and the
// builders convert between them with a factor of 1000: 0.1 m is 100 units.
engine::GameObject& Page(engine::GameObject& root, const std::string& name, engine::Vector2 boardSize) {
    engine::GameObject& page = Child(root, name);
    page.GetTransform()->SetLocalPosition(PagePosition);
    page.GetTransform()->SetLocalEulerAngles({PageTilt, 0.0f, 0.0f});
    engine::GameObject& board = Child(page, "Board");
    // Buttons are 0.02 m deep and reach back to z = 0.01; the board at 0.012 lies 2 mm behind
    // them.
    board.GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.012f});
    panels::MakeCanvas(board);
    panels::Frame(board, "Backdrop", {0, 0, 0}, 0.0f, boardSize);
    return page;
}

// Does nothing when the world has no menu bar, as may be the case for a page built from its own
// template.
void WithBar(engine::World& world, const std::function<void(MenuBar&)>& use) {
    if (MenuBar* bar = MenuBar::Instance(world)) use(*bar);
}

void WithController(engine::World& world, const std::function<void(GameController&)>& use) {
    if (GameController* controller = GameController::Instance(world)) use(*controller);
}

void MainMenuPage(engine::GameObject& root) {
    engine::GameObject& page = Page(root, "MainMenuPanel", {940, 200});
    const float row = 0.0f;
    // Buttons are 0.17 m wide, which leaves 1 cm between neighbours. The row of five spans 4 *
    // 0.18 + 0.17 = 0.89 m and fits the 940-unit board.
    constexpr float step = 0.18f;  // metres between button centres
    AddMenuButton(page, "NewMatch", {"NewMatch", ""}, {-2.0f * step, row, 0.0f},
                  [](engine::World& w) { WithBar(w, [](MenuBar& bar) { bar.ShowLoadMenuPanel(); }); });
    AddMenuButton(page, "JoinMatch", {"JoinMatch", ""}, {-step, row, 0.0f},
                  [](engine::World& w) { WithController(w, [](GameController& c) { c.OnMatchButtonPressed(); }); });
    AddMenuButton(page, "EditGameGround", {"EditGameGround", ""}, {0.0f, row, 0.0f},
                  [](engine::World& w) { WithBar(w, [](MenuBar& bar) { bar.ShowEditMenuPanel(); }); });
    AddMenuButton(page, "Settings", {"Settings", ""}, {step, row, 0.0f},
                  [](engine::World& w) { WithBar(w, [](MenuBar& bar) { bar.ShowSettingsPanel(); }); });
    MenuButton& quit = AddMenuButton(page, "Quit", {"Quit", ""}, {2.0f * step, row, 0.0f}, [](engine::World&) {},
                                     engine::Color{0.45f, 0.18f, 0.18f, 1.0f});
    const engine::Ref<QuitButton> confirm(quit.GetGameObject()->AddComponent<QuitButton>());
    // Removes the empty handler that AddMenuButton installed, so that a press goes to the
    // QuitButton on the same object and nowhere else.
    quit.onButtonDown.Clear();
    quit.onButtonDown.Add([confirm] {
        if (confirm) confirm->OnButtonPressed();
    });
}

void LoadMenuPage(engine::GameObject& root) {
    engine::GameObject& page = Page(root, "LoadMenuPanel", {900, 440});
    // Page always creates a child with this name, so the result of Find is used without a check.
    engine::GameObject& board = *page.GetTransform()->Find("Board")->GetGameObject();
    panels::LocalizedLabel(board, "SelectRounds", "SelectRounds", {-90, 180}, {620, 50}, 30, TextAnchor::MiddleLeft,
                           panels::Accent);
    auto* presenter = page.AddComponent<LoadMenuPresenter>();
    presenter->selectedCount =
        &panels::Label(board, "SelectedCount", {360, 180}, {120, 50}, 34, TextAnchor::MiddleRight, panels::Ink);
    presenter->downloadStatus =
        &panels::Label(board, "DownloadStatus", {-320, -72}, {220, 36}, 22, TextAnchor::MiddleLeft, panels::Muted);
    presenter->startReason =
        &panels::Label(board, "StartReason", {200, -72}, {460, 36}, 22, TextAnchor::MiddleRight, panels::Muted);

    const engine::Ref<LoadMenuPresenter> ref(presenter);
    for (int slot = 0; slot < LevelSlots; ++slot) {
        // Centres the four slots round the middle: x is -0.3, -0.1, 0.1 and 0.3 m.
        const float x = (static_cast<float>(slot) - 1.5f) * 0.2f;
        const std::string name = "Slot" + std::to_string(slot);
        engine::GameObject& picture = Child(board, name);
        // The picture hangs on the board and so takes canvas units: slot 0 is at -300, 40, the
        // same spot as its touch area at -0.3 m, 0.04 m on the page. Move both together.
        picture.GetTransform()->SetLocalPosition({x * 1000.0f, 40.0f, -1.0f});
        engine::GameObject& mark = Child(picture, "Selected");
        auto* outline = mark.AddComponent<engine::UIImage>();
        // The mark is 16 units larger than the picture each way, so an 8-unit rim shows round it
        // when the slot is selected.
        outline->size = {184, 144};
        outline->color = panels::Accent;
        outline->raycastTarget = false;
        mark.SetActive(false);
        engine::GameObject& image = Child(picture, "Picture");
        // One unit in front of the mark, which would otherwise lie in the same plane as the
        // picture.
        image.GetTransform()->SetLocalPosition({0.0f, 0.0f, -1.0f});
        auto* shown = image.AddComponent<engine::UIImage>();
        shown->size = {168, 128};
        shown->raycastTarget = false;
        // Each slot needs a material of its own, because the presenter shows a level by setting
        // that material's mainTexture. MaterialImage carries the texture on to the canvas image.
        auto material = engine::Material::Create(engine::Color{0.25f, 0.27f, 0.32f, 1.0f}, name);
        auto* feed = image.AddComponent<MaterialImage>();
        feed->material = material;
        feed->image = shown;
        // Material and mark are appended in the same pass, so both lists share the slot number
        // that the touch handler passes to OnRoundSelected.
        presenter->pages.push_back(material);
        presenter->selectSigns.push_back(&mark);

        // The slot is pressed with a fingertip (or the editor's mouse).
        engine::GameObject& touch = Child(page, name + "Touch");
        touch.SetLayer(engine::NameToLayer("Button"));
        touch.GetTransform()->SetLocalPosition({x, 0.04f, 0.0f});
        auto* trigger = touch.AddComponent<engine::BoxCollider>();
        // Slightly larger than the picture and in metres; at a spacing of 0.2 m it leaves 3 cm
        // between neighbouring slots.
        trigger->SetSize({0.17f, 0.13f, 0.02f});
        trigger->SetIsTrigger(true);
        auto* selection = touch.AddComponent<SelectionButton>();
        // The slot number is captured by value, since the loop variable changes and is gone when a
        // press arrives.
        selection->onButtonDown.Add([ref, slot] {
            if (ref) ref->OnRoundSelected(slot);
        });
    }

    const float row = -0.15f;
    AddMenuButton(page, "Prev", {"", "\u25C0"}, {-0.33f, row, 0.0f}, [ref](engine::World&) {
        if (ref) ref->LoadPrevLevels();
    });
    AddMenuButton(page, "Next", {"", "\u25B6"}, {-0.14f, row, 0.0f}, [ref](engine::World&) {
        if (ref) ref->LoadNextLevels();
    });
    AddMenuButton(page, "Return", {"Return", ""}, {0.1f, row, 0.0f},
                  [](engine::World& w) { WithBar(w, [](MenuBar& bar) { bar.ShowMainMenuPanel(); }); });

    MenuButton& start = AddMenuButton(page, "Start", {"Start", ""}, {0.32f, row, 0.0f}, [](engine::World&) {});
    auto* control = start.GetGameObject()->AddComponent<StartButton>();
    // StartButton works with this page's presenter, which holds the chosen levels.
    control->presenter = presenter;
    control->active = engine::Material::Create(engine::Color{0.2f, 0.6f, 0.3f, 1.0f}, "StartActive");
    control->inActive = engine::Material::Create(engine::Color{0.3f, 0.3f, 0.32f, 1.0f}, "StartInactive");
    // The look is on the face; the button's own renderer would be the whole trigger box.
    control->render = start.GetTransform()->Find("Face")->GetGameObject()->GetComponent<engine::MeshRenderer>();
    const engine::Ref<StartButton> controlRef(control);
    // The empty handler is dropped here too, leaving StartButton to decide what a press does.
    start.onButtonDown.Clear();
    start.onButtonDown.Add([controlRef] {
        if (controlRef) controlRef->OnButtonPressed();
    });
}

// Beside the table's left end, so that the whole table top stays in view while a level is built.
constexpr engine::Vector3 EditPagePosition{-0.64f, PagePosition.y, PagePosition.z};

void EditMenuPage(engine::GameObject& root) {
    engine::GameObject& page = Page(root, "EditMenuPanel", {240, 200});
    // Replaces the position set by Page; the tilt stays.
    page.GetTransform()->SetLocalPosition(EditPagePosition);
    AddMenuButton(page, "Save", {"Save", ""}, {0.0f, 0.045f, 0.0f}, [](engine::World& w) {
        GameRoundMgr* rounds = GameRoundMgr::Instance(w);
        LevelCamera* camera = w.FindObjectOfType<LevelCamera>();
        // Recording needs both the round manager and a LevelCamera in the world; if either is
        // absent, the press has no effect.
        if (rounds && camera) rounds->RecordGameRound(camera);
    });
    AddMenuButton(page, "Return", {"Return", ""}, {0.0f, -0.045f, 0.0f},
                  [](engine::World& w) { WithBar(w, [](MenuBar& bar) { bar.ShowMainMenuPanel(); }); });
}

// A volume slider on the settings page: its caption and per-cent value on the board, the track
// and the knob on the page, where hands and the mouse reach them.
VolumeSlider& AddVolumeSlider(engine::GameObject& page, engine::GameObject& board, const std::string& name,
                              const std::string& key, float row) {
    // With the centre at 0.02 m the travel runs from -0.20 to 0.24 m on the page, between the
    // caption, which ends at -0.23 m, and the value, which begins at 0.35 m.
    constexpr float length = 0.44f;  // metres of travel
    constexpr float centre = 0.02f;  // metres right of the page's middle
    constexpr engine::Vector3 knobSize{0.03f, 0.05f, 0.03f};
    panels::LocalizedLabel(board, name + "Caption", key, {-330, row * 1000.0f}, {200, 44}, 28, TextAnchor::MiddleLeft);
    engine::GameObject& slider = Child(page, name);
    slider.SetLayer(engine::NameToLayer("Button"));
    slider.GetTransform()->SetLocalPosition({centre, row, 0.0f});
    // The whole track takes the mouse; a press on it puts the knob there.
    auto* track = slider.AddComponent<engine::BoxCollider>();
    // Wider than the travel by one knob, 0.47 m in all, so the track still covers the knob when it
    // stands at either end.
    track->SetSize({length + knobSize.x, knobSize.y, 0.02f});
    track->SetIsTrigger(true);
    engine::GameObject& groove = Child(slider, "Track");
    groove.GetTransform()->SetLocalScale({length, 0.012f, 0.006f});
    groove.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, engine::Color{0.25f, 0.28f, 0.34f, 1.0f});
    engine::GameObject& fill = Child(slider, "Fill");
    // Set 2 mm forward and made slightly taller than the groove, so the coloured bar covers it
    // instead of sharing its surface.
    fill.GetTransform()->SetLocalPosition({0.0f, 0.0f, -0.002f});
    fill.GetTransform()->SetLocalScale({length, 0.014f, 0.006f});
    fill.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, panels::Accent);

    engine::GameObject& knob = Child(slider, "Knob");
    knob.SetLayer(engine::NameToLayer("Button"));
    knob.GetTransform()->SetLocalPosition({-length * 0.5f, 0.0f, -0.008f});  // the drag starts at the left end
    auto* grip = knob.AddComponent<engine::BoxCollider>();
    grip->SetSize(knobSize);
    grip->SetIsTrigger(true);
    engine::GameObject& look = Child(knob, "Face");
    look.GetTransform()->SetLocalScale(knobSize);
    look.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, engine::Color{0.92f, 0.93f, 0.96f, 1.0f});
    auto* drag = knob.AddComponent<AxisDragInteractable>();
    drag->LocalAxis = {1.0f, 0.0f, 0.0f};
    // Starting from -0.22 m, a travel of 0.44 m along +x ends at 0.22 m, the right end of the
    // groove. Start position, axis and length have to agree.
    drag->AxisLength = length;

    // Goes on the slider's root and is given the parts built above. The fill and knob are its
    // children, while the value label belongs to the board.
    auto* volume = slider.AddComponent<VolumeSlider>();
    volume->length = length;
    volume->knob = drag;
    volume->fill = fill.GetTransform();
    volume->label = &panels::Label(board, name + "Value", {395, row * 1000.0f}, {90, 44}, 26, TextAnchor::MiddleRight,
                                   panels::Accent);
    return *volume;
}

// A language button: the flag with the language's own name beside it, a mark behind it while the
// language is the game's. A press is the framework flag's click, and the choice is kept.
SettingsPresenter::FlagMark AddFlagButton(engine::GameObject& page, TelvarEngine::Localization::Language language,
                                          const char* file, const char* ownName, float x, float row) {
    // Built from the language's name, so the two flags get distinct object and material names.
    const std::string name = std::string(TelvarEngine::Localization::LanguageName(language)) + "Flag";
    engine::GameObject& mark = Child(page, name + "Mark");
    mark.GetTransform()->SetLocalPosition({x, row, 0.004f});
    // Larger than the face by 14 mm each way. The mark lies within the depth of the button, so
    // what can be seen of it is a 7 mm rim.
    mark.GetTransform()->SetLocalScale({ButtonSize.x + 0.014f, ButtonSize.y + 0.014f, 0.004f});
    mark.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, panels::Accent);
    mark.SetActive(false);

    MenuButton& button = AddMenuButton(page, name, {"", ownName}, {x, row, 0.0f}, [](engine::World&) {},
                                       engine::Color{0.2f, 0.22f, 0.28f, 1.0f});
    engine::Transform* label = button.GetTransform()->Find("Label");
    // Makes room for the flag, which covers x from -0.077 to -0.023 m on the left of the button.
    label->SetLocalPosition(label->LocalPosition() + engine::Vector3{0.026f, 0.0f, 0.0f});
    engine::GameObject& picture = Child(*button.GetGameObject(), "Picture");
    // The picture is 2 mm thick and centred 1 mm before the face, so its back touches the face and
    // its front stands clear.
    picture.GetTransform()->SetLocalPosition({-0.05f, 0.0f, -ButtonSize.z * 0.5f - 0.001f});
    picture.GetTransform()->SetLocalScale({0.054f, 0.036f, 0.002f});
    auto material = engine::Material::Create(engine::Color::white(), name);
    // A white base colour leaves the flag's own colours untinted.
    material->mainTexture = engine::Texture::Load(engine::ContentFolder() / "localization/flags" / file);
    picture.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box)->SetSharedMaterial(material);

    // Two button types share the object: MenuButton takes the poke and forwards it as a pointer
    // click to engine::Button, whose onClick then stores the language. The Flag component sits
    // beside them with the same language.
    auto* click = button.GetGameObject()->AddComponent<engine::Button>();
    button.GetGameObject()->AddComponent<TelvarEngine::Localization::Flag>()->language = language;
    const engine::Ref<engine::Button> clickRef(click);
    click->onClick.Add([clickRef, language] {
        if (clickRef) GameController::KeepLanguageChoice(clickRef->GetWorld(), language);
    });
    // Without this the placeholder handler would stay in front of the forwarding one.
    button.onButtonDown.Clear();
    button.onButtonDown.Add([clickRef] {
        if (clickRef) clickRef->OnPointerClick(engine::PointerEventData{});
    });
    // The caller keeps the mark paired with its language, so that the presenter can tell which
    // mark belongs to which choice.
    return {language, &mark};
}

void SettingsPage(engine::GameObject& root) {
    engine::GameObject& page = Page(root, "SettingsPanel", {900, 440});
    engine::GameObject& board = *page.GetTransform()->Find("Board")->GetGameObject();
    panels::LocalizedLabel(board, "SettingsTitle", "Settings", {-90, 180}, {620, 50}, 30, TextAnchor::MiddleLeft,
                           panels::Accent);
    auto* presenter = page.AddComponent<SettingsPresenter>();
    // The two sliders stand at heights 0.1 and 0 m, above the row of flags and Return at -0.15 m.
    presenter->musicSlider = &AddVolumeSlider(page, board, "MusicVolume", "MusicVolume", 0.1f);
    presenter->effectsSlider = &AddVolumeSlider(page, board, "EffectsVolume", "EffectsVolume", 0.0f);
    using TelvarEngine::Localization::Language;
    const float row = -0.15f;
    presenter->flags.push_back(AddFlagButton(page, Language::English, "english_flag.png", "English", -0.33f, row));
    presenter->flags.push_back(AddFlagButton(page, Language::Chinese, "chinese_flag.png", "\u4E2D\u6587", -0.14f, row));
    AddMenuButton(page, "Return", {"Return", ""}, {0.32f, row, 0.0f},
                  [](engine::World& w) { WithBar(w, [](MenuBar& bar) { bar.ShowMainMenuPanel(); }); });
}

void RoundEndPage(engine::GameObject& root) {
    engine::GameObject& page = Page(root, "RoundEndPanel", {520, 200});
    AddMenuButton(page, "ContinueMatch", {"ContinueMatch", ""}, {-0.11f, 0.0f, 0.0f},
                  [](engine::World& w) { WithController(w, [](GameController& c) { c.RepeatMatch(); }); });
    AddMenuButton(page, "MainMenu", {"MainMenu", ""}, {0.11f, 0.0f, 0.0f},
                  [](engine::World& w) { WithController(w, [](GameController& c) { c.EndMatch(); }); });
}

// A page's controls lie on its board, which casts no shadow; nor do they, or their shadows would
// show through the board as dark bars on the table below it.
void CastNoShadows(engine::GameObject& root) {
    for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->castShadows = false;
    }
}

// Taking the builder as a template argument turns each page into a plain function with the
// signature the registry is given, with the shadow pass always following the build.
template <void (*BuildPage)(engine::GameObject&)>
void ShadowlessPage(engine::GameObject& root) {
    BuildPage(root);
    CastNoShadows(root);
}

}  // namespace

void RegisterMenuTemplates(engine::World& world) {
    engine::TemplateRegistry& templates = world.Templates();
    // These single-page templates leave their page active, unlike the pages inside "MenuBar".
    templates.Register("MainMenuPage", ShadowlessPage<MainMenuPage>);
    templates.Register("LoadMenuPage", ShadowlessPage<LoadMenuPage>);
    templates.Register("EditMenuPage", ShadowlessPage<EditMenuPage>);
    templates.Register("RoundEndPage", ShadowlessPage<RoundEndPage>);
    templates.Register("SettingsPage", ShadowlessPage<SettingsPage>);
    templates.Register("MenuBar", [](engine::GameObject& root) {
        MainMenuPage(root);
        LoadMenuPage(root);
        EditMenuPage(root);
        RoundEndPage(root);
        SettingsPage(root);
        CastNoShadows(root);
        // Every direct child is switched off, so the menu starts with no page shown until a Show
        // call. This counts on the root having nothing but pages below it.
        for (engine::Transform* page : root.GetTransform()->Children()) page->GetGameObject()->SetActive(false);
        // Added last, when the pages exist: MenuBar::Awake finds them by name among the root's
        // children, and a page it misses would stay unset.
        root.AddComponent<MenuBar>();
    });
}

}  // namespace tower
