/*
 * Keeps one message per world and draws it in a box until its time is up or the scene changes.
 * MakeText stores the text and position on the shared instance and schedules the hiding; the
 * overlay that Awake puts on the same object calls OnGUI, which measures, places and draws the
 * box. Hiding just clears a flag, so a later message reuses the same instance and style.
 */
#include "Toast.h"

#include <utility>

#include "Gui/ScreenGui.h"
#include "Telvar.h"
#include "ToastOverlay.h"

namespace TelvarEngine {

void Toast::Awake() {
    Singleton::Awake();
    // A duplicate leaves before it adds an overlay or listens for scene changes.
    if (IsDuplicate()) return;
    Instance(GetWorld());  // a manager placed in a scene is the one, kept across loads
    show = false;
    text.clear();
    if (!GetComponent<ToastOverlay>()) GetGameObject()->AddComponent<ToastOverlay>();
    Telvar::onSceneChanged(GetWorld()).Add(this, "Dispose", [this] { Hide(); });
}

void Toast::OnDestroy() { Telvar::onSceneChanged(GetWorld()).RemoveAll(this); }

void Toast::MakeText(engine::World& world, std::string text, float duration, Position position) {
    Toast* toast = Instance(world);
    toast->text = std::move(text);
    toast->_Position = position;
    toast->show = true;
    // The toast may be destroyed before the delay is over, so the callback holds a Ref and checks
    // it first.
    Telvar::After(world, duration, [self = engine::Ref<Toast>(toast)] {
        if (!self) return;
        self->text.clear();
        self->Hide();
    });
}

void Toast::Dispose(engine::World& world) { Instance(world)->Hide(); }

void Toast::Hide() { show = false; }

GuiRect Toast::Place(Position where, float width, float height, int screenWidth, int screenHeight, float bottomClear) {
    const float w = width;
    const float h = height + Growth;
    const float left = 0.0f;
    const float right = static_cast<float>(screenWidth) - w;
    const float centre = static_cast<float>(screenWidth / 2) - w / 2.0f;
    const float top = 0.0f;
    const float bottom = static_cast<float>(screenHeight) * (1.0f - bottomClear) - h;
    const float middle = static_cast<float>(screenHeight) / 2.0f - h / 2.0f;
    switch (where) {
        case Position::TopLeft: return {left, top, w, h};
        case Position::TopRight: return {right, top, w, h};
        case Position::TopCenter: return {centre, top, w, h};
        case Position::BottomLeft: return {left, bottom, w, h};
        case Position::BottomRight: return {right, bottom, w, h};
        case Position::BottomCenter: return {centre, bottom, w, h};
        case Position::Center: return {centre, middle, w, h};
        case Position::CenterLeft: return {left, middle, w, h};
        case Position::CenterRight: return {right, middle, w, h};
    }
    return {centre, bottom, w, h};
}

void Toast::OnGUI(const ScreenGui& gui) {
    if (!show) return;
    // Built at the first draw and then kept; a style set earlier through SetStyle is left alone.
    if (!style) {
        BoxStyle box = BoxStyle::SkinBox();
        box.fontStyle = FontStyle::Normal;
        box.fontSize = DefaultFontSize;
        box.alignment = engine::TextAnchor::MiddleCenter;
        box.border = {6, 6, 6, 6};
        box.textColor = engine::Color::white();
        style = box;
    }
    const engine::Vector2 size = gui.CalcSize(*style, text);
    position = Place(_Position, size.x, size.y, gui.ScreenWidth(), gui.ScreenHeight(), bottomClear);
    gui.DrawBox(position, text, *style);
}

}  // namespace TelvarEngine
