#pragma once
// Turns the pairs of colliders touching after each fixed step into enter and exit calls on the
// components of both sides, once per begin and once per end. A side hears a pair's exit only
// after its enter: when the first side's enter ends the pair (its hook hides its own collider),
// the other side hears neither.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "../core/Ref.h"
#include "Collider.h"
#include "Collision.h"

namespace engine {

class ContactTracker {
public:
    /// Starts a fixed step's list of touching pairs.
    void BeginStep();
    /// Reports a pair touching in this step; true when it was not touching before.
    bool Touch(Collider* a, Collider* b, bool trigger);
    /// Details for the pair just reported new: contacts with normals from b towards a,
    /// and b's velocity minus a's.
    void SetEnterDetails(std::vector<ContactPoint> contacts, Vector3 relativeVelocity);
    /// Ends pairs not reported since BeginStep and delivers every enter and exit of the step.
    void EndStep();
    /// Ends every pair of a collider that is leaving the simulation, at once.
    void DropCollider(Collider* collider);
    int PairCount() const { return static_cast<int>(pairs.size()); }

private:
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        long long seenStep = 0;
        bool aHeardEnter = false;
        bool bHeardEnter = false;
    };
    struct Event {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        bool enter = true;
        std::vector<ContactPoint> contacts;
        Vector3 relativeVelocity;
        bool toA = true;  ///< an exit goes only to the sides that heard the enter
        bool toB = true;
    };

    static std::uint64_t KeyOf(const Collider* a, const Collider* b);
    static Event ExitOf(const Pair& pair);
    void Deliver(const Event& event);
    /// The live pair of this enter, if it is still the one the event was made for.
    Pair* PairOf(const Event& event);
    static Vector3 VelocityOf(const Collider* collider);

    std::unordered_map<std::uint64_t, Pair> pairs;
    std::vector<Event> events;
    long long step = 0;
};

}  // namespace engine
