#pragma once
// What a hand's trigger volumes overlap: one entry per candidate with how many of its colliders are
// inside, so a candidate with several colliders stays until the last one leaves.

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/Collider.h"

namespace tower {

template <class T>
class TriggerCandidates {
public:
    using Entry = std::pair<engine::Ref<T>, int>;

    void Enter(T* candidate) {
        const auto it = Find(candidate);
        if (it == entries.end()) {
            entries.emplace_back(candidate, 1);
        } else {
            ++it->second;
        }
    }

    /// False when `candidate` was not overlapping.
    bool Exit(T* candidate) {
        const auto it = Find(candidate);
        if (it == entries.end()) return false;
        if (it->second > 1) {
            --it->second;
        } else {
            entries.erase(it);
        }
        return true;
    }

    void Clear() { entries.clear(); }

    /// Switches the trigger volumes that feed this list; switched off, they overlap nothing.
    void EnableVolumes(const std::vector<engine::Collider*>& volumes, bool enabled) {
        for (engine::Collider* volume : volumes) {
            if (volume) volume->SetEnabled(enabled);
        }
        if (!enabled) Clear();
    }

    /// In first-entered order, which is the order candidates are compared in.
    const std::vector<Entry>& Entries() const { return entries; }

    struct Nearest {
        T* candidate = nullptr;
        engine::Collider* point = nullptr;
    };

    /// The live candidate, among those `accept` takes, with a point (from `pointsOf(candidate)`) whose
    /// bounds come closest to `from`; the first one found on a tie.
    template <class PointsOf, class Accept>
    Nearest Closest(engine::Vector3 from, PointsOf pointsOf, Accept accept) const {
        Nearest nearest;
        float best = std::numeric_limits<float>::max();
        for (const auto& [ref, count] : entries) {
            T* candidate = ref.Get();
            if (!candidate || !accept(*candidate)) continue;
            for (engine::Collider* point : pointsOf(*candidate)) {
                if (!point) continue;
                const float distanceSq = (point->GetBounds().ClosestPoint(from) - from).sqrMagnitude();
                if (distanceSq < best) {
                    best = distanceSq;
                    nearest = {candidate, point};
                }
            }
        }
        return nearest;
    }

private:
    auto Find(T* candidate) {
        return std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.first == candidate; });
    }

    std::vector<Entry> entries;
};

}  // namespace tower
