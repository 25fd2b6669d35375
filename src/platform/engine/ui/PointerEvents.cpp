/*
 * Turns one pointer ray per dispatch into handler calls. Dispatch picks the ray, finds the nearest
 * hit, compares the hit's parent chain with the previous one for exit and enter calls, then
 * compares the pressed flag with the previous one for down, drag, or up and click. The hover
 * chain, press and drag targets and wasPressed carry over between dispatches, with the objects
 * held as Ref so that one destroyed in the meantime is skipped.
 */
#include "PointerEvents.h"

#include <algorithm>
#include <unordered_map>

#include "../core/GameObject.h"
#include "../core/World.h"
#include "../input/Input.h"
#include "../render/ScreenRay.h"
#include "Canvas.h"
#include "UIElement.h"

namespace engine {
namespace {

// An object whose matching components are all disabled or inactive is passed over and the search
// goes on to its parent. A null start gives null.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->GetTransform()->Parent() ? o->GetTransform()->Parent()->GetGameObject() : nullptr) {
        for (const auto& c : o->Components()) {
            if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}

// Targets are collected before the first call, because a handler may add or destroy components and
// so change the list being walked. The Ref check skips a component that an earlier handler
// destroyed.
template <class Handler, class Call>
void Send(GameObject* object, Call call) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->Components()) {
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : targets) {
        if (Component* c = ref.Get()) call(*dynamic_cast<Handler*>(c));
    }
}

// A null hit gives an empty chain, which makes Dispatch send exits to everything hovered before.
std::vector<Ref<GameObject>> ChainOf(GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = hit ? hit->GetTransform() : nullptr; t; t = t->Parent()) chain.emplace_back(t->GetGameObject());
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const GameObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const Ref<GameObject>& r) { return r.Get() == o; });
}

}  // namespace

void PointerEvents::SetPointer(const Ray& ray, bool pressed) { fed = PointerState{ray, pressed}; }

// A fed state is cleared as it is read, so it counts for one dispatch. An empty result makes
// Dispatch act as if the pointer hit nothing with the button up.
std::optional<PointerState> PointerEvents::CurrentState(World& world) {
    if (fed) return std::exchange(fed, std::nullopt);
    if (raySource) {
        if (auto state = raySource(world)) return state;
    }
    if (!useMouse) return std::nullopt;
    const auto ray = MouseRayFromMainCamera(world);
    if (!ray) return std::nullopt;
    const Input* input = world.GetSystem<Input>();
    return PointerState{*ray, input && input->GetMouseButton(MouseButton::Left)};
}

std::optional<PointerHit> PointerEvents::Raycast(World& world, const Ray& ray) const {
    // Draw order decides between coplanar elements: later (drawn on top) wins.
    std::unordered_map<const UIElement*, int> drawIndex;
    int next = 0;
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        if (!canvas->Enabled()) continue;
        for (UIElement* e : canvas->GetComponentsInChildren<UIElement>()) {
            if (e->GetCanvas() == canvas) drawIndex[e] = next++;
        }
    }
    std::optional<PointerHit> best;
    int bestIndex = -1;
    for (const auto& [element, index] : drawIndex) {
        if (!element->raycastTarget || !element->IsActiveAndEnabled()) continue;
        float distance = 0.0f;
        Vector3 point;
        if (!element->Raycast(ray, distance, point) || distance > maxDistance) continue;
        // Distances within 1e-4 count as equal: at 2.00000 and 2.00005 the element with the higher
        // draw index wins, whichever the unordered map yields first.
        const bool nearer = !best || distance < best->distance - 1e-4f;
        const bool tieOnTop = best && std::fabs(distance - best->distance) <= 1e-4f && index > bestIndex;
        if (nearer || tieOnTop) {
            best = PointerHit{element->GetGameObject(), distance, point};
            bestIndex = index;
        }
    }
    // A raycaster must be nearer by more than 1e-4 to win, so a canvas element lying on a
    // collider's surface keeps the hit.
    for (const Raycaster& raycaster : raycasters) {
        const auto hit = raycaster(ray);
        if (hit && hit->object && hit->distance <= maxDistance && (!best || hit->distance < best->distance - 1e-4f)) {
            best = hit;
        }
    }
    return best;
}

void PointerEvents::Dispatch(World& world) {
    const std::optional<PointerState> state = CurrentState(world);
    const std::optional<PointerHit> hit = state ? Raycast(world, state->ray) : std::nullopt;
    GameObject* target = hit ? hit->object : nullptr;
    const bool pressed = state && state->pressed;

    PointerEventData data;
    if (state) data.ray = state->ray;
    if (hit) {
        data.worldPosition = hit->point;
        data.distance = hit->distance;
    }
    data.pointerEnter = target;
    data.pointerPress = pressTarget.Get();

    // Enter and exit along the hierarchy.
    std::vector<Ref<GameObject>> chain = ChainOf(target);
    // hovered changes before the handlers run, so Hovered() already gives the new object inside
    // them. A panel whose children the pointer moves between is in both chains and gets neither
    // call.
    const std::vector<Ref<GameObject>> old = std::exchange(hovered, chain);
    for (const Ref<GameObject>& o : old) {
        if (GameObject* g = o.Get(); g && !Contains(chain, g)) {
            Send<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (const Ref<GameObject>& o : chain) {
        if (GameObject* g = o.Get(); g && !Contains(old, g)) {
            Send<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }

    if (pressed && !wasPressed) {
        GameObject* down = FindHandler<IPointerDownHandler>(target);
        // Without a down handler the click handler takes the press, so a click-only component can
        // still match on release.
        pressTarget = down ? down : FindHandler<IPointerClickHandler>(target);
        dragTarget = FindHandler<IDragHandler>(target);
        data.pointerPress = pressTarget.Get();
        Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else if (pressed && wasPressed) {
        Send<IDragHandler>(dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    } else if (!pressed && wasPressed) {
        GameObject* pressObject = pressTarget.Get();
        Send<IPointerUpHandler>(pressObject, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // The release must resolve to the object that took the press: pressing a button and
        // releasing elsewhere sends up without click.
        if (pressObject && FindHandler<IPointerClickHandler>(target) == pressObject) {
            Send<IPointerClickHandler>(pressObject, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        pressTarget.Reset();
        dragTarget.Reset();
    }
    wasPressed = pressed;
}

}  // namespace engine
