#pragma once
// A short one-line message drawn in a box on top of the screen, hidden again after a while.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "DesignPatterns/Singleton.h"
#include "Gui/BoxStyle.h"
#include "Gui/GuiRect.h"

namespace TelvarEngine {

class ScreenGui;

class Toast final : public DesignPatterns::Singleton<Toast> {
public:
    static constexpr std::string_view TypeName = "TelvarEngine.Toast";
    static constexpr float LENGHT_SHORT = 3.0f;  ///< seconds
    static constexpr float LENGHT_LONG = 5.0f;   ///< seconds
    static constexpr int DefaultFontSize = 18;   ///< pixels
    static constexpr float Growth = 5.0f;        ///< pixels added above the measured box

    enum class Position { TopLeft = 0, TopRight = 1, TopCenter = 2, BottomLeft = 3, BottomRight = 4, BottomCenter = 5,
                          Center = 6, CenterLeft = 7, CenterRight = 8 };

    /// Shows `text` at `position` for `duration` seconds of game time. An earlier message's hide
    /// is not cancelled, so it may end this one early.
    static void MakeText(engine::World& world, std::string text, float duration, Position position);
    static void MakeText(engine::World& world, std::string text) {
        MakeText(world, std::move(text), LENGHT_SHORT, Position::BottomCenter);
    }
    static void MakeText(engine::World& world, std::string text, float duration) {
        MakeText(world, std::move(text), duration, Position::BottomCenter);
    }
    static void MakeText(engine::World& world, std::string text, Position position) {
        MakeText(world, std::move(text), LENGHT_SHORT, position);
    }
    static void Dispose(engine::World& world);

    /// The box for a measured size on a screen: 5 pixels taller, then placed by `position`. The
    /// bottom positions sit above the lowest `bottomClear` of the screen's height (0..1).
    static GuiRect Place(Position position, float width, float height, int screenWidth, int screenHeight,
                         float bottomClear = 0.0f);

    /// The share of the screen's height at its bottom that toasts keep clear of (something else
    /// is shown there), 0..1.
    void SetBottomClear(float share) { bottomClear = std::clamp(share, 0.0f, 0.95f); }
    float BottomClear() const { return bottomClear; }

    bool IsVisible() const { return show; }
    const std::string& Text() const { return text; }
    Position GetPosition() const { return _Position; }
    /// Where the box was last drawn.
    const GuiRect& Rect() const { return position; }
    /// The box style; the skin's box with the toast's font and colours until one is set.
    const std::optional<BoxStyle>& Style() const { return style; }
    void SetStyle(BoxStyle value) { style = value; }

    /// Measures, places and draws the box while shown.
    void OnGUI(const ScreenGui& gui);

    void Awake() override;
    void OnDestroy() override;

private:
    void Hide();

    Position _Position = Position::BottomCenter;
    GuiRect position;
    std::string text;
    bool show = false;
    std::optional<BoxStyle> style;
    float bottomClear = 0.0f;
};

}  // namespace TelvarEngine
