/*
 * Shows a text panel beside a target, draws a curve to it from the hand and plays the matching
 * voice clip. Awake enters the hint in a per-world list, finds its child parts and settles whether
 * it begins visible; OnDestroy takes it off the list. Display and TurnOff flip the shown flag, and
 * Update moves the line and panel only while it is set. Text arrives as a key, which serves both
 * the translation and the voice lookup.
 */
#include "HintRender.h"

#include "VoiceMgr.h"
#include "localization/LocalizedString.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

using engine::Vector3;
using TelvarEngine::Localization::VEKLocalization;

namespace {

// The hints of one world, each added when it wakes and dropped when it goes.
class HintList final : public engine::WorldSystem {
public:
    std::vector<engine::Ref<HintRender>> hints;
};

std::string Localized(engine::World& world, const std::string& key) {
    const std::optional<std::string> value = VEKLocalization::GetValueOf(world, key);
    // A missing or empty translation gives back the key, so plain text can be passed as well.
    return value && !value->empty() ? *value : key;
}

}  // namespace

Vector3 HintRender::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

std::vector<Vector3> HintRender::GetBeizerList(Vector3 start, Vector3 control, Vector3 end, int count) {
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(count));
    // Starting at 1 leaves out the start point, and the last t is exactly 1, the end point. With
    // 20 points the first t is 0.05.
    for (int i = 1; i <= count; ++i) {
        points.push_back(CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(count), start, control, end));
    }
    return points;
}

std::vector<HintRender*> HintRender::All(const engine::World& world) {
    std::vector<HintRender*> out;
    const auto* list = world.GetSystem<HintList>();
    if (!list) return out;
    for (const engine::Ref<HintRender>& hint : list->hints) {
        const engine::GameObject* object = hint ? hint->GetGameObject() : nullptr;
        // Tests the object, not the shown flag, so hints that are turned off are returned too.
        if (object && object->ActiveInHierarchy() && !object->IsDestroyPending()) out.push_back(hint.Get());
    }
    return out;
}

void HintRender::OnDestroy() {
    if (auto* list = GetWorld().GetSystem<HintList>()) {
        // Also sweeps out references that have gone empty.
        std::erase_if(list->hints, [this](const engine::Ref<HintRender>& hint) { return !hint || hint.Get() == this; });
    }
}

void HintRender::Awake() {
    GetWorld().GetOrAddSystem<HintList>()->hints.emplace_back(this);
    lr = GetComponentInChildren<engine::LineRenderer>(true);
    canvas = GetComponentInChildren<engine::Canvas>(true);
    hint = GetComponentInChildren<engine::UIText>(true);
    controlPoint = Vector3::zero();
    // Must be read before TurnOff, which does nothing unless this flag is set.
    shown = (lr && lr->Enabled()) || (canvas && canvas->Enabled());
    if (lr && !drawLine) lr->SetEnabled(false);
    if (!onFirst) TurnOff();
}

void HintRender::Start() {
    if (!onFirst || !hint) return;
    // Shown from the start, it speaks then, as a hint does whenever it is displayed. A text bound
    // to a key by a localized component keeps its key there (and gets its text from it).
    using TelvarEngine::Localization::LocalizedString;
    if (const auto* bound = hint->GetGameObject()->GetComponent<LocalizedString>(); bound && !bound->key.empty()) {
        Speak(bound->key);
        return;
    }
    // Copied before the text is overwritten, since the voice lookup needs the key and not the
    // translation.
    const std::string key = hint->text;
    hint->text = Localized(GetWorld(), key);
    Speak(key);
}

void HintRender::Speak(const std::string& key) {
    // The very first hint of a run may come before the store has chosen its language.
    engine::World& world = GetWorld();
    // The key is captured by value because the call may run later, when the caller's string is
    // gone.
    const auto say = [&world, key] {
        if (VoiceMgr* voices = VoiceMgr::Instance(world)) voices->PlayVoice(VEKLocalization::GetAudio(world, key), 0.0f);
    };
    if (VEKLocalization::IsInitialized(world)) {
        say();
    } else {
        When([&world] { return VEKLocalization::IsInitialized(world); }, say);
    }
}

bool HintRender::IsShown() const { return shown; }

void HintRender::TurnOff() {
    if (!IsShown()) return;
    shown = false;
    if (lr) lr->SetEnabled(false);
    if (canvas) canvas->SetEnabled(false);
}

void HintRender::Display(const std::string& text) {
    shown = true;
    // Keeps the line off where drawLine is false, while the panel still appears.
    if (lr) lr->SetEnabled(drawLine);
    if (canvas) canvas->SetEnabled(true);
    if (hint) hint->text = Localized(GetWorld(), text);
    Speak(text);
}

void HintRender::Update() {
    // Without a line renderer the panel is not moved either; a disabled one still passes.
    if (!IsShown() || !startTransform || !target || !lr) return;
    startPoint = startTransform->Position();
    endPoint = target->Position() + endOffset;
    // Taking x and y from the hand and z from the panel makes the curve leave the hand along z.
    // From (0, 1, 0) to (0.2, 1.5, 1) the control point is (0, 1, 1).
    controlPoint = Vector3{startPoint.x, startPoint.y, endPoint.z};
    positions = GetBeizerList(startPoint, controlPoint, endPoint, PointCount);
    lr->SetPositions(positions);
    GetTransform()->SetPosition(target->Position() + endOffset);
}

}  // namespace tower
