#include "ContactTracker.h"

#include <algorithm>

#include "../core/GameObject.h"
#include "Rigidbody.h"

namespace engine {

namespace {

// Calls hook on every component of the collider's object and, for a child collider, of its body's
// object; inactive objects and components being destroyed hear nothing.
template <class Hook>
void NotifySide(const Collider* collider, const Hook& hook) {
    GameObject* objects[2] = {collider->GetGameObject(), nullptr};
    if (const Rigidbody* body = collider->AttachedRigidbody(); body && body->GetGameObject() != objects[0]) {
        objects[1] = body->GetGameObject();
    }
    for (GameObject* object : objects) {
        if (!object || object->IsDestroyPending() || !object->ActiveInHierarchy()) continue;
        const std::vector<Component*> list = object->GetComponents<Component>();
        // A hook may destroy components further down the list; through a Ref those read as null
        // and are skipped.
        std::vector<Ref<Component>> refs(list.begin(), list.end());
        for (const auto& ref : refs) {
            if (Component* c = ref.Get()) hook(*c);
        }
    }
}

}  // namespace

std::uint64_t ContactTracker::KeyOf(const Collider* a, const Collider* b) {
    // Putting the smaller id first gives (a, b) and (b, a) one key: ids 7 and 3, in either order,
    // give 3 in the high half and 7 in the low half.
    auto ida = static_cast<std::uint32_t>(a->GetInstanceID());
    auto idb = static_cast<std::uint32_t>(b->GetInstanceID());
    if (ida > idb) std::swap(ida, idb);
    return (static_cast<std::uint64_t>(ida) << 32) | idb;
}

Vector3 ContactTracker::VelocityOf(const Collider* collider) {
    const Rigidbody* body = collider->AttachedRigidbody();
    return body ? body->Velocity() : Vector3::zero();
}

ContactTracker::Event ContactTracker::ExitOf(const Pair& pair) {
    Event e{pair.a, pair.b, pair.trigger, false, {}, VelocityOf(pair.b.Get()) - VelocityOf(pair.a.Get())};
    e.toA = pair.aHeardEnter;
    e.toB = pair.bHeardEnter;
    return e;
}

ContactTracker::Pair* ContactTracker::PairOf(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return nullptr;
    const auto it = pairs.find(KeyOf(a, b));
    if (it == pairs.end() || it->second.a.Get() != a || it->second.b.Get() != b || it->second.trigger != e.trigger) {
        return nullptr;
    }
    return &it->second;
}

void ContactTracker::BeginStep() { ++step; }

bool ContactTracker::Touch(Collider* a, Collider* b, bool trigger) {
    auto [it, inserted] = pairs.try_emplace(KeyOf(a, b));
    Pair& pair = it->second;
    if (!inserted && pair.a && pair.b) {
        if (pair.trigger == trigger) {
            pair.seenStep = step;
            return false;
        }
        // One side became (or stopped being) a trigger: the old kind of touch ends, the new begins.
        events.push_back(ExitOf(pair));
    }
    pair = Pair{a, b, trigger, step};
    events.push_back({a, b, trigger, true, {}, {}});
    return true;
}

void ContactTracker::SetEnterDetails(std::vector<ContactPoint> contacts, Vector3 relativeVelocity) {
    // Writes into the newest event, so it must directly follow the Touch() that returned true.
    if (events.empty()) return;
    events.back().contacts = std::move(contacts);
    events.back().relativeVelocity = relativeVelocity;
}

void ContactTracker::EndStep() {
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pair = it->second;
        if (!pair.a || !pair.b) {
            it = pairs.erase(it);
            continue;
        }
        if (pair.seenStep != step) {
            events.push_back(ExitOf(pair));
            it = pairs.erase(it);
            continue;
        }
        ++it;
    }
    // Hooks may disable colliders (and so call DropCollider): deliver from a list of our own.
    const std::vector<Event> due = std::move(events);
    events.clear();
    for (const Event& e : due) Deliver(e);
}

void ContactTracker::DropCollider(Collider* collider) {
    std::vector<Event> due;
    for (auto it = pairs.begin(); it != pairs.end();) {
        const Pair& pair = it->second;
        if (pair.a.Get() == collider || pair.b.Get() == collider) {
            if (pair.a && pair.b) due.push_back(ExitOf(pair));
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    // An enter still waiting in this step's list must not follow its own exit.
    std::erase_if(events, [&](const Event& e) { return e.a.Get() == collider || e.b.Get() == collider; });
    for (const Event& e : due) Deliver(e);
}

void ContactTracker::Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    const Collision toA{b, b->AttachedRigidbody(), b->GetGameObject(), e.contacts, e.relativeVelocity};
    Collision toB{a, a->AttachedRigidbody(), a->GetGameObject(), e.contacts, -e.relativeVelocity};
    for (ContactPoint& p : toB.contacts) p.normal = -p.normal;
    const auto tellA = [&] {
        if (e.trigger) {
            NotifySide(a, [&](Component& c) { e.enter ? c.OnTriggerEnter(b) : c.OnTriggerExit(b); });
        } else {
            NotifySide(a, [&](Component& c) { e.enter ? c.OnCollisionEnter(toA) : c.OnCollisionExit(toA); });
        }
    };
    const auto tellB = [&] {
        if (e.trigger) {
            NotifySide(b, [&](Component& c) { e.enter ? c.OnTriggerEnter(a) : c.OnTriggerExit(a); });
        } else {
            NotifySide(b, [&](Component& c) { e.enter ? c.OnCollisionEnter(toB) : c.OnCollisionExit(toB); });
        }
    };
    if (!e.enter) {
        if (e.toA) tellA();
        if (e.toB && e.b) tellB();
        return;
    }
    // An enter is told side by side, each only while the pair lasts: a hook that ends the pair
    // (it disables a collider, and so delivers the pair's exit at once) must not be followed by
    // the other side's enter, which no exit would ever close.
    Pair* pair = PairOf(e);
    if (!pair || !a->physics || !b->physics) return;  // ended, or left the simulation, since
    pair->aHeardEnter = true;
    tellA();
    pair = PairOf(e);
    if (!pair || !e.a || !e.b || !a->physics || !b->physics) return;
    pair->bHeardEnter = true;
    tellB();
}

}  // namespace engine
