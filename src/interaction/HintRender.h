#pragma once
// The floating tip at the right hand: a localized text panel joined to the hand by a curved
// line (where a hand is seen), with the tip's spoken prompt.

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Canvas;
class World;
class LineRenderer;
class Transform;
class UIText;
}  // namespace engine

namespace tower {

class HintRender : public engine::Component {
public:
    static constexpr int PointCount = 20;

    engine::Transform* target = nullptr;
    engine::Transform* startTransform = nullptr;
    /// World offset of the panel from target, metres.
    engine::Vector3 endOffset;
    /// Visible from the start, its text (a key) localized before the first frame.
    bool onFirst = false;
    /// Whether the curved line to the hand is drawn: none where no hand is seen (the desktop).
    bool drawLine = true;

    /// Shows the line and the panel with the localized text of `text` (or `text` itself) and
    /// speaks the key's voice clip.
    void Display(const std::string& text);
    void TurnOff();
    bool IsShown() const;

    /// (1-t)^2 p0 + 2(1-t)t p1 + t^2 p2.
    static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2);
    /// Points 1..count of the curve, at t = i / count.
    static std::vector<engine::Vector3> GetBeizerList(engine::Vector3 start, engine::Vector3 control,
                                                      engine::Vector3 end, int count);

    /// The world's hints on active objects, in the order they woke: kept as they come and go, so
    /// what looks after them each frame needs no search through every component.
    static std::vector<HintRender*> All(const engine::World& world);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The key's spoken prompt in the current language, through the voice manager.
    void Speak(const std::string& key);
    engine::LineRenderer* lr = nullptr;
    engine::UIText* hint = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<engine::Vector3> positions;
    engine::Vector3 startPoint;
    engine::Vector3 endPoint;
    engine::Vector3 controlPoint;
    bool shown = false;
};

}  // namespace tower
